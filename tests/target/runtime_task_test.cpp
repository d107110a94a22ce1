// The run-time's timing and task entries: DELAY, READTIMER, SETCLOCK, READCLOCK, SLEEP,
// tasks with their signals, and the tick's routine. The timing tests step the virtual
// board instruction by instruction and count its E clock, so they do not depend on the
// host's speed; the task programs run through the compilers and the PC as host.
#include <gtest/gtest.h>

#include <sstream>

#include "assembler/asm_helper.h"
#include "runtime_fixture.h"

namespace tuko::test {
namespace {

constexpr int kMs = 2000;  // E cycles in a millisecond at 8 MHz
constexpr uint16_t kStop = 0xA100, kMeasure = 0xA080;
constexpr uint16_t kClock = 0x6280, kMsCount = 0x6285;  // the run-time's variables

std::string Jsr(int entry) {
  char line[40];
  snprintf(line, sizeof line, "         JSR  $%04X", Entry(entry));
  return line;
}

std::string Push(int value) {
  return "         LDX  #" + std::to_string(value & 0xFFFF) + "\r\n         PSHX";
}

// The board alone with the system in its memory and a test program at $A000, started
// through entry 1 as a burned program is. Each program ends by jumping to FIN ($A100);
// an entry called at MEAS ($A080) is the measured call.
class TaskBoardTest : public ::testing::Test {
 protected:
  void Launch(const std::vector<std::string>& lines, const std::string& measured = "") {
    vboard::InitBoard(board, vboard::BoardSetup{8000000, "RAM"});
    vboard::ResetBoard(board, true);  // bootstrap mode: the interrupts lead to the jump slots
    vboard::Write(board, 0x103C, uint8_t(vboard::Read(board, 0x103C) | 0x20));  // the bus on
    CodeBuffer sys;
    std::string error;
    ASSERT_TRUE(ReadCodeFile(sys, std::string(TUKO_TARGET_DIR) + "/SYS6811.KBF", "SYS6811.KBF", error));
    for (uint32_t i = 0; i < HeldBytes(sys); ++i)
      vboard::Poke(board, uint16_t(sys.LoadAddress + i), ImageByte(sys, i));
    std::string source = "         ORG  $A000\r\n";
    for (const std::string& l : lines) source += l + "\r\n";
    source += "         JMP  FIN\r\n         ORG  $A080\r\n";
    if (!measured.empty()) source += "MEAS" + measured.substr(4) + "\r\n         JMP  FIN\r\n";
    source += "         ORG  $A100\r\nFIN      BRA  FIN\r\n         END\r\n";
    Assembled a = Assemble(source);
    ASSERT_TRUE(a.ok) << a.lines.Get(6) << "\n" << source;
    std::istringstream hex(a.bytes);
    unsigned byte;
    for (uint16_t at = a.load; hex >> std::hex >> byte; ++at) vboard::Poke(board, at, uint8_t(byte));
    board.cpu.pc = Entry(1);
    board.cpu.x = 0xA000;
  }

  // Steps until the PC stands at `pc`; the E clock then (0 after `within` cycles).
  uint64_t RunTo(uint16_t pc, uint64_t within = 40'000'000) {
    uint64_t end = board.cycles + within;
    while (board.cycles < end) {
      vboard::StepOne(board);
      if (board.cpu.pc == pc) return board.cycles;
    }
    ADD_FAILURE() << "the PC never reached $" << std::hex << pc << " pc=" << board.cpu.pc << " sp=" << board.cpu.sp
                  << " cyc=" << std::dec << board.cycles << std::hex << " cur=" << Word(0x6287) << " slice=" << int(vboard::Read(board, 0x6289)) << " recs="
                  << [&] { std::string r; for (int i = 0; i < 45; ++i) { char b[4]; snprintf(b, 4, "%02X", vboard::Read(board, uint16_t(0x629C + i))); r += b; } return r; }();
    return 0;
  }

  // The cycles of the call at MEAS, from its JSR to the instruction after it.
  long Measured() {
    uint64_t start = RunTo(kMeasure);
    return long(RunTo(kMeasure + 3) - start);
  }

  int Word(uint16_t address) { return vboard::Read16(board, address); }

  vboard::Board board;
};

TEST_F(TaskBoardTest, DelayAndSleepLastFromTheirMillisecondsToTheTickAfter) {
  // DELAY and SLEEP (one entry) end at the tick after the n-th: n to n + 1 ms, and at
  // most 0.4 ms for that tick and the switch back; 0 or less only gives up the slice.
  for (int entry : {71, 91}) {
    for (int n : {-3, 0, 1, 5, 50, 1000}) {
      Launch({Jsr(70), "         PULX", Push(n), "         JMP  MEAS"}, Jsr(entry));  // the tick on first
      long cycles = Measured();
      EXPECT_GE(cycles, std::max(n, 0) * long(kMs)) << "entry " << entry << ", " << n << " ms";
      EXPECT_LE(cycles, (n > 0 ? long(n + 1) * kMs : 0) + 800) << "entry " << entry << ", " << n << " ms";
    }
  }
}

struct ClockCase {
  std::vector<int> set;  // hours, minutes, seconds, hundredths given to SETCLOCK
  int ms;                // milliseconds of cycles between SETCLOCK and READCLOCK
  std::vector<int> read;
};

TEST_F(TaskBoardTest, TheClockAdvancesOneMillisecondEveryTickWithItsCarries) {
  // SETCLOCK switches the tick on; the program waits for the test's word at $7030, which
  // comes `ms` milliseconds of cycles later, then reads the clock and the counter.
  const ClockCase cases[] = {
      {{0, 0, 0, 0}, 1234, {0, 0, 1, 23}},
      {{23, 59, 59, 99}, 10, {0, 0, 0, 0}},  // over midnight
      {{1, 59, 59, 50}, 509, {2, 0, 0, 0}},
      {{12, 34, 56, 78}, 0, {12, 34, 56, 78}},
      {{23, 300, 59, 99}, 15, {23, 45, 0, 0}},  // 300 is taken as its low byte, 44
  };
  for (const ClockCase& c : cases) {
    Launch({Push(0x7000), Jsr(72), "WAITTEST TST  $7030", "         BEQ  WAITTEST", Push(0x7010),
            Jsr(73), Jsr(70), "         PULX", "         STX  $7020"});
    for (int i = 0; i < 4; ++i) vboard::Write16(board, uint16_t(0x7000 + 2 * i), uint16_t(c.set[i]));
    vboard::Write(board, 0x7030, 0);
    uint64_t set = RunTo(0xA007);  // WAITTEST: SETCLOCK has returned
    vboard::RunBoard(board, set + uint64_t(c.ms) * kMs + kMs / 2, false);
    vboard::Write(board, 0x7030, 1);
    RunTo(kStop);
    std::vector<int> read;
    for (int i = 0; i < 4; ++i) read.push_back(Word(uint16_t(0x7010 + 2 * i)));
    EXPECT_EQ(read, c.read) << c.set[0] << ":" << c.set[1] << ":" << c.set[2] << "." << c.set[3];
    EXPECT_EQ(Word(0x7020), c.ms) << "READTIMER";
  }
}

TEST_F(TaskBoardTest, TheTickKeepsItsPeriodOverManyCycles) {
  // READTIMER starts the tick; N milliseconds of cycles later the counter and the clock
  // have advanced by exactly N.
  Launch({Jsr(70), "         PULX"});
  uint64_t started = RunTo(kStop);
  const uint64_t n = 2345;
  vboard::RunBoard(board, started + n * kMs + kMs / 2, false);
  EXPECT_EQ(Word(kMsCount), int(n));
  EXPECT_EQ(vboard::Read(board, kClock + 2), 2);   // seconds
  EXPECT_EQ(vboard::Read(board, kClock + 3), 34);  // hundredths
  EXPECT_EQ(vboard::Read(board, kClock + 4), 5);   // the millisecond within it
}

TEST_F(TaskBoardTest, ATaskGetsTheProcessorFromAMainProgramThatNeverGivesItUp) {
  // The task counts at $7030, the main program at $7032 until it has counted 30000
  // times; neither calls the system meanwhile, and both have the same slice. The task's
  // turn of counting (16 cycles) is quicker than the main program's (20): its share of
  // the counts is then 5/9 of all.
  Launch({"         LDD  #0", "         STD  $7030", "         STD  $7032", Push(2), Push(0), Push(0),
          Push(0), Push(0), "         LDX  #TASK", "         PSHX", Jsr(86),
          "MAIN     LDX  $7032", "         INX", "         STX  $7032", "         CPX  #30000",
          "         BNE  MAIN", "         JMP  FIN",
          "TASK     LDX  $7030", "         INX", "         STX  $7030", "         BRA  TASK"});
  RunTo(kStop);
  double share = double(Word(0x7030)) / (Word(0x7030) + 30000.0);
  EXPECT_GT(share, 0.50) << "the task's part of the counting";
  EXPECT_LT(share, 0.60) << "the task's part of the counting";
}

// Tasks and signals from Basic and Pascal, with the PC as host.
struct ProgramCase {
  const char* name;
  std::string source;
  std::string output;
};

class TaskBasicTest : public BasicRunTest {};
class TaskPascalTest : public PascalRunTest {};

TEST_F(TaskBasicTest, TasksSignalsAndTheTickRoutine) {
  const ProgramCase cases[] = {
      {"two tasks take turns by signals",
       Lines({"GOTO START", "ECHO: WAIT 1", "  PRINT CHR$(N% + 64);", "  SEND 2", "  GOTO ECHO",
              "  ENDTASK", "START: INITTASK ECHO, 1, 0, 0", "FOR I% = 1 TO 5", "  N% = I%",
              "  SEND 1", "  WAIT 2", "NEXT I%", "PRINT", "END"}),
       "ABCDE\r\n"},
      {"a tick routine counts the 101 ticks of DELAY 100",
       Lines({"GOTO START", "TICK: INC T%", "  RETURNI", "START: INITINT ADDR(TICK)", "DELAY 100",
              "INITINT 0", "PRINT CHR$(T%)", "END"}),
       "e\r\n"},
      {"SENDs are kept, and a tick routine wakes a program whose tasks all wait",
       Lines({"GOTO START", "TICK: INC T%", "  IF T% = 65 THEN SEND 3", "  EXITINT", "  RETURNI",
              "START: SEND 5", "SEND 5", "INITINT ADDR(TICK)", "WAIT 5", "WAIT 5", "PRINT \"K\";",
              "WAIT 3", "INITINT 0", "PRINT CHR$(T%)", "END"}),
       "KA\r\n"},
      {"a task that ends frees its place for the next",
       Lines({"GOTO START", "E: ENDTASK", "T: SLEEP 30000", "  ENDTASK", "START: INITTASK E, 1, 0, 0",
              "SLEEP 5", "FOR I% = 1 TO 7", "  PRINT CHR$(48 + I%);", "  INITTASK T, 1, 0, 0",
              "NEXT I%", "PRINT", "END"}),
       "1234567\r\n"},
  };
  for (const ProgramCase& c : cases) EXPECT_EQ(Run(c.source), c.output) << c.name;
}

TEST_F(TaskPascalTest, TasksWithTheirOwnVariablesAndSignals) {
  const ProgramCase cases[] = {
      {"a task adds up what the main program sends",
       Lines({"PROGRAM PONG;", "VAR N, I: INTEGER;", "TASK ECHO;", "VAR K: INTEGER;", "BEGIN",
              "  K := 0;", "  REPEAT", "    WAIT(1);", "    K := K + N;", "    WRITEINT(K, 4);",
              "    SEND(2)", "  UNTIL K > 5", "END;", "BEGIN", "  ECHO(1, 0, 0);", "  SLEEP(3);",
              "  IF AWAITED(1) THEN WRITECHR('J');", "  FOR I := 1 TO 3 DO", "  BEGIN",
              "    N := I;", "    SEND(1);", "    WAIT(2)", "  END;", "  SLEEP(3);",
              "  IF NOT AWAITED(1) THEN WRITECHR('N');", "  WRITELN", "END."}),
       "J   1   3   6N\r\n"},
      {"two tasks run at once, each with its frame",
       Lines({"PROGRAM ZWEI;", "TASK A;", "VAR I: INTEGER;", "BEGIN",
              "  FOR I := 1 TO 3 DO BEGIN WRITECHR('a'); SEND(1); WAIT(2) END;", "  SEND(7)",
              "END;", "TASK B;", "VAR I: INTEGER;", "BEGIN",
              "  FOR I := 1 TO 3 DO BEGIN WAIT(1); WRITECHR('b'); EXITTASK; SEND(2) END;",
              "  SEND(7)", "END;", "BEGIN", "  A(1, 2, 3);", "  B(1, 2, 3);", "  WAIT(7);", "  WAIT(7);",
              "  WRITELN", "END."}),
       "ababab\r\n"},
  };
  for (const ProgramCase& c : cases) EXPECT_EQ(Run(c.source), c.output) << c.name;
}

}  // namespace
}  // namespace tuko::test
