REM Die Uhr: SETCLOCK, DELAY und READCLOCK; READTIMER zaehlt etwa 50 ms
DIM T%(3)
H% = 23
M% = 59
S% = 59
C% = 99
W% = 15
GOSUB UHR
H% = 1
M% = 2
S% = 3
C% = 4
W% = 1000
GOSUB UHR
A% = READTIMER
DELAY 50
PRINT CHR$(48 + (READTIMER - A%) / 10)
END
UHR: T%(0) = H%
T%(1) = M%
T%(2) = S%
T%(3) = C%
SETCLOCK T%
DELAY W%
READCLOCK T%
PRINT CHR$(48 + T%(0)); CHR$(48 + T%(1)); CHR$(48 + T%(2)); CHR$(48 + T%(3))
RETURN
