// TUKO's own board system on the virtual board: the target programs the build
// assembled, a board of the test's own behind port 0, the shell's session on the
// in-memory screen, and the PC's side of the line through the board link's own code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boardlink/boot.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "shell/menu.h"
#include "support/temp_dir.h"
#include "vboard/board.h"
#include "vboard/board_line.h"

namespace tuko::test {

inline uint16_t Fixed18() { return 18; }

// What the PC's host saw of a running program.
struct HostLog {
  std::string text;  // characters shown; a cursor move as "@row,column;"
  std::string keys;  // keys the program reads, in turn
};

class TargetTest : public ::testing::Test {
 protected:
  TargetTest() : screen(keys), session(screen), board(std::make_unique<vboard::Board>()) {}
  ~TargetTest() override { SetSimulatedBoard(nullptr); }

  // Port 0 leads to the test's board; the configuration takes the target programs
  // from the build. Unless `paced`, the line is not paced by the wall clock: every
  // wait of the PC runs the board in emulated time. Paced, as in TUKO, the board also
  // catches up with the PC's pauses, which only ever gives it more time.
  void Start(const std::string& memory = "RAM") {
    vboard::InitBoard(*board, vboard::BoardSetup{8000000, memory});
    SetSimulatedBoard([this] {
      if (resetOnOpen) vboard::ResetBoard(*board, true);
      return vboard::MakeBoardLine(*board, paced);
    });
    dir.Write("TUKOINFO.KTF", "COM = 0\r\nMEMORY = " + memory + "\r\nPFAD = " +
                                  std::string(TUKO_TARGET_DIR) + "/\r\n");
    session.programDir = dir.Dir();
    session.calibrate = Fixed18;
    StartUp(session);
  }

  // The menu's A on a source written as `name`; its code file becomes the chosen one.
  void Assemble(const std::string& name, const std::string& source) {
    dir.Write(name, source);
    session.files.TextName = UpperCase(dir.Path(name));
    session.files.TextPath = dir.Path(name);
    session.files.TextChosen = true;
    RunMenuKey(session, 'A');
    ASSERT_TRUE(session.files.CodeChosen) << session.messages.Get(1) << " / "
                                          << session.messages.Get(6);
  }

  // Boots through the board link and takes the monitor's first report.
  void Boot() {
    ASSERT_TRUE(BootBoard(screen, port, session.config, session.messages))
        << session.messages.Get(3) << session.messages.Get(5);
    ASSERT_EQ(Recv(), 0) << "the monitor's first report";
  }

  // Loads the chosen code file through the monitor, without starting it.
  void Load() {
    CodeBuffer code;
    std::string error;
    ASSERT_TRUE(ReadCodeFile(code, session.files.CodePath, session.files.CodeName, error));
    ASSERT_TRUE(SendCodeBuffer(screen, port, code, false, false));
  }

  // The common start of a board test: the source assembled, the board booted, the code
  // loaded, ready to be started at an address.
  void AssembleAndLoad(const std::string& name, const std::string& source) {
    Assemble(name, source);
    Boot();
    Load();
  }

  void Send(std::initializer_list<int> bytes) {
    for (int b : bytes) SerialSendByte(port, uint8_t(b));
  }
  void SendWord(uint16_t w) { SerialSendWord(port, w); }
  // The board's next byte within three seconds of emulated time; -1 when none came.
  int Recv() { return SerialReceiveWithin(port, 3000); }
  int RecvWord() {
    int high = Recv();
    int low = Recv();
    return high < 0 || low < 0 ? -1 : high << 8 | low;
  }

  // Serves the program's host requests until a report that is not a character:
  // returns it (0 end, 3 trace, 4 illegal opcode, 5 interrupt, 6 breakpoint), or -1
  // when the board fell silent.
  int Serve(HostLog& log) {
    for (;;) {
      int b = Recv();
      if (b < 0) return -1;
      if (b == 1) {
        Send({log.keys.empty() ? 0 : 1});
      } else if (b == 2) {
        int key = log.keys.empty() ? 13 : uint8_t(log.keys[0]);
        if (!log.keys.empty()) log.keys.erase(0, 1);
        Send({key});
      } else if (b <= 6) {
        return b;
      } else if (b == 30) {
        Send({30});
        int row = Recv();
        Send({row});
        int column = Recv();
        Send({column});
        log.text += "@" + std::to_string(row) + "," + std::to_string(column) + ";";
      } else {
        Send({b});
        log.text += char(b);
      }
    }
  }

  struct Registers {
    int pc, d, x, y, s, ccr;
  };
  Registers ReadRegisters() {
    Send({0x04});
    Registers r;
    r.pc = RecvWord();
    r.d = RecvWord();
    r.x = RecvWord();
    r.y = RecvWord();
    r.s = RecvWord();
    r.ccr = Recv();
    return r;
  }
  std::vector<int> ReadMemory(uint16_t address, int n) {
    Send({0x00});
    SendWord(address);
    Send({0x02, n});
    std::vector<int> bytes;
    for (int i = 0; i < n; ++i) bytes.push_back(Recv());
    return bytes;
  }
  // The monitor's M ($07) or V ($08) over first to last, with the destination.
  void Range(int command, uint16_t first, uint16_t last, uint16_t destination) {
    Send({0x00});
    SendWord(first);
    Send({command});
    SendWord(last);
    SendWord(destination);
  }
  void StartAt(uint16_t address) {
    Send({0x00});
    SendWord(address);
    Send({0x06});
  }

  TempDir dir;
  MemoryBackend keys;
  Screen screen;
  Session session;
  std::unique_ptr<vboard::Board> board;
  bool resetOnOpen = true;
  bool paced = false;
  BoardPort port;
};

}  // namespace tuko::test
