PROGRAM MENGEN;
{ Mengen: Konstruktor mit Elementen und Bereichen, + - *, <= >= = <>, IN
  an beiden Enden 0 und 255, leere Bereiche. }
TYPE MENGE = SET OF 0..255;
VAR A, B, C: MENGE; I: INTEGER; E: BYTE;
PROCEDURE ZEIGE(M: MENGE);
VAR I: INTEGER; E: BYTE;
BEGIN
  WRITESTR('[', 0);
  FOR I := 0 TO 255 DO BEGIN E := I; IF E IN M THEN WRITEINT(I, 4) END;
  WRITESTR(' ]', 0); WRITELN
END;
BEGIN
  A := [0, 2..4, 255];
  B := [4..9, 250..255];
  ZEIGE(A); ZEIGE(B);
  ZEIGE(A + B); ZEIGE(A - B); ZEIGE(B - A); ZEIGE(A * B);
  ZEIGE([]); ZEIGE([9..3]); ZEIGE([255..255, 0..0]);
  C := [0..255]; I := 0;
  FOR E := 0 TO 254 DO IF E IN C THEN I := I + 1;
  IF 255 IN C THEN I := I + 1;
  WRITEINT(I, 0); WRITELN;
  IF [2, 3] <= A THEN WRITESTR('[2, 3] <= A', 0); WRITELN;
  IF NOT (B <= A) THEN WRITESTR('nicht B <= A', 0); WRITELN;
  IF C >= B THEN WRITESTR('C >= B', 0); WRITELN;
  IF A * B = [4, 255] THEN WRITESTR('A * B = [4, 255]', 0); WRITELN;
  IF A <> B THEN WRITESTR('A <> B', 0); WRITELN;
  IF [] = C - C THEN WRITESTR('C - C ist leer', 0); WRITELN
END.
