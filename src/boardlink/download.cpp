// The two waits for the board's answers and the download of a code buffer.
#include "boardlink/boot.h"

#include "platform/clock.h"
#include "core/frame.h"

namespace tuko {

const char* const DownloadDisturbed =
    "\x9A" "bertragung gest\x94rt: der TUKO sendet w\x84hrend des Ladens (Reset?)";

namespace {

constexpr uint8_t CmdAddress = 0x00, CmdStore = 0x01, CmdJump = 0x06;

// The turning mark: "#" jumps between the two columns before the cursor.
void TurnMark(Screen& screen) {
  static bool right = false;
  screen.GotoXY(screen.WhereX() > 2 ? screen.WhereX() - 2 : 1, screen.WhereY());
  screen.Write(right ? " #" : "# ");
  right = !right;
  screen.Flush();
}

// The number of bytes of the last record to send: up to the image's end when the
// header's byte count fits the records the file holds; else the whole record.
int LastRecordBytes(const CodeBuffer& buffer, uint32_t records) {
  uint32_t count = buffer.ByteCount & 0xFFFF;
  if (records == 0 || count == 0 || (count + KbfRecordSize - 1) / KbfRecordSize != records)
    return KbfRecordSize;
  return int(count - (records - 1) * KbfRecordSize);
}

}  // namespace

bool WaitForEcho(BoardPort& port, int tries, uint8_t expected) {
  if (!SerialDrain(port)) return false;
  int64_t deadline = MonotonicMs() + int64_t(tries) * EchoTryMs;
  for (;;) {
    int got = SerialReceiveWithin(port, int(deadline - MonotonicMs()));
    if (got == expected) return true;
    if (got < 0) return false;  // nothing more came in time, or the port failed
  }
}

bool WaitForByte(BoardPort& port, int ms, uint8_t expected) {
  if (!SerialDrain(port)) return false;
  return SerialReceiveWithin(port, ms < 1 ? 1 : ms) == expected;
}

bool LineStaysQuiet(BoardPort& port) {
  if (!SerialDrain(port)) return false;
  // A USB adapter hands on what came with a delay, and a byte may still be on its way.
  int got = SerialReceiveWithin(port, AdapterLatencyMs + 2 * SerialByteMs(port));
  if (got >= 0) {
    SerialFlushInput(port);
    SerialFail(port, DownloadDisturbed);
  }
  return !port.failed;
}

bool SendCodeBuffer(Screen& screen, BoardPort& port, const CodeBuffer& buffer, bool start,
                    bool progress) {
  // What came before belongs to earlier steps; from here on, a byte from the board is a
  // fault.
  SerialFlushInput(port);
  SerialSendByte(port, CmdAddress);
  SerialSendWord(port, buffer.LoadAddress);
  uint32_t held = HeldBytes(buffer);
  uint32_t records = (held + KbfRecordSize - 1) / KbfRecordSize;
  int lastBytes = LastRecordBytes(buffer, records);
  uint32_t record = 0;
  for (const CodeBlock* block = buffer.first.get(); block && !port.failed;
       block = block->next.get()) {
    if (progress) ProgressTick(screen);
    else TurnMark(screen);
    int fill = block == buffer.last ? buffer.FillIndex : CodeBlockSize;
    for (int at = 0; at < fill && !port.failed; at += KbfRecordSize) {
      ++record;
      int n = record == records ? lastBytes : KbfRecordSize;
      SerialSendByte(port, CmdStore);
      SerialSendByte(port, uint8_t(n));
      for (int i = 0; i < n && SerialCheckEscape(port); ++i)
        SerialSendByte(port, block->data[at + i]);
    }
  }
  if (!LineStaysQuiet(port)) return false;
  if (start) {
    SerialSendByte(port, CmdAddress);
    SerialSendWord(port, buffer.LoadAddress);
    SerialSendByte(port, CmdJump);
  }
  return !port.failed;
}

}  // namespace tuko
