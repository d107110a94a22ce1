// An SCI echo program written in TUKO's assembly language, translated by tukoc and run
// on the board through the port-0 line.
#include <gtest/gtest.h>

#include <cstdlib>

#include "codefile/code_buffer.h"
#include "support/temp_dir.h"
#include "test_board.h"
#include "vboard/board_line.h"

namespace tuko::vboard {
namespace {

// Carries a source text from assembler to running board: it is written into a temporary directory,
// assembled there by a shell command, read back as a code image and poked into the board's memory
// byte by byte. Only then is the line opened and bytes exchanged with the program.
const char* const EchoSource =
    "        ORG $A000\r\n"
    "START   LDX #$1000\r\n"
    "        LDAA #$30          ; 9600 baud\r\n"
    "        STAA $2B,X\r\n"
    "        LDAA #$0C          ; TE RE\r\n"
    "        STAA $2D,X\r\n"
    "WAIT    BRCLR $2E,X $20 WAIT\r\n"
    "        LDAA $2F,X\r\n"
    "        INCA\r\n"
    "SEND    BRCLR $2E,X $80 SEND\r\n"
    "        STAA $2F,X\r\n"
    "        BRA WAIT\r\n"
    "        END\r\n";

TEST(AssembledProgram, EchoesEachByteIncremented) {
  test::TempDir dir;
  dir.Write("ECHO.KTF", EchoSource);
  // The cd makes the relative names resolve in the temporary directory, where ECHO.KBF is looked
  // for afterwards.
  std::string command = "cd '" + dir.Dir() + "' && '" TUKOC_PATH "' asm ECHO.KTF > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  CodeBuffer code;
  std::string error;
  ASSERT_TRUE(ReadCodeFile(code, dir.Path("ECHO.KBF"), "ECHO.KBF", error)) << error;
  EXPECT_EQ(code.LoadAddress, TestCode);
  auto b = MakeTestBoard();
  for (uint32_t i = 0; i < HeldBytes(code); i++)
    Poke(*b, uint16_t(code.LoadAddress + i), ImageByte(code, i));

  auto line = MakeBoardLine(*b, false);
  ASSERT_TRUE(line->SetRate(9600, 8000000, error));
  line->Receive(1);
  // $7F carries into bit 7 and $FE gives $FF; none of the four sums wraps.
  for (int c : {0x00, 0x41, 0x7F, 0xFE}) {
    line->Send(uint8_t(c));
    EXPECT_EQ(line->Receive(100), (c + 1) & 0xFF);
  }
}

}  // namespace
}  // namespace tuko::vboard
