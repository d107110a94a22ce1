PROGRAM KREIS;
{ Flaeche von Kreisen mit den Radien 0.5 bis 5 in Schritten von 0.5. }
CONST N = 10;
VAR R, F: REAL;
    I: INTEGER;

FUNCTION FLAECHE(RADIUS: REAL): REAL;
BEGIN
  FLAECHE := 3.14159 * RADIUS * RADIUS
END;

BEGIN
  FOR I := 1 TO N DO
  BEGIN
    R := FLOAT(I) / 2.0;
    F := FLAECHE(R);
    WRITEREAL(R, 6, 2, 0);
    WRITEREAL(F, 10, 4, 0);
    WRITELN
  END
END.
