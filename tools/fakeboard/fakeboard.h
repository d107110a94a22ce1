// The fake board: a test stand-in for a TUKO board on the far end of a pseudo terminal.
// It speaks the bytes that TUKO's target-side programs speak (the 68HC11 bootstrap echo,
// the loader, the system's ready report, the monitor's memory commands) and can be told
// to fail in the ways real boards and cables do. It records every byte it received, so
// tests compare what the board got with what was meant to be sent.
//
// The protocol core (FakeBoard, board.cpp) knows nothing of ptys; it is fed bytes with
// their times and the rate the PC has set, and it queues its answers with theirs. The pty
// side (pty.cpp) runs it against a real line.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tuko::fake {

// Ways to fail. -1 means "not at all".
struct FakeFaults {
  bool silent = false;        // answers nothing at all
  int wrongEchoAt = -1;       // boot block byte k is echoed wrong
  int noiseFrom = -1;         // from boot block byte k on, noise comes back instead of echoes
  int closeAfter = -1;        // goes away once it has received this many bytes
  int resetAfter = -1;        // resets into bootstrap mode once it has received this many
                              // bytes, and sends a break as the 68HC11 does
  int echoLagBytes = 0;       // each echo trails its byte by this many byte times
  bool running = false;       // the system already runs: no boot block needed
  bool noLoaderReady = false; // the boot block never reports $00
  bool noSystemReady = false; // the system never reports $5A
  bool noiseForReady = false; // the system answers noise instead of $5A
  int wrongSumAt = -1;        // EEPROM programmer: wrong check sum at chunk k
  int noSumAt = -1;           // EEPROM programmer: no check sum from chunk k on
  bool noProgrammerReady = false;      // the EEPROM programmer never reports $99
  std::vector<uint8_t> strayBeforeReady;  // bytes the programmer sends before its $99
  int muteAfter = -1;         // the monitor falls silent once it has received more bytes than this
  std::vector<uint8_t> greeting;  // line noise waiting at the PC's end before it opens
};

enum class Phase {
  Bootstrap,   // the 68HC11's boot ROM waits for $FF
  BootBlock,   // the boot ROM takes 256 bytes, echoing each
  Loader,      // the boot block's loader takes commands at 9600 baud
  System,      // the monitor and run-time system runs
  Program,     // a program started by the monitor runs
  Programmer,  // the EEPROM programmer takes its load address and chunks
  Halted,      // the CONFIG programmer has written the cell and waits for a reset
};

// A program started by the fake board's monitor is not run as 68HC11 code: the board
// walks its bytes and takes a few codes as the requests and reports of a TUKO program
// (monitor.cpp):
//   $4B n    breakpoint n: report 6 and n, then serve the monitor until K ($09)
//   $87      trace on: report 3 before each later code, until $C7
//   $41      illegal opcode: report 4, the code after the register answer; then monitor
//   $3F      SWI without a vector: report 5, 13, two bytes of noise and 0; then monitor
//   $39      the program's end: report 0
//   $01 c    show the character c (it comes back as its echo)
//   $1E r c  place the cursor at row r, column c
//   $02      ask whether a key is pressed
//   $03      read a key and show it
// Every other byte is passed over.
struct FakeProgram {
  bool running = false;
  uint16_t pc = 0;
  bool trace = false;
  std::deque<uint8_t> requests;  // request bytes to send, each answered by one byte
  bool awaiting = false;         // the answer to the last request sent is due
  bool showAnswer = false;       // the next answer is a key to show
  bool traceWait = false;        // a trace report waits for $FF, $FE or $FD
  bool reported = false;         // the code at pc has had its trace report
  int illegalCode = -1;          // sent after the next register answer
  std::vector<uint8_t> answers;  // every byte the PC answered to a request
  // The compare command: differences still to report, and whether the PC's go-on or
  // stop is due.
  std::deque<std::vector<uint8_t>> differences;
  bool compareWait = false;
};


// What the block of the bootstrap download is, and so what runs after it.
enum class BlockRole {
  Loader,            // the boot block: its loader reports $00
  EepromProgrammer,  // reports $99, then burns chunks into the 28C256
  ConfigProgrammer,  // writes byte 1 of the block into CONFIG
};

constexpr uint16_t EepromStart = 0x8000;  // where the 28C256 sits, up to $FFFF
constexpr int EepromSize = 0x8000;

struct Answer {
  int64_t dueUs;  // when the byte has arrived at the PC's end
  uint8_t byte;
  int baud;       // the rate the board sent it at
};

struct FakeBoard {
  FakeFaults faults;
  int64_t crystalHz = 8000000;
  bool pace = true;           // bytes take their time on the line at the rate set

  Phase phase = Phase::Bootstrap;
  std::vector<uint8_t> memory = std::vector<uint8_t>(65536, 0xFF);
  std::vector<uint8_t> received;  // every byte the board got, in order
  std::vector<uint8_t> bootBlock; // the bytes of the bootstrap download
  uint16_t address = 0;           // load address of the loader, address of the monitor
  std::vector<uint8_t> command;   // the loader or monitor command being received
  int systemStarts = 0;           // the system reported ready this often
  int programStart = -1;          // where the monitor last started a program
  std::vector<uint16_t> jumps;    // every address jumped to, in order
  int quits = 0;                  // $05 commands received
  bool closed = false;            // gone away (closeAfter)
  int resets = 0;                 // resets into bootstrap mode (resetAfter)
  int64_t lastRxUs = 0;           // when the last byte had been received completely

  std::deque<Answer> out;         // answers on their way to the PC
  int64_t txFreeUs = 0;           // the board's transmitter is busy until then
  int64_t lastIdleUs = 0;         // a running system's last idle report
  uint16_t regs[5] = {0, 0, 0, 0, 0x00FF};  // PC, D, X, Y, S
  uint8_t ccr = 0xD0;
  FakeProgram program;            // the monitor's side (monitor.cpp)
  int monitorBytes = 0;           // bytes the running system has received

  // The programmers' side (programmer.cpp).
  BlockRole blockRole = BlockRole::Loader;
  std::vector<uint8_t> eeprom = std::vector<uint8_t>(EepromSize, 0xFF);  // the 28C256
  uint16_t burnAddress = 0;       // where the next chunk goes
  int loadAddressBytes = 0;       // of the two that come first
  std::vector<uint16_t> chunks;   // the address of every chunk burned, in order
  int pageWrites = 0;             // 28C256 page writes the chunks took
  int strayWrites = 0;            // chunk bytes for addresses outside the 28C256
  int startAnswer = -1;           // the byte after the last chunk
  int configRegister = -1;        // CONFIG as the CONFIG programmer wrote it
};

// The board's own rate in this phase: the boot ROM's 1200 baud, then 9600, both scaled
// by the crystal.
int BoardBaud(const FakeBoard& board);
// Microseconds a 10-bit frame takes at a rate (0 when the board does not pace).
int64_t ByteTimeUs(const FakeBoard& board, int baud);

// One byte has been received completely at time nowUs, sent by the PC at pcBaud.
void ReceiveByte(FakeBoard& board, uint8_t byte, int pcBaud, int64_t nowUs);
// Time passes without input: a running system reports now and then.
void Idle(FakeBoard& board, int pcBaud, int64_t nowUs);
// Queues an answer at the board's rate, no earlier than earliestUs (board.cpp).
void Send(FakeBoard& board, uint8_t byte, int64_t earliestUs);
// The monitor's side (monitor.cpp). MonitorByte takes a byte that answers the running
// program or a report, and is false for a byte that is part of a monitor command.
// MonitorCommand runs the commands that start, continue, move and compare.
bool MonitorByte(FakeBoard& board, uint8_t byte, int64_t nowUs);
void MonitorCommand(FakeBoard& board, int64_t nowUs);
// After the register answer: the code of an illegal-opcode report.
void AfterRegisters(FakeBoard& board, int64_t nowUs);
// The programmers (programmer.cpp): StartProgrammer when the boot ROM jumps to a block
// that is not the boot block, ProgrammerByte for each byte the EEPROM programmer gets.
void StartProgrammer(FakeBoard& board, int64_t nowUs);
void ProgrammerByte(FakeBoard& board, uint8_t byte, int64_t nowUs);
// A byte sent at one rate as a receiver set to another reads it: a slower receiver sees
// only the start bit ($FF), a faster one a long low run ($00).
uint8_t AsReceived(uint8_t byte, int sentBaud, int receiverBaud);

// A fake board on a pseudo terminal, run in a thread of its own.
class FakeBoardRunner {
 public:
  explicit FakeBoardRunner(FakeBoard board);
  ~FakeBoardRunner();
  // The device TUKO opens; empty when no pty could be made.
  const std::string& Path() const { return slavePath_; }
  // Stops the thread; afterwards Board() is safe to read.
  void Stop();
  const FakeBoard& Board() const { return board_; }
  // Bytes received so far; safe to read while the board runs.
  size_t ReceivedCount() const { return receivedCount_; }

 private:
  void Run();
  FakeBoard board_;
  int master_ = -1;
  int slave_ = -1;  // kept open to read the PC's rate and so the pty outlives TUKO's opens
  std::string slavePath_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> receivedCount_{0};
  std::thread thread_;
};

}  // namespace tuko::fake
