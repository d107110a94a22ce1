PROGRAM INTARITH;
{ Ganzzahlen: Produkt mit Ueberlauf, DIV und MOD mit negativen Operanden und
  mit dem Teiler 0, die Grenzen des Wertebereichs. }
VAR A, B, Z: INTEGER;

PROCEDURE ZEILE(X, Y: INTEGER);
BEGIN
  WRITEINT(X, 7); WRITEINT(Y, 7);
  WRITEINT(X * Y, 8); WRITEINT(X DIV Y, 8); WRITEINT(X MOD Y, 8);
  WRITELN
END;

BEGIN
  ZEILE(6, 7);
  ZEILE(300, 300);
  ZEILE(-7, 2);
  ZEILE(7, -2);
  ZEILE(-7, -2);
  ZEILE(7, 0);
  ZEILE(-32768, -1);
  ZEILE(32767, 2);
  ZEILE(-32768, 3);
  Z := 0;
  A := 1000 DIV Z;
  B := 1000 MOD Z;
  WRITEINT(A, 0); WRITESTR(' ', 0); WRITEINT(B, 0); WRITELN;
  A := 32767;
  A := A + 1;
  WRITEINT(A, 0); WRITELN;
  A := A - 1;
  WRITEINT(A, 0); WRITELN;
  WRITEINT(-(-32768), 0); WRITELN
END.
