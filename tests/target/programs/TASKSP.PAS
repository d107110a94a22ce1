PROGRAM TASKSP;
{ Eine Task addiert, was das Hauptprogramm ihr schickt }
VAR N, I: INTEGER;
TASK SUMME;
VAR K: INTEGER;
BEGIN
  K := 0;
  REPEAT
    WAIT(1);
    K := K + N;
    WRITEINT(K, 4);
    SEND(2)
  UNTIL K > 5
END;
BEGIN
  SUMME(1, 0, 0);
  SLEEP(3);
  IF AWAITED(1) THEN WRITECHR('J');
  FOR I := 1 TO 3 DO
  BEGIN
    N := I;
    SEND(1);
    WAIT(2)
  END;
  SLEEP(3);
  IF NOT AWAITED(1) THEN WRITECHR('N');
  WRITELN
END.
