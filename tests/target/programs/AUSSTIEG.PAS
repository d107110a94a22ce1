PROGRAM AUSSTIEG;
{ EXIT aus einer Funktion mit STRING-Ergebnis gibt das Ergebnis so zurueck
  wie ihr normales Ende. }
VAR S: STRING;
FUNCTION WAHL(N: INTEGER): STRING;
BEGIN
  WAHL := 'frueh';
  IF N = 1 THEN EXIT(WAHL);
  WAHL := 'spaet'
END;
BEGIN
  S := WAHL(1); WRITESTR(S, 0); WRITELN;
  WRITESTR(WAHL(2), 0); WRITELN;
  WRITESTR(CONCAT(WAHL(1), WAHL(2)), 0); WRITELN
END.
