PROGRAM TASKS;
{ Eine Interrupt-Prozedur zaehlt die Ueberlaeufe des Timers, eine
  Parallel-Prozedur laesst derweil Port B zaehlen. }
VAR TICKS: INTEGER;

INTERRUPT PROCEDURE UEBERLAUF 0;
BEGIN
  TICKS := TICKS + 1
END;

TASK LAUFLICHT;
VAR N: BYTE;
BEGIN
  FOR N := 0 TO 255 DO
  BEGIN
    SETPORT($1004, N);
    SLEEP(10)
  END;
  EXITTASK
END;

BEGIN
  TICKS := 0;
  UEBERLAUF;
  LAUFLICHT(1, 2, 3);
  WHILE TICKS < 1000 DO
  BEGIN
    GOTOXY(1, 1);
    WRITEINT(TICKS, 6)
  END;
  WRITELN
END.
