PROGRAM ZAEHLER;
{ Zaehlt auf dem Terminal von 1 bis 20, eine Zahl je Zeile. }
VAR I: INTEGER;
BEGIN
  FOR I := 1 TO 20 DO
  BEGIN
    WRITEINT(I, 5);
    WRITELN
  END;
  WRITESTR('Fertig', 0);
  WRITELN
END.
