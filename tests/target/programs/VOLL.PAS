PROGRAM VOLL;
{ NEW, bis der Heap voll ist: der Laufzeitfehler haelt das Programm an. }
TYPE Z = ^FELD;
     FELD = ARRAY [1..100] OF INTEGER;
VAR P: Z; N: INTEGER;
BEGIN
  N := 0;
  WHILE N < 1000 DO
  BEGIN
    NEW(P); N := N + 1;
    IF N MOD 50 = 0 THEN BEGIN WRITEINT(N, 4); WRITELN END
  END;
  WRITESTR('nie erreicht', 0)
END.
