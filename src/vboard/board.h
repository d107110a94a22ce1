// The virtual TUKO board: an MC68HC11 with its internal RAM, register block, EEPROM and
// bootstrap mode, the board's external memory, and the serial line to the PC.
// Time is the E-clock (crystal / 4); everything runs in emulated time, and the PC's
// end of the line (Host...) is driven by whoever owns the board.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "vboard/wire.h"

namespace tuko::vboard {

// Condition code bits.
enum : uint8_t {
  FlagC = 0x01, FlagV = 0x02, FlagZ = 0x04, FlagN = 0x08,
  FlagI = 0x10, FlagH = 0x20, FlagX = 0x40, FlagS = 0x80,
};

struct Cpu {
  uint8_t a = 0, b = 0;
  uint16_t x = 0, y = 0, sp = 0, pc = 0;
  uint8_t ccr = FlagS | FlagX | FlagI;
  bool waiting = false;  // WAI: registers stacked, waiting for an interrupt
  bool stopped = false;  // STOP: clocks halted
};

// What sits on the board's external bus.
enum class Chip : uint8_t { None, Ram, Eeprom28C256 };

// One row of the board's memory map: an address range of the external bus.
struct MapRow {
  uint16_t first, last;
  Chip chip;
};

// The TUKO board: a 62256 RAM below $8000 and the program memory above, which is RAM for
// MEMORY = RAM or a 28C256 for EEPR256/EEPR256S. Another board is another table.
constexpr MapRow RamBoardMap[] = {
    {0x0000, 0x7FFF, Chip::Ram},
    {0x8000, 0xFFFF, Chip::Ram},
};
constexpr MapRow EepromBoardMap[] = {
    {0x0000, 0x7FFF, Chip::Ram},
    {0x8000, 0xFFFF, Chip::Eeprom28C256},
};

// Addresses fixed by the chip.
constexpr uint16_t InternalEepromStart = 0xB600, InternalEepromSize = 512;
constexpr uint16_t BootRomStart = 0xBF40;
constexpr int RegisterCount = 64;

struct BoardSetup {
  int64_t crystalHz = 8000000;
  std::string memoryKind = "RAM";  // "RAM", "EEPR256" or "EEPR256S"
};

// Interrupt sources that the I bit masks, in the chip's fixed priority, highest first.
enum IntSource : uint8_t {
  IntIrq, IntRti, IntTic1, IntTic2, IntTic3, IntToc1, IntToc2, IntToc3, IntToc4, IntToc5,
  IntTof, IntPaov, IntPai, IntSpi, IntSci, IntSourceCount,
};

struct Sci {
  uint8_t baud = 0, sccr1 = 0, sccr2 = 0;
  uint8_t scsr = 0xC0;           // TDRE TC RDRF IDLE OR NF FE -
  uint8_t rdr = 0, tdr = 0;
  bool tdrFull = false;
  uint8_t readFlags = 0;          // SCSR flags seen by a read, cleared by the next SCDR access
  double shifterFree = 0;         // the transmit shifter is busy until then
  bool shifting = false;
  UartReceiver rx;
};

struct Timer {
  uint64_t epoch = 0;            // cycle at which the counter read 0 at this prescale
  int prescale = 1;
  std::array<uint16_t, 5> toc{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  std::array<uint64_t, 5> tocNext{};
  uint64_t tofNext = 0, rtiNext = 0;
  uint8_t tmsk1 = 0, tflg1 = 0, tmsk2 = 0, tflg2 = 0, pactl = 0;
  uint8_t tctl1 = 0, tctl2 = 0, oc1m = 0, oc1d = 0, pacnt = 0;
  std::array<uint16_t, 3> tic{};
  uint8_t tcntLatch = 0;         // low byte held by a read of the high byte
};

// The 28C256: bytes written within the load window form a page that is written in one
// cycle, during which reads give the data polling answer. With software data protection
// on, only a page load that follows the unlock command ($AA to $5555, $55 to $2AAA, $A0
// to $5555, chip addresses) is written, and that command turns protection on; the
// six-byte command ending in $80 ... $20 turns it off. Commands are taken only while no
// page is being loaded.
struct Eeprom28C256 {
  uint16_t page = 0;
  std::array<int16_t, 64> load{};  // -1: byte not loaded
  bool loading = false, writing = false;
  uint64_t loadEnd = 0, writeEnd = 0;
  uint8_t lastByte = 0;
  bool toggle = false;
  bool protectedOn = false;  // software data protection (kept over power off)
  bool unlocked = false;     // the next page load may be written
  int command = 0;           // bytes of a command sequence seen so far
};

// The internal EEPROM and CONFIG cell, programmed through PPROG.
struct InternalEeprom {
  std::array<uint8_t, InternalEepromSize> cells;
  uint8_t configCell = 0x0D;   // NOSEC NOCOP EEON
  uint8_t pprog = 0;
  bool latched = false;
  uint16_t address = 0;
  uint8_t data = 0;
  uint64_t pumpOn = 0;          // when EPGM went high
};

// The board's native bootstrap program, run instead of code at $BF40.
struct BootLoader {
  bool active = false;
  bool started = false;
  bool synced = false;  // the $FF sync byte has come
  int count = 0;
  int echoPending = -1;
};

struct Board {
  Cpu cpu;
  uint64_t cycles = 0;
  uint64_t resetCycle = 0;
  uint64_t nextEvent = 0;  // the run loop services the peripherals at this cycle
  double eHz = 2000000;

  const MapRow* map = RamBoardMap;
  int mapRows = 2;
  std::array<Chip, 256> chipOfPage{};
  std::array<const uint8_t*, 256> readPage{};  // null: the slow path decides
  std::array<uint8_t*, 256> writePage{};

  std::array<uint8_t, 256> iram{};
  std::array<uint8_t, 65536> ext{};
  std::array<uint8_t, 192> bootRom{};
  std::array<uint8_t, RegisterCount> reg{};  // plain registers without side effects

  bool special = true;    // SMOD: bootstrap or test mode
  bool expanded = false;  // MDA: external bus on
  bool bootRomOn = true;  // RBOOT
  uint8_t hprio = 0xC5, init = 0x01, option = 0x10, config = 0x0D;
  uint16_t ramBase = 0, regBase = 0x1000;

  Sci sci;
  Timer timer;
  Eeprom28C256 eep;
  InternalEeprom ieep;
  BootLoader boot;

  uint8_t portAIn = 0, portCIn = 0, portDIn = 0, portEIn = 0, portAOut = 0;
  std::vector<uint8_t>* portBTrace = nullptr;  // when set, each new value written to port B
  std::array<uint8_t, 8> analog{};
  uint64_t adcDone = 0, spiDone = 0;
  bool spiBusy = false;

  bool irqLine = false, xirqLine = false;
  uint16_t requests = 0;  // one bit per IntSource that asks now
  bool intPending = false;

  // The PC's end of the line.
  Wire toBoard, toHost;
  UartReceiver hostRx;
  double hostBitTime = 208;
  std::deque<uint8_t> hostReceived;
};

// A board fresh from power-on: memory cleared, internal EEPROM erased.
void InitBoard(Board& b, const BoardSetup& setup);
// A reset: memory kept, registers to their reset values; bootstrap or normal expanded
// mode (then started through the reset vector at $FFFE).
void ResetBoard(Board& b, bool bootstrap);
// Runs until `untilCycle`, or until the PC has a byte when stopOnHostByte.
void RunBoard(Board& b, uint64_t untilCycle, bool stopOnHostByte);

// The PC's side of the line.
void HostSetRate(Board& b, double bitsPerSecond);
void HostSend(Board& b, uint8_t byte);
double HostSendDone(const Board& b);  // when the last byte sent has left, in cycles

// External pins.
void SetIrqLine(Board& b, bool low);
void SetXirqLine(Board& b, bool low);

// Memory as the CPU sees it.
uint8_t ReadSlow(Board& b, uint16_t address);
void WriteSlow(Board& b, uint16_t address, uint8_t value);
inline uint8_t Read(Board& b, uint16_t address) {
  const uint8_t* p = b.readPage[address >> 8];
  return p ? p[address & 0xFF] : ReadSlow(b, address);
}
inline void Write(Board& b, uint16_t address, uint8_t value) {
  uint8_t* p = b.writePage[address >> 8];
  if (p) p[address & 0xFF] = value;
  else WriteSlow(b, address, value);
}
inline uint16_t Read16(Board& b, uint16_t address) {
  return uint16_t(Read(b, address) << 8 | Read(b, uint16_t(address + 1)));
}
inline void Write16(Board& b, uint16_t address, uint16_t value) {
  Write(b, address, uint8_t(value >> 8));
  Write(b, uint16_t(address + 1), uint8_t(value));
}
// Puts bytes straight into a chip (tests, loading an image), bypassing write timing.
void Poke(Board& b, uint16_t address, uint8_t value);

// Internals shared by the board's files.
void MapPages(Board& b);
void UpdateRequests(Board& b);
void ServiceEvents(Board& b);
uint64_t MicrosToCycles(const Board& b, double micros);
uint8_t ReadRegister(Board& b, int offset);
void WriteRegister(Board& b, int offset, uint8_t value);
void ResetRegisters(Board& b);
void WriteInternalEeprom(Board& b, uint16_t address, uint8_t value);
double SciBitTime(const Board& b);
void SciSetBaud(Board& b, uint8_t value);
void SciWriteControl2(Board& b, uint8_t value);
uint8_t SciReadData(Board& b);
void SciWriteData(Board& b, uint8_t value);
void SciService(Board& b);
double SciNextEvent(const Board& b);
uint16_t SciRequests(const Board& b);
void TimerReset(Board& b);
void TimerService(Board& b);
uint64_t TimerNextEvent(const Board& b);
uint16_t TimerCount(const Board& b);
uint8_t TimerReadRegister(Board& b, int offset);
void TimerWriteRegister(Board& b, int offset, uint8_t value);
uint16_t TimerRequests(const Board& b);

// The CPU (cpu.cpp).
// One instruction, or one interrupt entry; for tests and single-stepping.
void StepOne(Board& b);
void ExecuteUntil(Board& b, uint64_t limit);
bool TakeInterrupt(Board& b);
void EnterVector(Board& b, uint8_t vectorLow, bool stack);
uint16_t VectorAddress(const Board& b, uint8_t vectorLow);

// The native bootstrap program (bootloader.cpp).
void BootLoaderRun(Board& b, uint64_t limit);

}  // namespace tuko::vboard
