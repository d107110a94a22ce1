REM Zeichenketten: Kapazitaet 79 und STRLENGTH 80, + ueber 255 Zeichen,
REM LEFT$, RIGHT$, MID$, POS, Vergleiche. LAENGE schreibt L% in Ziffern.
GOTO START
LAENGE: PRINT CHR$(48 + L% / 100); CHR$(48 + L% MOD 100 / 10); CHR$(48 + L% MOD 10); " ";
  RETURN
START: A$ = ""
FOR I% = 1 TO 80
  A$ = A$ + "x"
NEXT I%
L% = LEN(A$) : GOSUB LAENGE
STRLENGTH 80
B$ = A$ + "yz"
L% = LEN(B$) : GOSUB LAENGE
PRINT RIGHT$(B$, 3)
STRLENGTH 255
C$ = B$ + B$ + B$ + B$
L% = LEN(C$) : GOSUB LAENGE
PRINT RIGHT$(C$ + "abc", 4)
D$ = "Hallo Welt"
PRINT LEFT$(D$, 5); "|"; RIGHT$(D$, 4); "|"; MID$(D$, 7, 2); "|"; MID$(D$, 10, 5); "|"
L% = POS("Welt", D$) : GOSUB LAENGE
L% = POS("x", D$) : GOSUB LAENGE
PRINT
IF D$ > "Hallo" THEN PRINT "j";
IF D$ < "Hallo" THEN PRINT "n";
IF "" < D$ THEN PRINT "j";
IF D$ = "Hallo" + " " + "Welt" THEN PRINT "j";
PRINT
END
