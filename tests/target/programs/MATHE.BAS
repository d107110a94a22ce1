REM Basic: TRUNC und FRAC eines reellen Werts, SQR als Quadrat, SQRT, Grenzfaelle.
X = -7.9
PRINT TRUNC(X); " "; FRAC(-7.25); " "; TRUNC(0.75); " "; FRAC(5)
PRINT SQR(1.5); " "; SQRT(2.25); " "; SQRT(2); " "; SQRT(0)
PRINT TRUNC(X) + FRAC(X) = X
END
