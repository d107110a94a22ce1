// The code buffer that collects a translator's 68HC11 image in 512-byte blocks, and
// the KBF code file it is written to and read from.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/screen.h"
#include "core/records.h"

namespace tuko {

constexpr int CodeBlockSize = 512;
constexpr int KbfRecordSize = 128;
// The most image a code file can hold: the 68HC11's address space.
constexpr uint32_t MaxImageBytes = 65536;

struct CodeBlock {
  uint8_t data[CodeBlockSize];
  std::unique_ptr<CodeBlock> next;
};

// A position in a CodeBuffer. Offset 512 means byte 0 of the block that follows. A mark
// taken on an empty buffer holds no block and means byte 0 of the image.
struct CodeMark {
  CodeBlock* block = nullptr;
  int offset = 0;
};

struct CodeBuffer {
  std::unique_ptr<CodeBlock> first;
  CodeBlock* last = nullptr;
  int FillIndex = CodeBlockSize;
  uint16_t LoadAddress = 0;
  uint32_t ByteCount = 0;

  // The EEPROM-area warning: still to be given in this translation, and how it
  // reaches the user (a box waiting for Return at the screen, or a message line when
  // there is no screen). Set by the translator's owner.
  bool WarningPending = true;
  std::function<void()> OnEepromWarning;

  ~CodeBuffer();
};

void ResetCodeBuffer(CodeBuffer& buffer);
void AppendBlock(CodeBuffer& buffer);
void EmitByte(uint8_t byte, CodeBuffer& buffer, uint16_t& LocationCounter);
void EmitWord(uint16_t value, CodeBuffer& buffer, uint16_t& LocationCounter);
CodeMark MarkPosition(const CodeBuffer& buffer);
void PatchByte(CodeBuffer& buffer, const CodeMark& mark, uint8_t byte);
void PatchWord(CodeBuffer& buffer, const CodeMark& mark, uint16_t value);
void FreeCodeBuffer(CodeBuffer& buffer);

// Byte i of the image (i < number of bytes held), for readers such as the board link.
uint8_t ImageByte(const CodeBuffer& buffer, uint32_t i);
// Number of image bytes the buffer holds (all blocks, the last one up to FillIndex).
uint32_t HeldBytes(const CodeBuffer& buffer);

// The warning text of the EEPROM area, as shown in message line 3.
extern const char* const EepromWarningText;

// Writes the KBF file and frees the blocks. `error` receives the system's message
// ("File kann nicht geöffnet werden", "Schreibfehler") when it fails.
bool WriteCodeFile(CodeBuffer& buffer, const std::string& path, std::string& error);
// Reads a KBF file. On failure `error` holds "File <name> nicht vorhanden", "Lesefehler"
// (also for a file shorter than its header) or, for records of more than 64 KiB,
// "File <name> hält mehr als 64 KByte Code"; for a missing file the buffer is untouched.
bool ReadCodeFile(CodeBuffer& buffer, const std::string& path, const std::string& name,
                  std::string& error);

// Names the code file after the source (extension KBF), writes it and makes it the
// chosen code file. On failure the error is written at the cursor and into message
// line 6, and CodeChosen stays false.
bool SaveCodeFile(Screen* screen, FileSelection& files, MessageLines& lines, CodeBuffer& buffer);
std::string CodePathFor(const FileSelection& files);

// The screen forms of the EEPROM-area warning.
std::function<void()> EepromWarningAtScreen(Screen& screen);
std::function<void()> EepromWarningToMessages(MessageLines& lines, int line = 3);

}  // namespace tuko
