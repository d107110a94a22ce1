REM Acht Tasks: die achte hat keinen Platz mehr
GOTO START
T: SLEEP 30000
  ENDTASK
START: FOR I% = 1 TO 8
  PRINT CHR$(48 + I%);
  INITTASK T, 1, 0, 0
NEXT I%
END
