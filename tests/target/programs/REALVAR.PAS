PROGRAM REALVAR;
{ Reelle Variablen, Felder, Parameter und Funktionsergebnisse; Ausgabe mit
  WRITEREAL fest (Breite, Stellen) und frei. }
VAR X, Y: REAL;
    I: INTEGER;
    T: ARRAY[1..4] OF REAL;

FUNCTION SUMME(A, B: REAL): REAL;
BEGIN
  SUMME := A + B
END;

PROCEDURE VERDOPPLE(VAR R: REAL);
BEGIN
  R := R + R
END;

BEGIN
  X := 0.0;
  FOR I := 1 TO 10 DO X := X + 0.5;
  WRITEREAL(X, 8, 2, 0); WRITELN;
  X := X - 7.75;
  WRITEREAL(X, 8, 3, 0); WRITELN;
  Y := SUMME(X, 0.125);
  WRITEREAL(Y, 0, 4, 0); WRITELN;
  VERDOPPLE(Y);
  WRITEREAL(Y, 8, 1, 0); WRITELN;
  T[1] := 1.5;
  FOR I := 2 TO 4 DO T[I] := SUMME(T[I - 1], T[I - 1]);
  FOR I := 1 TO 4 DO WRITEREAL(T[I], 7, 1, 0);
  WRITELN;
  Y := 1.0E30;
  IF Y + 1.0 = Y THEN WRITESTR('gleich', 0);
  WRITELN
END.
