// EEPR256, EEPR256S and Conf6811 on the virtual board, spoken to in the bytes the PC
// sends for S and C: the programmer block at 1200 baud, its ready report, the chunks
// and their sums, the start answer; the CONFIG programmer with its value in byte 1.
#include "target_fixture.h"

namespace tuko::test {
namespace {

constexpr int BlockSize = 256, ChunkSize = 64;

std::string Source(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* l : lines) text += std::string(l) + "\r\n";
  return text;
}

// A standalone program for the top of the EEPROM: marks $7010 and loops; the reset
// vector at $FFFE leads to it.
const std::string StandaloneSource =
    Source({"         ORG $FF00", "START    LDAA #$A5", "         STAA $7010",
            "HERE     BRA HERE", "CODEEND  EQU *", "         DS $FFFE-CODEEND",
            "         FDB START", "         END"});

class ProgrammerTest : public TargetTest {
 protected:
  void ReadTarget(CodeBuffer& code, const std::string& name) {
    std::string error;
    EXPECT_TRUE(ReadCodeFile(code, std::string(TUKO_TARGET_DIR) + "/" + name, name, error))
        << error;
  }

  // The board is reset into bootstrap mode (as the user does), the block goes out at
  // 1200 baud after the speed byte, byte 1 replaced when asked. Returns the last echo.
  int SendBlock(const CodeBuffer& block, int byte1 = -1) {
    EXPECT_TRUE(SerialOpen(port, session.config, &screen));
    SerialInit(port, SpeedBoot);
    Send({0xFF});
    for (int i = 0; i < BlockSize; ++i)
      Send({i == 1 && byte1 >= 0 ? byte1 : ImageByte(block, uint32_t(i))});
    SerialDrain(port);
    int last = -1;
    for (int got; (got = SerialReceiveWithin(port, 50)) >= 0;) last = got;
    return last;
  }

  // The programmer block, its ready report, the load address.
  void StartProgrammer(const std::string& programmer, uint16_t load) {
    CodeBuffer block;
    ReadTarget(block, programmer);
    ASSERT_EQ(SendBlock(block), ImageByte(block, BlockSize - 1));
    SerialInit(port, SpeedSystem);
    ASSERT_TRUE(WaitForEcho(port, 10, 0x99)) << "the programmer's ready report";
    SendWord(load);
  }

  // Burns the chosen code file in chunks; the chunk at which a sum was wrong, or -1.
  int Burn() {
    CodeBuffer code;
    std::string error;
    EXPECT_TRUE(ReadCodeFile(code, session.files.CodePath, session.files.CodeName, error));
    int chunks = int((code.ByteCount + ChunkSize - 1) / ChunkSize);
    for (int k = 0; k < chunks; ++k) {
      uint8_t sum = 0;
      Send({0x40});
      for (int i = k * ChunkSize; i < (k + 1) * ChunkSize; ++i) {
        uint8_t b = ImageByte(code, uint32_t(i));
        sum = uint8_t(sum + b);
        Send({b});
      }
      SerialDrain(port);
      if (SerialReceiveWithin(port, 100) != sum) return k;
    }
    return -1;
  }

  void BurnFile(const std::string& programmer, const std::string& name,
                const std::string& source) {
    Assemble(name, source);
    CodeBuffer code;
    std::string error;
    ASSERT_TRUE(ReadCodeFile(code, session.files.CodePath, session.files.CodeName, error));
    StartProgrammer(programmer, code.LoadAddress);
    ASSERT_EQ(Burn(), -1);
  }
};

TEST_F(ProgrammerTest, Eepr256BurnsAnImageThatANormalResetRuns) {
  Start("EEPR256");
  BurnFile("EEPR256.KBF", "ALONE.KTF", StandaloneSource);
  Send({0x00});  // not started
  SerialDrain(port);
  EXPECT_EQ(board->ext[0xFFFE], 0xFF);
  EXPECT_EQ(board->ext[0xFFFF], 0x00);
  vboard::ResetBoard(*board, false);
  vboard::RunBoard(*board, board->cycles + 10000, false);
  EXPECT_EQ(vboard::Read(*board, 0x7010), 0xA5);
}

TEST_F(ProgrammerTest, AChunkAcrossTwoPagesIsBurnedWhole) {
  Start("EEPR256");
  std::string source = "         ORG $A010\r\n";
  for (int i = 0; i < 100; ++i) source += "         FCB " + std::to_string(i * 3 % 256) + "\r\n";
  BurnFile("EEPR256.KBF", "DATA.KTF", source);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(board->ext[0xA010 + i], i * 3 % 256) << i;
}

TEST_F(ProgrammerTest, StandaloneAnswerStartsTheProgram) {
  Start("EEPR256");
  BurnFile("EEPR256.KBF", "ALONE.KTF", StandaloneSource);
  Send({0xFF});
  SerialDrain(port);
  vboard::RunBoard(*board, board->cycles + 10000, false);
  EXPECT_EQ(vboard::Read(*board, 0x7010), 0xA5);
}

TEST_F(ProgrammerTest, AProtectedChipTakesOnlyTheUnlockedPagesOfEepr256S) {
  Start("EEPR256S");
  Assemble("ALONE.KTF", StandaloneSource);
  StartProgrammer("EEPR256.KBF", 0xFF00);
  EXPECT_EQ(Burn(), 0) << "plain writes do not burn: the sum read back is wrong";
  EXPECT_EQ(board->ext[0xFF00], 0xFF);

  BurnFile("EEPR256S.KBF", "ALONE.KTF", StandaloneSource);
  EXPECT_EQ(board->ext[0xFF00], 0x86);
  EXPECT_TRUE(board->eep.protectedOn) << "protection stays on";
}

// The system burned at $8000 serves a program burned later: booting starts it in the
// EEPROM, and the programmer's H starts a program under it.
TEST_F(ProgrammerTest, TheSystemInTheEepromBootsAndHostsABurnedProgram) {
  Start("EEPR256");
  CodeBuffer system;
  ReadTarget(system, "SYS6811.KBF");
  StartProgrammer("EEPR256.KBF", system.LoadAddress);
  session.files.CodePath = std::string(TUKO_TARGET_DIR) + "/SYS6811.KBF";
  session.files.CodeName = "SYS6811.KBF";
  ASSERT_EQ(Burn(), -1);
  Send({0x00});
  SerialDrain(port);

  Boot();  // the loader, then $00 $8000 $06 into the EEPROM
  EXPECT_EQ(ReadMemory(0x8000, 3), (std::vector<int>{0x7E, 0x81, 0x2F}))
      << "entry 0 read through the monitor";

  BurnFile("EEPR256.KBF", "HALLO.KTF",
           Source({"         ORG $A000", "START    LDAA #'!'", "         PSHA",
                   "         JSR $8021", "         RTS", "         END"}));
  Send({0xF0});
  HostLog log;
  EXPECT_EQ(Serve(log), 0);
  EXPECT_EQ(log.text, "!");
}

TEST_F(ProgrammerTest, Conf6811ProgramsTheValueOfByteOneReadBackAfterReset) {
  Start();
  CodeBuffer conf;
  ReadTarget(conf, "Conf6811.KBF");
  EXPECT_EQ(ImageByte(conf, 0), 0x86) << "LDAA #, whose operand the PC replaces";
  SendBlock(conf, 0x0C);
  vboard::RunBoard(*board, board->cycles + 2 * 30000 * 2, false);  // two 12 ms pulses
  Boot();  // opening the line resets the board into bootstrap mode
  EXPECT_EQ(ReadMemory(0x103F, 1)[0], 0x0C);
  EXPECT_EQ(board->ieep.configCell, 0x0C);
}

}  // namespace
}  // namespace tuko::test
