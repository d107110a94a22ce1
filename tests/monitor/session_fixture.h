// A booted fake board and a scripted console: what the monitor and host session tests
// run against.
#pragma once

#include <deque>
#include <string>

#include "boardlink/board_fixture.h"
#include "monitor/session.h"

namespace tuko::test {

// A console that writes into a transcript and reads keys from a script. Keys typed
// with Type reach only a read that waits (the user types them when asked); keys given
// with Press are already pressed, so a poll sees them. When the script has run out the
// keyboard has ended, so a test that forgot a key ends instead of hanging.
class ScriptConsole : public Console {
 public:
  void Type(std::string_view keys) {
    for (unsigned char c : keys) keys_.push_back({c, false});
  }
  void Press(std::string_view keys) {
    for (unsigned char c : keys) keys_.push_back({c, true});
  }

  void Write(std::string_view text) override { transcript += text; }
  void LineEnd() override { transcript += '\n'; }
  void CarriageReturn() override { transcript += "<CR>"; }
  void LineFeed() override { transcript += "<LF>"; }
  void EraseLast() override { transcript += '\b'; }
  void ClearScreen() override { transcript += "<CLS>"; }
  void PlaceCursor(int col, int row) override {
    transcript += "<" + std::to_string(col) + "," + std::to_string(row) + ">";
  }
  void Bell() override { transcript += '\a'; }
  bool KeyPressed() override { return !keys_.empty() && keys_.front().pressed; }
  int ReadKey() override {
    if (keys_.empty()) return -1;
    int key = keys_.front().key;
    keys_.pop_front();
    return key;
  }
  bool ScriptDone() const { return keys_.empty(); }

  std::string transcript;

 private:
  struct Key {
    int key;
    bool pressed;
  };
  std::deque<Key> keys_;
};

class SessionTest : public BoardTest {
 protected:
  // Starts the board with its memory and faults; the configuration's PORT leads to it.
  void PowerOn(fake::FakeFaults faults = {}) {
    board.faults = faults;
    board.pace = false;
    runner = std::make_unique<fake::FakeBoardRunner>(board);
    ASSERT_FALSE(runner->Path().empty());
    config.PortPath = runner->Path();
  }
  // Starts the board and boots it.
  void Boot(fake::FakeFaults faults = {}) {
    PowerOn(faults);
    ASSERT_TRUE(BootBoard(screen, port, config, lines)) << lines.Get(3) << lines.Get(5);
  }
  // Boots the board, takes the monitor's first report and starts the program at `at`,
  // as X does before its host session.
  void BootAndStart(uint16_t at) {
    Boot();
    SerialReceiveByte(port);  // the monitor's first report
    SerialSendByte(port, 0x00);
    SerialSendWord(port, at);
    SerialSendByte(port, 0x06);
  }
  // Places bytes in the board's memory before it is started.
  void Poke(uint16_t at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) board.memory[at++] = b;
  }
  // Stops the board once it has received `count` bytes after the boot (or a few
  // seconds have passed), and gives what it received after the boot.
  std::vector<uint8_t> SessionBytes(size_t count) {
    SerialDrain(port);
    for (int i = 0; i < 1000 && runner->ReceivedCount() < BootBytes() + count; ++i) PauseMs(5);
    const fake::FakeBoard& b = Stopped();
    return std::vector<uint8_t>(b.received.begin() + long(BootBytes()), b.received.end());
  }
  // The boot: speed byte, boot block, the system's download and its jump.
  size_t BootBytes() const {
    size_t records = (sysImage.size() + 127) / 128;
    return 1 + 256 + 3 + records * 2 + sysImage.size() + 4;
  }

  fake::FakeBoard board;
  BoardPort port;
  ScriptConsole console;
};

}  // namespace tuko::test
