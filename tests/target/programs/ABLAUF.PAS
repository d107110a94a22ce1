PROGRAM ABLAUF;
{ READSTR nimmt hoechstens 79 Zeichen, KEYPRESSED meldet eine wartende Taste,
  GOTOXY hat auf dem Strom keine Form, STOP beendet das Programm mitten in einer
  Schleife. }
VAR S: STRING;
    I: INTEGER;
BEGIN
  S := READSTR;
  WRITEINT(LENGTH(S), 0); WRITECHR(' ');
  WRITESTR(COPY(S, 78, 5), 0); WRITELN;
  IF KEYPRESSED THEN WRITESTR('Taste', 0) ELSE WRITESTR('keine', 0);
  WRITECHR(' '); WRITECHR(READCHR);
  GOTOXY(10, 5);
  IF KEYPRESSED THEN WRITESTR(' Taste', 0) ELSE WRITESTR(' keine', 0);
  WRITELN;
  FOR I := 1 TO 10 DO
  BEGIN
    WRITEINT(I, 3);
    IF I = 3 THEN STOP
  END;
  WRITESTR('nie', 0)
END.
