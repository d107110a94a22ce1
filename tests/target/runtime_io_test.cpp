// The run-time library's ports, screen and EEPROM entries on the virtual board: the
// entries called as the translators' code calls them, then the board's registers, its
// memory and the cells of the 68HC11's EEPROM read back.
#include "runtime_fixture.h"

namespace tuko::test {
namespace {

constexpr int kGetPort = 68, kSetPort = 69, kSetDPort = 82, kGetDPort = 83, kLcdInit = 74;
constexpr int kProg = 75, kRead = 77, kWProg = 92, kRProg = 93, kSProg = 94, kWRead = 95,
              kRRead = 96;

// What the CPU reads at an address, without the side effects of a register read.
int Cell(vboard::Board& b, uint16_t address) {
  if (address >= vboard::InternalEepromStart &&
      address < vboard::InternalEepromStart + vboard::InternalEepromSize)
    return b.ieep.cells[address - vboard::InternalEepromStart];
  return b.ext[address];
}

TEST_F(RuntimeTest, PortsReadAndWriteBytesAndWords) {
  // Port B is an output register, port C reads its pins where DDRC says input, TOC1
  // is a 16-bit timer register.
  board->portCIn = 0x3C;
  Call(kSetPort, 0x1007, 0x0F, true, false);  // DDRC: PC0-PC3 out, PC4-PC7 in
  Call(kSetPort, 0x1003, 0x1A5, true, false); // only the low byte goes out
  EXPECT_EQ(Call(kGetPort, 0x1003, 0, false), 0x35);  // pins 4-7 from outside, 0-3 as set
  Call(kSetPort, 0x1004, 0xC3, true, false);
  EXPECT_EQ(board->reg[0x04], 0xC3);
  EXPECT_EQ(Call(kGetPort, 0x1004, 0, false), 0xC3);

  Call(kSetDPort, 0x1016, 0x1234, true, false);
  EXPECT_EQ(board->timer.toc[0], 0x1234);
  EXPECT_EQ(Call(kGetDPort, 0x1016, 0, false), 0x1234);

  // Plain memory, with its neighbours untouched.
  Send({0x00});
  SendWord(0x7100);
  Send({0x01, 5, 0x11, 0x22, 0x33, 0x44, 0x55});
  Call(kSetPort, 0x7101, 0x00FE, true, false);
  Call(kSetDPort, 0x7102, 0xBEEF, true, false);
  EXPECT_EQ(ReadMemory(0x7100, 5), (std::vector<int>{0x11, 0xFE, 0xBE, 0xEF, 0x55}));
  EXPECT_EQ(Call(kGetPort, 0x7102, 0, false), 0xBE);  // high byte 0, never sign-extended
  EXPECT_EQ(Call(kGetDPort, 0x7101, 0, false), 0xFEBE);
}

TEST_F(RuntimeTest, EepromProgBurnsOneByteAndErasesOnlyWhenABitMustRise) {
  struct Case {
    uint16_t address;
    int before, value, after;
  };
  const Case cases[] = {
      {0xB600, 0xFF, 0x5A, 0x5A},   // an erased cell: programming alone
      {0xB601, 0x0F, 0xF0, 0xF0},   // bits must rise: erase, then program
      {0xB602, 0xF3, 0x33, 0x33},   // bits only fall
      {0xB603, 0x00, 0xFF, 0xFF},   // the erase alone
      {0xB604, 0x5A, 0x5A, 0x5A},   // already there
      {0xB7FF, 0x12, 0x1A5, 0xA5},  // the last cell; the value's low byte
      {0xB5FF, 0x77, 0x01, 0x77},   // below the EEPROM: left alone
      {0xB800, 0x77, 0x01, 0x77},   // above it
      {0x7100, 0x77, 0x01, 0x77},   // RAM
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    vboard::Poke(*board, c.address, uint8_t(c.before));
    Call(kProg, c.address, c.value, true, false);
    EXPECT_EQ(Cell(*board, c.address), c.after);
    EXPECT_EQ(Call(kRead, c.address, 0, false), c.after);
  }
  EXPECT_EQ(board->ieep.pprog, 0) << "the pump and the latches must be off after the call";
}

TEST_F(RuntimeTest, EepromWordsGoHighByteFirstAndStopAtTheEnd) {
  for (uint16_t a = 0xB700; a <= 0xB701; ++a) vboard::Poke(*board, a, 0x00);
  Call(kWProg, 0xB700, 0xBEEF, true, false);
  EXPECT_EQ(Cell(*board, 0xB700), 0xBE);
  EXPECT_EQ(Cell(*board, 0xB701), 0xEF);
  EXPECT_EQ(Call(kWRead, 0xB700, 0, false), 0xBEEF);
  EXPECT_EQ(Call(kRead, 0xB701, 0, false), 0xEF);

  // A word on the last cell: its high byte burns, the low one would lie outside.
  vboard::Poke(*board, 0xB800, 0x99);
  Call(kWProg, 0xB7FF, 0x1234, true, false);
  EXPECT_EQ(Cell(*board, 0xB7FF), 0x12);
  EXPECT_EQ(Cell(*board, 0xB800), 0x99);
}

// The board cannot measure its crystal: a programming step is counted for the 8 MHz
// one and must still last the chip's 10 ms at its fastest E clock, 3 MHz.
class FastCrystalTest : public RuntimeTest {
 protected:
  void SetUp() override {
    Start();
    vboard::InitBoard(*board, vboard::BoardSetup{12000000, "RAM"});
    dir.Write("TUKOINFO.KTF", "COM = 0\r\nSPEED = 12000000\r\nPFAD = " + std::string(TUKO_TARGET_DIR) + "/\r\n");
    StartUp(session);
    AssembleAndLoad("DRIVER.KTF", kDriver);
  }
};

TEST_F(FastCrystalTest, EepromStepsLastLongEnoughAtTheFastestEClock) {
  vboard::Poke(*board, 0xB600, 0x0F);
  Call(kProg, 0xB600, 0xF0, true, false);  // an erase and a program step
  EXPECT_EQ(Cell(*board, 0xB600), 0xF0);
}

// Reals and strings: a driver pushes the address at $7000 and then the data, calls the
// entry and keeps what it leaves, as RealEntryTest::Run expects it.
class EepromEntryTest : public RealEntryTest {
 protected:
  void SetUp() override {
    Start();
    const char* prologue = "         TSX\r\n         STX  $7020\r\n         LDY  #$5A5A\r\n"
                           "         LDX  #$C0DE\r\n         PSHX\r\n         LDX  $7000\r\n"
                           "         PSHX\r\n";
    std::string source = "         ORG  $A200\r\n";
    source += prologue;  // $A200: EEPROMRPROG(address, the real at $7002)
    source += Lines({"         LDX  $7004", "         PSHX", "         LDX  $7002", "         PSHX",
                     "         JSR  $8117", "         JMP  FIN", "         ORG  $A240"});
    source += prologue;  // $A240: EEPROMSPROG(address, the string at $7040)
    source += Lines({"         LDX  #$7040", "         PSHX", "         JSR  $8096", "         JSR  $811A",
                     "         JMP  FIN", "         ORG  $A280"});
    source += prologue;  // $A280: EEPROMRREAD(address)
    source += Lines({"         JSR  $8120", "         PULX", "         STX  $7010", "         PULX",
                     "         STX  $7012", "         JMP  FIN",
                     "         ORG  $A300", "FIN      PULX", "         STX  $7014", "         TSX",
                     "         STX  $7022", "         STY  $7024", "         RTS", "         END"});
    AssembleAndLoad("EEPROM.KTF", source);
  }

  void PutString(const std::string& s) {
    Send({0x00});
    SendWord(0x7040);
    Send({0x01, int(s.size()) + 1 > 255 ? 255 : int(s.size()) + 1, int(s.size())});
    for (size_t i = 0; i < s.size() && i < 254; ++i) Send({uint8_t(s[i])});
    if (s.size() >= 255) Send({0x01, 1, uint8_t(s[254])});
  }

  std::string Cells(uint16_t address, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(Cell(*board, uint16_t(address + i)));
    return s;
  }
};

TEST_F(EepromEntryTest, RealsBurnAndReadBackWhole) {
  const std::vector<int> reals[] = {
      {0x40, 0x00, 0x00, 0x02},  // 2.0
      {0xE0, 0x72, 0x00, 0x0E},  // -12345.0
      {0x00, 0x00, 0x00, 0x00},  // zero: every bit falls
      {0x7F, 0xFF, 0xFF, 0x7F},  // the largest real: every bit rises again
  };
  for (const std::vector<int>& r : reals) {
    Run(0xA200, {0xB6, 0x10, r[0], r[1], r[2], r[3]});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Cell(*board, uint16_t(0xB610 + i)), r[i]) << i;
    std::vector<int> back = Run(0xA280, {0xB6, 0x10});
    EXPECT_EQ(std::vector<int>(back.begin(), back.begin() + 4), r);
  }
  // A real read from anywhere, here RAM.
  Send({0x00});
  SendWord(0x7180);
  Send({0x01, 4, 0x41, 0x42, 0x43, 0x44});
  std::vector<int> ram = Run(0xA280, {0x71, 0x80});
  EXPECT_EQ(std::vector<int>(ram.begin(), ram.begin() + 4), (std::vector<int>{0x41, 0x42, 0x43, 0x44}));
}

TEST_F(EepromEntryTest, StringsBurnWithTheirCountByte) {
  PutString("Hallo");
  Run(0xA240, {0xB6, 0x20});
  EXPECT_EQ(Cells(0xB620, 6), std::string("\x05" "Hallo"));
  EXPECT_EQ(Cell(*board, 0xB626), 0xFF) << "nothing after the string";

  PutString("");
  Run(0xA240, {0xB6, 0x40});
  EXPECT_EQ(Cell(*board, 0xB640), 0x00);
  EXPECT_EQ(Cell(*board, 0xB641), 0xFF);

  // A string over the EEPROM's end keeps the part that fits.
  vboard::Poke(*board, 0xB800, 0x99);
  PutString("abc");
  Run(0xA240, {0xB7, 0xFD});
  EXPECT_EQ(Cells(0xB7FD, 3), std::string("\x03" "ab"));
  EXPECT_EQ(Cell(*board, 0xB800), 0x99);
}

TEST_F(EepromEntryTest, AStringOf255CharactersTakes256Cells) {
  std::string s(255, 'x');
  s[254] = 'y';
  // All but the last character are there already, so only the count byte and the
  // last cell take programming time.
  for (int i = 1; i < 255; ++i) vboard::Poke(*board, uint16_t(0xB600 + i), 'x');
  vboard::Poke(*board, 0xB700, 0x5A);
  PutString(s);
  Run(0xA240, {0xB6, 0x00});
  EXPECT_EQ(Cells(0xB600, 256), std::string(1, char(255)) + s);
  EXPECT_EQ(Cell(*board, 0xB700), 0x5A) << "one cell too many";
}

TEST_F(BasicRunTest, EepromStatementsAndFunctions) {
  std::string text = Run(Lines({
      "EEPROMPROG $B600, 72",
      "EEPROMWPROG $B601, 16705",  // "AA": $41 $41
      "EEPROMSPROG $B610, \"TUKO\"",
      "EEPROMRPROG $B620, 75.0",
      "PRINT CHR$(PEEK($B600)); CHR$(PEEK($B602)); CHR$(EEPROMRREAD($B620))",
      "A$ = EEPROMSREAD($B610)",
      "PRINT A$",
      "END",
  }));
  EXPECT_EQ(text, "HAK\r\nTUKO\r\n");
}

TEST_F(BasicRunTest, LcdInitClearsTheScreenAndGotoxyPlacesTheCursor) {
  EXPECT_EQ(Run(Lines({"PRINT \"x\";", "LCDINIT", "GOTOXY 5, 10", "PRINT \"y\"", "END"})),
            "x\f@10,5;y\r\n");
}

// A program that runs on its own, with no PC serving it: the terminal entries use the
// SCI as a plain line. The program at $A000 writes "Hi" and a backspace, notes KEYPRESSED ($7000),
// places the cursor, waits for a key and reads it ($7001), notes KEYPRESSED again
// ($7002), writes "!" and marks its end ($7003). The one at $A100 writes "AB" and ends.
class OnItsOwnTest : public TargetTest {
 protected:
  void SetUp() override {
    Start();
    AssembleAndLoad("ALONE.KTF",
                    Lines({"         ORG  $A000", "START    LDS  #$7EFF", "         LDAA #'H'", "         PSHA",
                           "         JSR  $8021", "         LDAA #'i'", "         PSHA", "         JSR  $8021",
                           "         LDAA #8", "         PSHA", "         JSR  $8021",
                           "         JSR  $8039", "         PULA", "         STAA $7000", "         LDX  #1",
                           "         PSHX", "         PSHX", "         JSR  $802D", "WAITKEY  JSR  $8039",
                           "         PULA", "         TSTA", "         BEQ  WAITKEY", "         JSR  $8033",
                           "         PULA", "         STAA $7001", "         JSR  $8039", "         PULA",
                           "         STAA $7002", "         LDAA #'!'", "         PSHA", "         JSR  $8021",
                           "         LDAA #1", "         STAA $7003", "IDLE     BRA  IDLE",
                           "         ORG  $A100", "         LDAA #'A'", "         PSHA", "         JSR  $8021",
                           "         LDAA #'B'", "         PSHA", "         JSR  $8021", "         RTS",
                           "         END"}));
  }

  void RunFor(double seconds) {
    vboard::RunBoard(*board, board->cycles + uint64_t(seconds * board->eHz), false);
  }
  std::string Received() { return std::string(board->hostReceived.begin(), board->hostReceived.end()); }
};

TEST_F(OnItsOwnTest, AfterANormalResetTheTerminalIsThePlainSci) {
  Send({0x05});  // the PC leaves; then a reset in normal mode starts the program
  RunFor(0.01);
  board->ext[0xFFFE] = 0xA0;
  board->ext[0xFFFF] = 0x00;
  for (uint16_t a = 0x7000; a < 0x7004; ++a) board->ext[a] = 0xEE;
  vboard::ResetBoard(*board, false);
  board->hostReceived.clear();

  RunFor(0.1);
  EXPECT_EQ(Received(), "Hi\b \b") << "no echo is awaited and nothing of GOTOXY goes out";
  EXPECT_EQ(board->ext[0x7000], 0) << "no key yet";
  EXPECT_EQ(board->ext[0x7003], 0xEE) << "the program waits for its key";

  vboard::HostSend(*board, 'k');
  RunFor(0.1);
  EXPECT_EQ(board->ext[0x7001], 'k');
  EXPECT_EQ(board->ext[0x7002], 0) << "the key was taken";
  EXPECT_EQ(board->ext[0x7003], 1);
  EXPECT_EQ(Received(), "Hi\b \b!");
}

TEST_F(OnItsOwnTest, AHostThatFallsSilentDoesNotHangTheProgram) {
  StartAt(0xA100);
  EXPECT_EQ(Recv(), 'A');  // no echo: the PC is gone
  EXPECT_EQ(Recv(), 'B') << "the second character waits for no echo";
  EXPECT_EQ(Recv(), 0) << "the program's end";
}

}  // namespace
}  // namespace tuko::test
