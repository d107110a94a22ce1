REM Reelle Rechnung mit *, /, SQR, SQRT, TRUNC und FRAC; die Ergebnisse als Ziffern,
REM ohne die Zahlenausgabe.
A = 2.5 * 3 : B = 7 / 2 : C = SQR(1.5) * 4
D = FRAC(-7.25) * -8 : E = TRUNC(-7.9)
A% = A : B% = B : C% = C : D% = D : E% = -E
PRINT CHR$(48 + A%); CHR$(48 + B%); CHR$(48 + C%); CHR$(48 + D%); CHR$(48 + E%); CHR$(48 + SQRT(81))
Z = 0
IF 5 / Z > 30000 THEN PRINT "j";
M = -5 / Z
IF M < -30000 THEN PRINT "j";
IF Z / Z = 0 THEN PRINT "j";
IF SQRT(-4) = 0 THEN PRINT "j";
IF FRAC(5) = 0 THEN PRINT "j";
PRINT
END
