PROGRAM STRINGS;
{ Zeichenketten: Zuweisung mit 79 und 80 Zeichen, CONCAT ueber die Kapazitaet,
  COPY, POS, LENGTH und die Vergleiche. }
VAR S, T: STRING;
    I: INTEGER;

PROCEDURE JANEIN(B: BOOLEAN);
BEGIN
  IF B THEN WRITECHR('j') ELSE WRITECHR('n')
END;

BEGIN
  S := '';
  FOR I := 1 TO 79 DO S := CONCAT(S, 'x');
  WRITEINT(LENGTH(S), 0); WRITELN;
  T := CONCAT(S, 'y');
  WRITEINT(LENGTH(T), 0); WRITESTR(' ', 0);
  WRITESTR(COPY(T, 77, 5), 0); WRITELN;
  S := CONCAT('Hallo', ' Welt');
  WRITESTR(S, 0); WRITESTR('|', 0);
  WRITESTR(COPY(S, 7, 4), 0); WRITESTR('|', 0);
  WRITESTR(COPY(S, 0, 3), 0); WRITESTR('|', 0);
  WRITESTR(COPY(S, 9, 10), 0); WRITESTR('|', 0);
  WRITESTR(COPY(S, 12, 1), 0); WRITESTR('|', 0);
  WRITELN;
  WRITEINT(POS('Welt', S), 0); WRITEINT(POS('welt', S), 3);
  WRITEINT(POS('', S), 3); WRITEINT(POS('l', S), 3); WRITELN;
  WRITESTR(S, 12); WRITESTR('|', 0); WRITELN;
  JANEIN('abc' = 'abc'); JANEIN('abc' < 'abd'); JANEIN('ab' < 'abc');
  T := 'b'; JANEIN(T > 'abc'); T := ''; JANEIN(T < 'ab'); JANEIN('abc' <> 'abc');
  JANEIN(S >= 'Hallo'); JANEIN(S <= 'Hallo');
  WRITELN
END.
