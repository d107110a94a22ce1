// tuko-board --run: boots the board, loads and starts the code file through TUKO's own
// X (RunInRam, with H at its start question) and serves the program through the
// monitor's host service, with standard output and input as the console. Time is the
// board's: the line is not paced by the wall clock, and once the program has run for the
// emulated time allowed, the line goes away, which ends any wait.
#include "run.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "boardlink/boot.h"
#include "codefile/interchange.h"
#include "platform/files.h"
#include "monitor/session.h"
#include "platform/screen.h"
#include "platform/serial.h"
#include "vboard/board_line.h"

namespace tuko::vboard {

namespace {

// The board's line, gone once the board's clock has reached the limit.
class TimedLine : public SerialLine {
 public:
  TimedLine(Board& board, const uint64_t& limit)
      : board_(board), limit_(limit), line_(MakeBoardLine(board, false)) {}
  bool SetRate(int baud, int64_t hz, std::string& error) override {
    return line_->SetRate(baud, hz, error);
  }
  bool Send(uint8_t byte) override { return !TimeUp() && line_->Send(byte); }
  bool Drain() override { return !TimeUp() && line_->Drain(); }
  int Receive(int timeoutMs) override {
    if (TimeUp()) return SerialGone;
    // A wait never runs the board past the limit by more than a millisecond.
    double leftMs = std::ceil(double(limit_ - board_.cycles) * 1000 / board_.eHz);
    int got = line_->Receive(int(std::min(double(timeoutMs), leftMs)));
    return got < 0 && TimeUp() ? SerialGone : got;
  }
  bool ByteReady() override { return line_->ByteReady(); }
  void DiscardInput() override { line_->DiscardInput(); }

 private:
  bool TimeUp() const { return board_.cycles >= limit_; }
  Board& board_;
  const uint64_t& limit_;
  std::unique_ptr<SerialLine> line_;
};

// Standard output and input as the program's screen and keyboard. Output is UTF-8 text:
// a line end (CR LF from the board) becomes one LF; the cursor, the bell and clearing
// the screen have no form on a stream and are left out.
class StreamConsole : public Console {
 public:
  void Write(std::string_view text) override {
    std::string out;
    for (char c : text)
      if (c != '\r') out += c;
    std::fputs(Cp437ToUtf8(out).c_str(), stdout);
  }
  void LineEnd() override { std::fputc('\n', stdout); }
  void EraseLast() override { std::fputs("\b \b", stdout); }
  void ClearScreen() override {}
  void PlaceCursor(int, int) override {}
  void Bell() override {}
  bool KeyPressed() override {
    Flush();
    if (pending_ >= 0) return true;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (ended_ || poll(&in, 1, 0) <= 0) return false;
    pending_ = NextKey();
    return pending_ >= 0;
  }
  int ReadKey() override {
    Flush();
    int key = pending_ >= 0 ? pending_ : NextKey();
    pending_ = -1;
    return key;
  }
  void Flush() override { std::fflush(stdout); }

 private:
  // One character of the input, UTF-8 decoded to code page 437; a line end is Return.
  int NextKey() {
    if (ended_) return -1;
    std::string utf8;
    for (;;) {
      unsigned char c;
      if (read(STDIN_FILENO, &c, 1) != 1) {
        ended_ = true;
        return -1;
      }
      if (utf8.empty() && c < 0x80) return c == '\n' ? 13 : c;
      utf8 += char(c);
      int want = (uint8_t(utf8[0]) >= 0xF0) ? 4 : (uint8_t(utf8[0]) >= 0xE0) ? 3 : 2;
      if (int(utf8.size()) >= want) return uint8_t(Utf8ToCp437(utf8)[0]);
    }
  }

  int pending_ = -1;
  bool ended_ = false;
};

// A name ending in .KBF, in any case; anything else is read as S19 or HEX.
bool EndsWithKbf(const std::string& name) {
  return name.size() >= 4 && UpperCase(name.substr(name.size() - 4)) == ".KBF";
}

// The values port B took, after the program's text.
void PrintPortB(const std::vector<uint8_t>& values) {
  for (size_t i = 0; i < values.size() || i == 0; i += 16) {
    std::printf("Port B:");
    for (size_t j = i; j < values.size() && j < i + 16; j++) std::printf(" %02X", values[j]);
    std::printf("\n");
  }
}

}  // namespace

RunResult RunHeadless(const std::string& codeFile, const std::string& systemDir,
                      double maxSeconds, int64_t crystalHz, bool portB) {
  // An S19 or HEX file becomes a code buffer here, as tukoc kbf reads it; a KBF file
  // goes through X as it is.
  CodeBuffer code;
  bool interchange = !EndsWithKbf(codeFile);
  if (interchange) {
    CodeImage image;
    std::vector<std::string> notes;
    std::string error;
    if (!ReadInterchangeFile(codeFile, codeFile, "tuko-board", image, notes, error)) {
      std::fprintf(stderr, "%s\n", Cp437ToUtf8(error).c_str());
      return RunFailed;
    }
    // The gaps it filled go with the errors, apart from the program's text.
    for (const std::string& note : notes)
      std::fprintf(stderr, "tuko-board: %s\n", Cp437ToUtf8(note).c_str());
    CodeBufferOfImage(image, code);
  }
  static Board board;
  InitBoard(board, BoardSetup{crystalHz, "RAM"});
  std::vector<uint8_t> portBValues;
  board.portBTrace = portB ? &portBValues : nullptr;
  // The program's time counts from its start; the boot's waits, which the PC times by
  // its own clock, run the board ahead as far as they like.
  uint64_t limit = UINT64_MAX;
  SetSimulatedBoard([&] {
    ResetBoard(board, true);
    return std::make_unique<TimedLine>(board, limit);
  });
  auto timeUp = [&] { return board.cycles >= limit; };

  BoardConfig config;
  config.ComPort = 0;
  config.CrystalHz = int32_t(crystalHz);
  config.BootFile = systemDir + "Boot6811.KBF";
  config.SysFile = systemDir + "SYS6811.KBF";
  FileSelection files;
  files.CodeName = files.CodePath = codeFile;
  files.CodeChosen = true;

  // TUKO's X on a screen of its own that nobody sees; H answers its start question.
  MemoryBackend keys;
  Screen screen(keys);
  keys.Answer("H");
  MessageLines lines;
  bool served = false;
  RunResult result = RunStopped;
  StreamConsole console;
  auto serve = [&](Screen&, BoardPort& port) {
    served = true;
    limit = board.cycles + uint64_t(std::llround(maxSeconds * board.eHz));
    MonitorState s(port, console);
    s.MonitorMode = false;
    while (!s.MonitorMode && !s.Quit && !s.InputEnded && !port.failed) HostService(s);
    console.Flush();
    if (s.Ended) result = RunEnded;
    else if (timeUp()) result = RunTimeUp;
    else result = RunStopped;
    return s.Ended;
  };
  if (interchange) RunCodeInRam(screen, code, codeFile, config, lines, serve);
  else RunInRam(screen, files, config, lines, serve);
  SetSimulatedBoard(nullptr);
  board.portBTrace = nullptr;
  if (served && portB) PrintPortB(portBValues);
  if (!served) {
    for (const std::string& l : lines.line)
      if (!l.empty()) std::fprintf(stderr, "tuko-board: %s\n", Cp437ToUtf8(l).c_str());
    return timeUp() ? RunTimeUp : RunFailed;
  }
  if (result == RunTimeUp)
    std::fprintf(stderr, "tuko-board: the program did not end within %g s\n", maxSeconds);
  return result;
}

}  // namespace tuko::vboard
