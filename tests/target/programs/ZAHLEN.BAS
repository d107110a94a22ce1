REM Ganzzahlen: Produkt mit Ueberlauf, / und MOD mit negativen Operanden und
REM mit dem Teiler 0. ZAHL schreibt N% in Ziffern, ohne die Zahlenausgabe.
GOTO START
ZAHL: IF N% < 0 THEN PRINT "-";
  IF N% = -32768 THEN PRINT "32768 "; : RETURN
  IF N% < 0 THEN N% = -N%
  D% = 10000
  Z% = 0
  WHILE D% > 0
    Q% = N% / D%
    IF (Q% > 0) OR (Z% = 1) OR (D% = 1) THEN PRINT CHR$(48 + Q%); : Z% = 1
    N% = N% MOD D%
    D% = D% / 10
  WEND
  PRINT " ";
  RETURN
ZEILE: N% = A% * B%
  GOSUB ZAHL
  N% = A% / B%
  GOSUB ZAHL
  N% = A% MOD B%
  GOSUB ZAHL
  PRINT
  RETURN
START: A% = 6 : B% = 7 : GOSUB ZEILE
A% = 300 : B% = 300 : GOSUB ZEILE
A% = -7 : B% = 2 : GOSUB ZEILE
A% = 7 : B% = -2 : GOSUB ZEILE
A% = -7 : B% = -2 : GOSUB ZEILE
A% = 7 : B% = 0 : GOSUB ZEILE
A% = -32768 : B% = -1 : GOSUB ZEILE
A% = 32767 : B% = 2 : GOSUB ZEILE
A% = 32767
A% = A% + 1
N% = A%
GOSUB ZAHL
PRINT
END
