PROGRAM TASKS;
{ Eine Interrupt-Prozedur zaehlt die Ueberlaeufe des Timers, eine
  Parallel-Prozedur laesst derweil Port B zaehlen. }
VAR TICKS: INTEGER;

INTERRUPT PROCEDURE UEBERLAUF 0;
BEGIN
  SETPORT($1025, $80);  { TOF loeschen, sonst kommt der Interrupt sofort wieder }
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
  SETPORT($1025, $80);                          { ein alter Ueberlauf zaehlt nicht }
  SETPORT($1024, BITOR(GETPORT($1024), $80));  { TOI: den Ueberlauf-Interrupt einschalten }
  LAUFLICHT(1, 2, 3);
  WHILE TICKS < 1000 DO
  BEGIN
    GOTOXY(1, 1);
    WRITEINT(TICKS, 6)
  END;
  WRITELN
END.
