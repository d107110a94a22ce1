// The menu's S and C on the in-memory screen against the programmers on the virtual
// board: S burns an image that a reset in normal mode runs, C sets CONFIG, which the
// board reads back after the reset.
#include "target_fixture.h"

namespace tuko::test {
namespace {

class MenuBoardTest : public TargetTest {
 protected:
  MenuBoardTest() { paced = true; }  // the PC pauses for the programmer's echoes
};

TEST_F(MenuBoardTest, SBurnsAnImageThatANormalResetRuns) {
  Start("EEPR256");
  Assemble("ALONE.KTF",
           "         ORG $FF00\r\nSTART    LDAA #$A5\r\n         STAA $7010\r\n"
           "HERE     BRA HERE\r\nCODEEND  EQU *\r\n         DS $FFFE-CODEEND\r\n"
           "         FDB START\r\n         END\r\n");
  keys.Answer("\rN");  // the board is in bootstrap mode; N(icht starten
  RunMenuKey(session, 'S');
  EXPECT_EQ(session.messages.Get(1), "  Daten korrekt \x81" "bertragen");
  vboard::ResetBoard(*board, false);
  vboard::RunBoard(*board, board->cycles + 10000, false);
  EXPECT_EQ(vboard::Read(*board, 0x7010), 0xA5);
}

TEST_F(MenuBoardTest, CSetsConfigReadBackAfterTheReset) {
  Start();
  keys.Answer("\r0c\r");
  RunMenuKey(session, 'C');
  EXPECT_EQ(session.messages.Get(2), "Configprogrammierung durchgef\x81hrt");
  vboard::RunBoard(*board, board->cycles + 100000, false);  // the two 12 ms pulses
  paced = false;
  Boot();  // a reset into bootstrap mode, then SYS6811
  EXPECT_EQ(ReadMemory(0x103F, 1)[0], 0x0C);
}

}  // namespace
}  // namespace tuko::test
