PROGRAM IRQPROC;
{ Eine Interrupt-Prozedur zaehlt den Real-Time-Interrupt (alle 4,096 ms):
  in 100 ms kommt er 24- bis 26-mal. }
VAR N: INTEGER;
INTERRUPT PROCEDURE ZAEHLE 7;
BEGIN
  ASSEMBLER
        LDAA #$40
        STAA $1025
  ENDASS;
  N := N + 1
END;
BEGIN
  N := 0;
  ZAEHLE;
  ASSEMBLER
        LDAA #$40
        STAA $1024
        CLI
  ENDASS;
  DELAY(100);
  ASSEMBLER
        SEI
  ENDASS;
  IF (N >= 24) AND (N <= 26) THEN WRITECHR('J') ELSE WRITEINT(N, 4);
  WRITELN
END.
