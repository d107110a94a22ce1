REM Die Uhr: SETCLOCK, DELAY und READCLOCK; READTIMER zaehlt etwa 50 ms
DIM T%(3)
T%(0) = 23
T%(1) = 59
T%(2) = 59
T%(3) = 99
SETCLOCK T%
DELAY 15
READCLOCK T%
PRINT CHR$(48 + T%(0)); CHR$(48 + T%(1)); CHR$(48 + T%(2)); CHR$(48 + T%(3))
T%(0) = 1
T%(1) = 2
T%(2) = 3
T%(3) = 4
SETCLOCK T%
DELAY 1000
READCLOCK T%
PRINT CHR$(48 + T%(0)); CHR$(48 + T%(1)); CHR$(48 + T%(2)); CHR$(48 + T%(3))
A% = READTIMER
DELAY 50
PRINT CHR$(48 + (READTIMER - A%) / 10)
END
