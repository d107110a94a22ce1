// The board behind the SerialLine interface, as TUKO's board link uses it.
#include <gtest/gtest.h>

#include <vector>

#include "test_board.h"
#include "vboard/board_line.h"

namespace tuko::vboard {
namespace {

// An SCI echo program: 9600 baud, wait for a byte, send it back, forever.
const std::vector<uint8_t> EchoProgram = {
    0xCE, 0x10, 0x00,        // LDX #$1000
    0x86, 0x30,              // LDAA #$30
    0xA7, 0x2B,              // STAA $2B,X   BAUD
    0x86, 0x0C,              // LDAA #$0C
    0xA7, 0x2D,              // STAA $2D,X   SCCR2: TE RE
    0x1F, 0x2E, 0x20, 0xFC,  // BRCLR $2E,X $20 *   RDRF
    0xA6, 0x2F,              // LDAA $2F,X
    0x1F, 0x2E, 0x80, 0xFC,  // BRCLR $2E,X $80 *   TDRE
    0xA7, 0x2F,              // STAA $2F,X
    0x20, 0xF2,              // BRA $A00B
};

std::unique_ptr<Board> EchoBoard() {
  auto b = MakeTestBoard();
  uint16_t at = TestCode;
  for (uint8_t v : EchoProgram) Poke(*b, at++, v);
  return b;
}

TEST(BoardLine, EchoAtTheProgrammedRate) {
  auto b = EchoBoard();
  auto line = MakeBoardLine(*b, false);
  std::string error;
  ASSERT_TRUE(line->SetRate(9600, 8000000, error));
  EXPECT_EQ(line->Receive(1), SerialTimeout);  // the program sets up its SCI first
  for (int c : {'T', 'U', 'K', 'O'}) {
    ASSERT_TRUE(line->Send(uint8_t(c)));
    EXPECT_EQ(line->Receive(100), c);
  }
  EXPECT_FALSE(line->ByteReady());
}

TEST(BoardLine, ARateMismatchGarbles) {
  auto b = EchoBoard();
  auto line = MakeBoardLine(*b, false);
  std::string error;
  ASSERT_TRUE(line->SetRate(1200, 8000000, error));
  line->Receive(1);
  line->Send('A');
  line->Drain();
  std::vector<int> got;
  for (int r; (r = line->Receive(50)) >= 0;) got.push_back(r);
  // Bytes do come back, but none is the one sent.
  EXPECT_FALSE(got.empty());
  for (int r : got) EXPECT_NE(r, 'A');
}

TEST(BoardLine, TheCrystalScalesBothEnds) {
  // A 4 MHz board runs its SCI at half speed; TUKO's rate, scaled the same, matches.
  auto b = std::make_unique<Board>();
  InitBoard(*b, BoardSetup{4000000, "RAM"});
  b->ext[0xFFFE] = 0xA0, b->ext[0xFFFF] = 0x00;
  ResetBoard(*b, false);
  uint16_t at = TestCode;
  for (uint8_t v : EchoProgram) Poke(*b, at++, v);
  auto line = MakeBoardLine(*b, false);
  std::string error;
  ASSERT_TRUE(line->SetRate(9600, 4000000, error));
  line->Receive(1);
  line->Send(0x5A);
  EXPECT_EQ(line->Receive(100), 0x5A);
}

TEST(BoardLine, DrainWaitsForTheLastByteInEmulatedTime) {
  auto b = EchoBoard();
  auto line = MakeBoardLine(*b, false);
  std::string error;
  line->SetRate(9600, 8000000, error);
  for (int i = 0; i < 10; i++) line->Send(uint8_t(i));
  ASSERT_TRUE(line->Drain());
  // Ten characters at 9600 baud: 10.4 ms, 20 833 E cycles.
  EXPECT_GE(b->cycles, 20833u);
  line->DiscardInput();
  EXPECT_FALSE(line->ByteReady());
}

TEST(BoardLine, ASilentBoardTimesOutInEmulatedTime) {
  auto b = MakeTestBoard();
  Load(*b, TestCode, {0x20, 0xFE});
  auto line = MakeBoardLine(*b, false);
  uint64_t before = b->cycles;
  EXPECT_EQ(line->Receive(5000), SerialTimeout);
  EXPECT_GE(b->cycles - before, uint64_t(5 * 2000000));
}

// The boot procedure's bytes over the line: $FF, the block one byte ahead of its echo
// at 1200 baud, then the loader's $00 at 9600.
TEST(BoardLine, BootThroughPortZero) {
  auto line = OpenVirtualBoardLine(BoardSetup{});
  Board* board = VirtualBoard();
  ASSERT_NE(board, nullptr);
  std::vector<uint8_t> block(256, 0x01);
  const std::vector<uint8_t> loader = {
      0xCE, 0x10, 0x00, 0x1F, 0x2E, 0x40, 0xFC, 0x86, 0x30, 0xA7, 0x2B,
      0x1F, 0x2E, 0x20, 0xFC, 0xA6, 0x2F, 0x4F, 0xA7, 0x2F, 0x20, 0xFE,
  };
  std::copy(loader.begin(), loader.end(), block.begin());
  std::string error;
  ASSERT_TRUE(line->SetRate(1200, 8000000, error));
  EXPECT_EQ(line->Receive(200), 0x00);  // the boot ROM's break
  line->Send(0xFF);
  line->DiscardInput();
  line->Send(block[0]);
  for (int i = 0; i < 256; i++) {
    if (i < 255) line->Send(block[i + 1]);
    EXPECT_EQ(line->Receive(200), block[i]) << i;
  }
  ASSERT_TRUE(line->SetRate(9600, 8000000, error));
  line->Send(0x01);
  EXPECT_EQ(line->Receive(200), 0x00);

  // A second line is a reset of the same board: memory stays, bootstrap again.
  board->ext[0x9000] = 0x42;
  line.reset();
  auto again = OpenVirtualBoardLine(BoardSetup{});
  EXPECT_EQ(VirtualBoard(), board);
  EXPECT_EQ(board->ext[0x9000], 0x42);
  EXPECT_EQ(board->iram[0], 0xCE);
  EXPECT_EQ(board->cpu.pc, BootRomStart);
  EXPECT_EQ(again->Receive(300), 0x00);  // the restarted boot ROM's break, and then nothing
  EXPECT_EQ(again->Receive(300), SerialTimeout);
}

}  // namespace
}  // namespace tuko::vboard
