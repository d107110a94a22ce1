// The disassembler: one 68HC11 instruction of the four opcode pages (and TUKO's own
// codes =bkpt, =tron, =troff) as assembly text in fixed columns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tuko {

// Where the instruction bytes come from: the board through the monitor's read command,
// or a code file's image in memory. Gives the next byte, or -1 when the source has no
// more (the image has ended, the board does not answer).
using ByteSource = std::function<int()>;

struct DisassemblyLine {
  std::string AddressText;   // 4 hexadecimal digits
  std::string ByteText;      // " 86 41": a blank and 2 digits for each byte read
  std::string Mnemonic;
  std::string Operand;
  std::string CharText;      // each byte read as a character, "." outside 32..128
  char IndexRegister = 'X';
  bool CutOff = false;       // the source ended inside the instruction
};

// Decodes the instruction at `address`, reading its bytes from `source`; on return the
// address points at the next instruction. An instruction cut off by the end of the
// source keeps the bytes read and gets the operand "(abgeschnitten)".
void DisassembleLine(DisassemblyLine& line, uint16_t& address, const ByteSource& source);

// The printed form, without the line end: address, ":", bytes padded to 12, three
// blanks, mnemonic padded to 8, operand padded to 20, three blanks, characters padded
// to 5. Longer texts are not cut.
std::string FormatDisassemblyLine(const DisassemblyLine& line);

// A source over bytes in memory: reads image[position] and advances the position; it
// ends at `size`.
ByteSource MemoryByteSource(const uint8_t* image, uint32_t size, uint32_t& position);

}  // namespace tuko
