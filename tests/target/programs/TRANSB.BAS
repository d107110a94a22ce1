REM SIN, COS, TAN, ASN, ACS, ATN, EXP und LN. Ohne Multiplikation und
REM Zahlenausgabe: X * 10000 ist EXP(LN(X) + LN(10000)), ZAHL schreibt N%%.
GOTO START
ZAHL: IF N% < 0 THEN PRINT "-"; : N% = -N%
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
START: N% = EXP(LN(SIN(1.0)) + LN(10000.0)) : GOSUB ZAHL
N% = EXP(LN(COS(1.0)) + LN(10000.0)) : GOSUB ZAHL
N% = EXP(LN(TAN(1.0)) + LN(10000.0)) : GOSUB ZAHL
PRINT
N% = EXP(LN(ASN(0.5)) + LN(10000.0)) : GOSUB ZAHL
N% = EXP(LN(ACS(-1.0)) + LN(10000.0)) : GOSUB ZAHL
N% = EXP(LN(ATN(1.0)) + LN(10000.0)) : GOSUB ZAHL
PRINT
X = 1073741824.0
N% = EXP(LN(1.0 + SIN(X)) + LN(10000.0)) : GOSUB ZAHL
N% = EXP(10.0) : GOSUB ZAHL
N% = LN(1.0E30) : GOSUB ZAHL
N% = ACS(2.0) + ACS(-2.0) : GOSUB ZAHL
PRINT
END
