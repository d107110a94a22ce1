// Boot6811 and SYS6811 on the virtual board: the start the PC waits for, the menu's X,
// the monitor's commands, the host services and the stops of a program.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "target_fixture.h"

namespace tuko::test {
namespace {

std::string ExampleSource(const std::string& name) {
  std::ifstream in(std::string(TUKO_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lines of a source, CR LF ended.
std::string Source(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* l : lines) text += std::string(l) + "\r\n";
  return text;
}

using SystemTest = TargetTest;

TEST_F(SystemTest, BootsIntoTheMonitor) {
  Start();
  Boot();
  EXPECT_EQ(board->boot.count, 256) << "the whole boot block went through the bootstrap";
  // The loader left the bus on and the system runs from the RAM it was loaded into.
  EXPECT_TRUE(board->expanded);
  EXPECT_GE(board->cpu.pc, 0x8000);
}

TEST_F(SystemTest, XStartsAProgramStandalone) {
  Start();
  Assemble("MARK.KTF", Source({"         ORG $A000", "START    LDAA #$A5", "         STAA $7010",
                               "         BRA *", "         END"}));
  keys.Answer("S ");  // S(tandalone, then any key for "Taste ..."
  RunMenuKey(session, 'X');
  EXPECT_EQ(session.messages.Get(3), "Programm gestartet...");
  EXPECT_TRUE(keys.ScriptDone());
  vboard::RunBoard(*board, board->cycles + 100000, false);
  EXPECT_EQ(vboard::Read(*board, 0x7010), 0xA5);
  EXPECT_EQ(board->cpu.pc, 0xA005) << "the program's own loop";
}

TEST_F(SystemTest, XWithTheHostShowsTheTextAndTheBoardIsFoundRunningAfterwards) {
  Start();
  Assemble("HALLO.KTF", ExampleSource("HALLO.KTF"));
  HostLog log;
  bool ended = false;
  keys.Answer("H");
  RunInRam(screen, session.files, session.config, session.messages,
           [&](Screen&, BoardPort& p) {
             std::swap(port, p);
             ended = Serve(log) == 0;
             std::swap(port, p);
             return ended;
           });
  EXPECT_TRUE(ended);
  EXPECT_EQ(log.text, "Hallo, TUKO!\r\n");

  // The PC sent $05 after the end: the system waits to be found again. The next board
  // action finds it without a reset and without a boot block.
  resetOnOpen = false;
  uint64_t lastReset = board->resetCycle;
  int bootBytes = board->boot.count;
  Boot();
  EXPECT_EQ(board->resetCycle, lastReset);
  EXPECT_EQ(board->boot.count, bootBytes);
  EXPECT_EQ(ReadMemory(0xA000, 1)[0], 0xCE) << "the program is still there (LDX #)";
}

TEST_F(SystemTest, MonitorWritesReadsMovesAndComparesMemory) {
  Start();
  Boot();
  Send({0x00});
  SendWord(0x6000);
  Send({0x01, 4, 0x01, 0x02, 0x03, 0x04});
  EXPECT_EQ(ReadMemory(0x6000, 4), (std::vector<int>{1, 2, 3, 4}));
  // Reads and writes advance the address.
  Send({0x02, 2});
  EXPECT_EQ(Recv(), 0xFF);
  EXPECT_EQ(Recv(), 0xFF);

  // M: $6000-$6003 to $6002, overlapping upwards; reported as a program's end.
  Range(0x07, 0x6000, 0x6003, 0x6002);
  EXPECT_EQ(Recv(), 0);
  EXPECT_EQ(ReadMemory(0x6000, 6), (std::vector<int>{1, 2, 1, 2, 3, 4}));
  // And downwards: $6002-$6005 to $6001.
  Range(0x07, 0x6002, 0x6005, 0x6001);
  EXPECT_EQ(Recv(), 0);
  EXPECT_EQ(ReadMemory(0x6000, 6), (std::vector<int>{1, 1, 2, 3, 4, 4}));

  // V: $6000-$6002 against $6003: every pair differs; the second is refused.
  Range(0x08, 0x6000, 0x6002, 0x6003);
  EXPECT_EQ(Recv(), 1);
  Send({0x01});
  EXPECT_EQ(RecvWord(), 0x6000);
  EXPECT_EQ(Recv(), 1);
  EXPECT_EQ(RecvWord(), 0x6003);
  EXPECT_EQ(Recv(), 3);
  EXPECT_EQ(Recv(), 1);
  Send({0x00});
  EXPECT_EQ(Recv(), 0) << "the compare ends at the PC's $00";
  // Equal ranges: nothing but the end.
  Range(0x08, 0x6004, 0x6004, 0x6005);
  EXPECT_EQ(Recv(), 0);
}

TEST_F(SystemTest, AProgramStartsWithTheRegistersSetAndReturnsToTheMonitor) {
  Start();
  AssembleAndLoad("REGS.KTF", Source({"         ORG $A000", "START    STD $7000", "         STX $7002",
                                      "         STY $7004", "         RTS", "         END"}));
  Send({0x03});
  SendWord(0x1234);  // D
  SendWord(0x5678);  // X
  SendWord(0x9ABC);  // Y
  SendWord(0x7E00);  // S, not used by a fresh start
  Send({0xD1});      // CCR
  Registers r = ReadRegisters();
  EXPECT_EQ(r.d, 0x1234);
  EXPECT_EQ(r.x, 0x5678);
  EXPECT_EQ(r.y, 0x9ABC);
  EXPECT_EQ(r.s, 0x7E00);
  EXPECT_EQ(r.ccr, 0xD1);
  StartAt(0xA000);
  HostLog log;
  EXPECT_EQ(Serve(log), 0);
  EXPECT_EQ(ReadMemory(0x7000, 6), (std::vector<int>{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}));
}

TEST_F(SystemTest, ABreakpointStopsTheProgramAndKContinuesAfterIt) {
  Start();
  AssembleAndLoad("BKPT.KTF", Source({"         ORG $A000", "START    LDAA #$11", "         BKPT #5",
                                      "         LDAB #$22", "         STD $7000", "         RTS",
                                      "         END"}));
  StartAt(0xA000);
  HostLog log;
  ASSERT_EQ(Serve(log), 6);
  EXPECT_EQ(Recv(), 5) << "the breakpoint's number";
  Registers r = ReadRegisters();
  EXPECT_EQ(r.pc, 0xA002) << "at the BKPT";
  EXPECT_EQ(r.d >> 8, 0x11);
  EXPECT_EQ(r.s, 0x7EFD) << "the program's stack, its return to the system on it";
  // K: continue after the two bytes of the BKPT.
  Send({0x00});
  SendWord(0xA004);
  Send({0x09});
  EXPECT_EQ(Serve(log), 0);
  EXPECT_EQ(ReadMemory(0x7000, 2), (std::vector<int>{0x11, 0x22}));
}

TEST_F(SystemTest, TronTracesEachInstructionUntilTroff) {
  Start();
  AssembleAndLoad("TRACE.KTF", Source({"         ORG $A000", "START    TRON", "         NOP",
                                       "         LDAA #1", "         INCA", "         TROFF",
                                       "         STAA $7000", "         RTS", "         END"}));
  StartAt(0xA000);
  HostLog log;
  // One report after each instruction: the PC then stands at the next one.
  for (int pc : {0xA002, 0xA004, 0xA005}) {
    ASSERT_EQ(Serve(log), 3) << std::hex << pc;
    EXPECT_EQ(ReadRegisters().pc, pc);
    EXPECT_EQ(ReadMemory(uint16_t(pc), 1).size(), 1u);  // the disassembler's read
    Send({0xFF});
  }
  EXPECT_EQ(Serve(log), 0) << "TROFF ends the trace; the program runs to its end";
  EXPECT_EQ(ReadMemory(0x7000, 1)[0], 2);
}

TEST_F(SystemTest, TheTraceAnswersRunOnOrStop) {
  Start();
  AssembleAndLoad("TRACE2.KTF", Source({"         ORG $A000", "START    TRON", "         NOP",
                                        "         NOP", "         INC $7000", "         RTS",
                                        "         END"}));
  Send({0x00});
  SendWord(0x7000);
  Send({0x01, 1, 0});
  HostLog log;
  // Escape at the PC ($FE): the program runs on untraced.
  StartAt(0xA000);
  ASSERT_EQ(Serve(log), 3);
  Send({0xFE});
  EXPECT_EQ(Serve(log), 0);
  EXPECT_EQ(ReadMemory(0x7000, 1)[0], 1);
  // Ctrl-X ($FD): the program stops, one byte follows, and the monitor takes commands.
  StartAt(0xA000);
  ASSERT_EQ(Serve(log), 3);
  Send({0xFD});
  EXPECT_EQ(Recv(), 0);
  EXPECT_EQ(ReadMemory(0x7000, 1)[0], 1) << "the INC did not run";
}

TEST_F(SystemTest, AnIllegalOpcodeIsReportedWithTheOpcodeAfterTheRegisters) {
  Start();
  AssembleAndLoad("ILL.KTF", Source({"         ORG $A000", "START    NOP", "         FCB $41",
                                     "         END"}));
  StartAt(0xA000);
  HostLog log;
  ASSERT_EQ(Serve(log), 4);
  EXPECT_EQ(ReadRegisters().pc, 0xA001);
  EXPECT_EQ(Recv(), 0x41);
  // Only once: the next register read is the plain answer.
  ReadRegisters();
  EXPECT_EQ(SerialReceiveWithin(port, 50), -1);
}

TEST_F(SystemTest, AnInterruptWithoutHandlerIsReportedByItsNumber) {
  Start();
  AssembleAndLoad("SWI.KTF", Source({"         ORG $A000", "START    SWI", "         END"}));
  StartAt(0xA000);
  HostLog log;
  ASSERT_EQ(Serve(log), 5);
  EXPECT_EQ(Recv(), 13) << "SWI";
  EXPECT_EQ(Recv(), 0);
  EXPECT_EQ(ReadRegisters().pc, 0xA001) << "after the SWI";
}

TEST_F(SystemTest, TerminalEntriesWorkThroughTheHost) {
  Start();
  AssembleAndLoad("TERM.KTF",
                  Source({"         ORG $A000",
                          "START    LDD #$FF85           -123",
                          "         PSHB", "         PSHA", "         LDD #6", "         PSHB",
                          "         PSHA", "         JSR $8024        WRITEINT",
                          "         LDAA #'B'", "         PSHA", "         LDAA #'A'", "         PSHA",
                          "         LDAA #2", "         PSHA", "         LDD #4", "         PSHB",
                          "         PSHA", "         JSR $802A        WRITESTR",
                          "         LDD #5", "         PSHB", "         PSHA", "         LDD #10",
                          "         PSHB", "         PSHA", "         JSR $802D        GOTOXY",
                          "         LDAA #'!'", "         PSHA", "         JSR $8021        WRITECHR",
                          "         JSR $801E        WRITELN",
                          "         JSR $8039        KEYPRESSED", "         PULA",
                          "         STAA $7000", "         JSR $8033        READCHR", "         PULA",
                          "         STAA $7001", "         JSR $8036        READSTR", "         PULA",
                          "         STAA $7002", "         PULA", "         STAA $7003", "         PULA",
                          "         STAA $7004", "         TSX", "         STX $7005",
                          "         JSR $8039        KEYPRESSED", "         PULA",
                          "         STAA $7007", "         RTS", "         END"}));
  StartAt(0xA000);
  HostLog log;
  log.keys = "Qx\by\x01z\r";  // a backspace, a control key that is ignored
  ASSERT_EQ(Serve(log), 0);
  EXPECT_EQ(log.text, std::string("  -123  AB@10,5;!\r\nx\byz\r\n"));
  // KEYPRESSED, READCHR, READSTR's "yz", the stack balanced, KEYPRESSED with no key.
  EXPECT_EQ(ReadMemory(0x7000, 8),
            (std::vector<int>{1, 'Q', 2, 'y', 'z', 0x7E, 0xFE, 0}));
}

}  // namespace
}  // namespace tuko::test
