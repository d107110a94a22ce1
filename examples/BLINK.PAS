PROGRAM BLINK;
{ Port B der Platine blinkt zehnmal: alle Bits an, warten, alle Bits aus. }
CONST PORTB = $1004;
      PAUSE = 500;
VAR I: BYTE;

PROCEDURE AUS;
BEGIN
  ASSEMBLER
        CLRA
        STAA $1004
  ENDASS
END;

BEGIN
  FOR I := 1 TO 10 DO
  BEGIN
    SETPORT(PORTB, $FF);
    DELAY(PAUSE);
    AUS;
    DELAY(PAUSE)
  END
END.
