PROGRAM NEUSTART;
{ RESTART beginnt das Programm von vorn (ein Zaehler im RAM ab $7100 zaehlt die
  Laeufe: Variablen haben beim Start keinen festen Wert); LCDINIT und COPRESET
  lassen den Lauf weitergehen; eine reelle Zahl im internen EEPROM. }
BEGIN
  IF GETPORT($7100) <> $5A THEN
  BEGIN
    SETPORT($7100, $5A); SETPORT($7101, 0)
  END;
  SETPORT($7101, GETPORT($7101) + 1);
  WRITESTR('Lauf', 0); WRITEINT(GETPORT($7101), 2); WRITELN;
  LCDINIT;
  COPRESET;
  IF GETPORT($7101) < 3 THEN RESTART;
  EEPROMRPROG($B640, -2.75);
  WRITEINT(TRUNC(EEPROMRREAD($B640) - 0.25), 0);
  WRITEINT(EEPROMREAD($B640), 4);
  WRITELN
END.
