PROGRAM GROSS;
{ Eine Task, deren Variablen nicht auf ihren Stack passen }
TASK T;
VAR A: ARRAY[1..400] OF INTEGER;
BEGIN
END;
BEGIN
  WRITECHR('a');
  T(1, 0, 0);
  WRITECHR('b')
END.
