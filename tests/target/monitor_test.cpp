// The menu's M on the in-memory screen against SYS6811 on the virtual board: the
// monitor loads a program, disassembles it, reads and changes memory and registers,
// starts the program, stops at its breakpoint and continues it with K.
#include "target_fixture.h"

namespace tuko::test {
namespace {

std::string Source(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* l : lines) text += std::string(l) + "\r\n";
  return text;
}

class MonitorTest : public TargetTest {
 protected:
  // One M session: the lines typed at its "?" prompt, Q last.
  void Monitor(std::initializer_list<std::string> commands) {
    for (const std::string& c : commands) keys.Answer(c + "\r");
    keys.Answer("Q\r");
    RunMenuKey(session, 'M');
    EXPECT_TRUE(keys.ScriptDone());
  }
  std::string Dump() {
    std::string all;
    for (int row = 1; row <= 25; ++row) all += screen.RowText(row) + "\n";
    return all;
  }
  bool OnScreen(const std::string& text) {
    for (int row = 1; row <= 25; ++row)
      if (screen.RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(MonitorTest, LoadsDisassemblesChangesAndStopsAtABreakpoint) {
  Start();
  Assemble("BKPT.KTF", Source({"         ORG $A000", "START    LDAA #$11", "         BKPT #5",
                               "         LDAB #$22", "         STD $7000", "         RTS",
                               "         END"}));
  Monitor({"L" + session.files.CodePath, "A000Z"});
  EXPECT_TRUE(OnScreen("Startadresse = A000"));
  EXPECT_TRUE(OnScreen("A000: 86 11")) << "the loaded program, read back from the board";
  EXPECT_TRUE(OnScreen("A002: 4B 05"));

  Monitor({"7000:12 34", "7000.7001", "R:A1234 C1", "R"});
  EXPECT_TRUE(OnScreen("7000:  12 34")) << Dump();
  EXPECT_TRUE(OnScreen("A=1234"));
  EXPECT_TRUE(OnScreen("C1"));
  EXPECT_EQ(vboard::Read(*board, 0x7000), 0x12);

  Monitor({"A000G", "K"});
  EXPECT_TRUE(OnScreen("A002: 4B 05")) << "the breakpoint's instruction";
  EXPECT_EQ(vboard::Read(*board, 0x7000), 0x11);
  EXPECT_EQ(vboard::Read(*board, 0x7001), 0x22) << "K continued after the BKPT";
}

}  // namespace
}  // namespace tuko::test
