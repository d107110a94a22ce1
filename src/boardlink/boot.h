// Booting the board and downloading code: the 68HC11's bootstrap download of the boot
// block at 1200 baud, the loader at 9600 baud, the system's ready report $5A, and the
// menu action X, which loads a code file into the board's RAM and starts it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "boardlink/serial_port.h"
#include "codefile/code_buffer.h"
#include "platform/screen.h"
#include "core/records.h"

namespace tuko {

// Bytes the 68HC11's boot ROM takes in its bootstrap download.
constexpr int BootBlockSize = 256;
// One try of WaitForEcho: eleven hundredths of the clock.
constexpr int EchoTryMs = 110;
// What a USB serial adapter may hold back before it hands bytes on.
constexpr int AdapterLatencyMs = 20;

// Both waits start once every byte sent has left the port. WaitForEcho drops bytes
// other than the one expected; WaitForByte judges the first byte that comes.
bool WaitForEcho(BoardPort& port, int tries, uint8_t expected);
bool WaitForByte(BoardPort& port, int ms, uint8_t expected);

// The message of a download during which the board sent something.
extern const char* const DownloadDisturbed;

// After a download, before anything else is sent: waits until every byte has left the
// port and looks at the line for the adapter's latency and two byte times. The board
// sends nothing while it takes records; a byte from it (a board reset into bootstrap
// mode sends a break), or a hang-up, fails the port with its message.
bool LineStaysQuiet(BoardPort& port);

// Sends a code buffer through the loader or monitor: the load address, the records, and
// with `start` the jump. Every record has left the port and the line stayed quiet
// before the jump is sent (LineStaysQuiet). `progress`: the progress figure, else a
// turning mark at the cursor. Esc ends it at any byte. False when the port failed.
bool SendCodeBuffer(Screen& screen, BoardPort& port, const CodeBuffer& buffer, bool start,
                    bool progress);

// Reads a target-side or code file named in the DOS way. The code-file layer's own
// error goes to the cursor; the caller puts its message into the lines.
bool ReadBoardFile(Screen& screen, CodeBuffer& buffer, const std::string& path,
                   const std::string& name);
// A failure of the port overrides the step's own message: it says what really happened
// (in line 5). Else the message goes to `line`. Always false.
bool BoardFailed(BoardPort& port, MessageLines& lines, int line, const std::string& message);

// The 68HC11 bootstrap download of the first 256 bytes of a block, after the speed
// byte: every byte must come back as its echo, in order, each within its time-out.
// False when an echo failed or the port did.
bool SendBootBlock(Screen& screen, BoardPort& port, const CodeBuffer& block);

// Asks the user to reset the board into bootstrap mode: the action in message line 2,
// the request in line 3, then Return (true) or Esc.
bool AskForBootstrap(Screen& screen, MessageLines& lines, std::string_view action,
                     std::string_view request);

// Opens the port and brings the board to its ready system. True: the monitor is ready
// (the port stays open for the caller). False: the message lines say why.
bool BootBoard(Screen& screen, BoardPort& port, const BoardConfig& config, MessageLines& lines);

// The host session of a started program; true when it ended because the program
// reported its end. Given by the monitor.
using HostSessionFn = std::function<bool(Screen&, BoardPort&)>;

// Menu action X.
void RunInRam(Screen& screen, FileSelection& files, const BoardConfig& config,
              MessageLines& lines, const HostSessionFn& hostSession = {});
// X on code already read, shown as `name` (tuko-board --run on S19 or HEX files).
void RunCodeInRam(Screen& screen, const CodeBuffer& code, const std::string& name,
                  const BoardConfig& config, MessageLines& lines,
                  const HostSessionFn& hostSession = {});

}  // namespace tuko
