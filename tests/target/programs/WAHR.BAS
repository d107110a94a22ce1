REM Wahrheitswerte ganzer Zahlen: AND, OR und NOT machen aus jeder Zahl 0 oder 1.
A% = 5
B% = 0
C% = -300
PRINT A% AND B%; "/"; A% OR B%; "/"; A% AND C%; "/"; B% OR B%
X% = NOT B%
Y% = NOT A%
Z% = NOT C%
W% = NOT 256
PRINT X%; "/"; Y%; "/"; Z%; "/"; W%
IF A% AND C% THEN PRINT "beide"
IF B% OR 0 THEN PRINT "falsch"
END
