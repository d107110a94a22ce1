// The fake board's programmers: what the EEPROM programmer and the CONFIG programmer do
// once the boot ROM has jumped to them instead of to the boot block.
//
// The EEPROM programmer runs at 9600 baud. It reports $99, takes the load address (high
// byte first) and then chunks, each $40 and 64 bytes, which it burns into the 28C256 at
// $8000-$FFFF page by page and answers with the 8-bit sum of the 64 bytes. Any other byte
// in place of a chunk is the start answer: $FF starts the burned program on its own, $F0
// with the PC as its host, anything else leaves the board waiting for a reset.
//
// The CONFIG programmer writes byte 1 of its block into CONFIG and sends nothing.
#include "fakeboard/fakeboard.h"

namespace tuko::fake {

namespace {

constexpr uint8_t ProgrammerReady = 0x99;
constexpr uint8_t ChunkCommand = 0x40;
constexpr int ChunkSize = 64;
constexpr int PageSize = 64;                 // the 28C256's page
constexpr uint8_t StartAlone = 0xFF, StartHosted = 0xF0;
// The programmer reports only after the PC has had time to switch to 9600 baud.
constexpr int64_t ProgrammerSetupUs = 300000;
constexpr int64_t PageWriteUs = 10000;       // the 28C256 writes a page in 10 ms

void BurnChunk(FakeBoard& board, int64_t nowUs) {
  int index = int(board.chunks.size());
  board.chunks.push_back(board.burnAddress);
  uint8_t sum = 0;
  int pages = 0;
  for (int i = 0; i < ChunkSize; ++i) {
    uint8_t byte = board.command[size_t(1 + i)];
    uint16_t at = board.burnAddress++;
    sum = uint8_t(sum + byte);
    if (i == 0 || at % PageSize == 0) ++pages;
    if (at >= EepromStart) board.eeprom[at - EepromStart] = byte;
    else ++board.strayWrites;
  }
  board.pageWrites += pages;
  const FakeFaults& f = board.faults;
  if (f.noSumAt >= 0 && index >= f.noSumAt) return;
  if (index == f.wrongSumAt) sum = uint8_t(sum + 1);
  Send(board, sum, nowUs + (board.pace ? pages * PageWriteUs : 0));
}

}  // namespace

void StartProgrammer(FakeBoard& board, int64_t nowUs) {
  board.command.clear();
  if (board.blockRole == BlockRole::ConfigProgrammer) {
    board.configRegister = board.bootBlock[1];
    board.phase = Phase::Halted;
    return;
  }
  board.phase = Phase::Programmer;
  board.loadAddressBytes = 0;
  for (uint8_t byte : board.faults.strayBeforeReady) Send(board, byte, nowUs + ProgrammerSetupUs);
  if (!board.faults.noProgrammerReady) Send(board, ProgrammerReady, nowUs + ProgrammerSetupUs);
}

void ProgrammerByte(FakeBoard& board, uint8_t byte, int64_t nowUs) {
  if (board.loadAddressBytes < 2) {
    board.burnAddress = uint16_t(board.burnAddress << 8 | byte);
    ++board.loadAddressBytes;
    return;
  }
  if (!board.command.empty()) {
    board.command.push_back(byte);
    if (int(board.command.size()) == 1 + ChunkSize) {
      BurnChunk(board, nowUs);
      board.command.clear();
    }
    return;
  }
  if (byte == ChunkCommand) {
    board.command.push_back(byte);
    return;
  }
  board.startAnswer = byte;
  board.phase = byte == StartAlone || byte == StartHosted ? Phase::Program : Phase::Halted;
}

}  // namespace tuko::fake
