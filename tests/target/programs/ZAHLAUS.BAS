REM Zahlen ausgeben und einlesen: PRINT, STR$, VAL und INPUT
A% = -42
X = 1.5
PRINT A%; " "; X; " "; 0.1; " "; 1500; " "; 2.5E-7; " "; 123456789
PRINT X \ 8 \ 2; "|"; X \ 4; "|"; 2.5 \ 1 \ 0
S$ = STR$(0.25)
PRINT S$; "|"; STR$(1.0E10 \ 6); "|"; LEN(STR$(7 \ 12 \ 1))
PRINT VAL("  -12.5kg"); "|"; VAL("") ; "|"; VAL("3E2") + 1
INPUT "Zahl"; Z
INPUT N%
PRINT Z; "/"; N%
END
