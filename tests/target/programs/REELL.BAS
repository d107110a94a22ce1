REM Reelle Zahlen in Basic: + und -, Vergleiche als Wahrheitswerte, ABS, SGN,
REM Umwandlung nach Ganzzahl (abgeschnitten) und zurueck, Summen am Rand.
X = 0
FOR I% = 1 TO 10
  X = X + 0.25
NEXT I%
PRINT X; " "; X - 3.75; " "; ABS(X - 3.75); " "; SGN(X - 3.75); " "; SGN(0); " "; SGN(X)
D = X - 3.75
A% = D
E = 3 - X - 0.75
B% = E
PRINT A%; " "; B%
Y = A% + 0.5
PRINT Y
T = X > 2
F = X < 2
PRINT T; " "; F
IF X THEN PRINT "X wahr"
IF X - 2.5 THEN PRINT "nie"
Z = 1E38 + 1E38
IF Z > 1E38 THEN PRINT "groesste"
IF Z + 1E38 = Z THEN PRINT "bleibt"
END
