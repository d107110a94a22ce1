// The code buffer and the KBF code file.
#include "codefile/code_buffer.h"

#include <vector>

#include "platform/files.h"
#include "core/frame.h"

namespace tuko {

const char* const EepromWarningText =
    "        Warnung: Code im EEPROM-Bereich $B600..B7FF (Return)";

CodeBuffer::~CodeBuffer() { FreeCodeBuffer(*this); }

void ResetCodeBuffer(CodeBuffer& buffer) {
  FreeCodeBuffer(buffer);
  buffer.ByteCount = 0;
  buffer.WarningPending = true;
}

void AppendBlock(CodeBuffer& buffer) {
  auto block = std::make_unique<CodeBlock>();
  block->next = nullptr;
  CodeBlock* raw = block.get();
  if (!buffer.first) buffer.first = std::move(block);
  else buffer.last->next = std::move(block);
  buffer.last = raw;
  buffer.FillIndex = 0;
}

void EmitByte(uint8_t byte, CodeBuffer& buffer, uint16_t& LocationCounter) {
  if ((LocationCounter & 0xFE00) == 0xB600 && byte != 0xFF && buffer.WarningPending) {
    buffer.WarningPending = false;
    if (buffer.OnEepromWarning) buffer.OnEepromWarning();
  }
  if (buffer.FillIndex == CodeBlockSize) AppendBlock(buffer);
  buffer.last->data[buffer.FillIndex++] = byte;
  ++LocationCounter;
  ++buffer.ByteCount;
}

void EmitWord(uint16_t value, CodeBuffer& buffer, uint16_t& LocationCounter) {
  EmitByte(uint8_t(value >> 8), buffer, LocationCounter);
  EmitByte(uint8_t(value), buffer, LocationCounter);
}

CodeMark MarkPosition(const CodeBuffer& buffer) {
  // On an empty buffer there is no block yet; the mark then means byte 0 of the image.
  return CodeMark{buffer.last, buffer.last ? buffer.FillIndex : 0};
}

namespace {

// Where a mark's byte lies: a block and an offset below 512, or no block when that byte
// has not been appended. Offset 512 (and the mark of an empty buffer) lead on to the
// block behind.
struct Spot {
  CodeBlock* block;
  int offset;
};

Spot Locate(CodeBuffer& buffer, CodeBlock* block, int offset) {
  if (!block) block = buffer.first.get();
  while (block && offset >= CodeBlockSize) {
    block = block->next.get();
    offset -= CodeBlockSize;
  }
  if (!block || (block == buffer.last && offset >= buffer.FillIndex)) return {nullptr, 0};
  return {block, offset};
}

}  // namespace

void PatchByte(CodeBuffer& buffer, const CodeMark& mark, uint8_t byte) {
  Spot s = Locate(buffer, mark.block, mark.offset);
  if (s.block) s.block->data[s.offset] = byte;
}

void PatchWord(CodeBuffer& buffer, const CodeMark& mark, uint16_t value) {
  Spot high = Locate(buffer, mark.block, mark.offset);
  if (!high.block) return;
  high.block->data[high.offset] = uint8_t(value >> 8);
  Spot low = Locate(buffer, high.block, high.offset + 1);
  if (low.block) low.block->data[low.offset] = uint8_t(value);
}

void FreeCodeBuffer(CodeBuffer& buffer) {
  // Unlink iteratively so a long chain never recurses in the destructors.
  std::unique_ptr<CodeBlock> block = std::move(buffer.first);
  while (block) block = std::move(block->next);
  buffer.last = nullptr;
  buffer.FillIndex = CodeBlockSize;
}

uint32_t HeldBytes(const CodeBuffer& buffer) {
  uint32_t n = 0;
  for (const CodeBlock* b = buffer.first.get(); b; b = b->next.get())
    n += b == buffer.last ? uint32_t(buffer.FillIndex) : CodeBlockSize;
  return n;
}

uint8_t ImageByte(const CodeBuffer& buffer, uint32_t i) {
  const CodeBlock* b = buffer.first.get();
  for (uint32_t k = i / CodeBlockSize; k > 0 && b; --k) b = b->next.get();
  return b ? b->data[i % CodeBlockSize] : 0xFF;
}

bool WriteCodeFile(CodeBuffer& buffer, const std::string& path, std::string& error) {
  // Header: load address and byte count, low byte first; the rest of the record is 0.
  std::vector<uint8_t> file(KbfRecordSize, 0);
  file[0] = uint8_t(buffer.LoadAddress);
  file[1] = uint8_t(buffer.LoadAddress >> 8);
  file[2] = uint8_t(buffer.ByteCount);
  file[3] = uint8_t(buffer.ByteCount >> 8);
  for (const CodeBlock* b = buffer.first.get(); b; b = b->next.get()) {
    int used = b == buffer.last ? buffer.FillIndex : CodeBlockSize;
    file.insert(file.end(), b->data, b->data + used);
  }
  // The last record is filled with $FF, which is sent and burned like code.
  while (file.size() % KbfRecordSize) file.push_back(0xFF);
  FreeCodeBuffer(buffer);
  bool opened = false;
  if (WriteFileAtomic(path, file, &opened)) return true;
  error = opened ? "Schreibfehler" : "File kann nicht ge\x94" "ffnet werden";
  return false;
}

bool ReadCodeFile(CodeBuffer& buffer, const std::string& path, const std::string& name,
                  std::string& error) {
  std::vector<uint8_t> file;
  if (!FileExists(path) || IsDirectory(path)) {
    error = NamedLine("File ", name, " nicht vorhanden");
    return false;
  }
  bool ok = ReadWholeFile(path, file);
  ResetCodeBuffer(buffer);
  if (!ok) {
    error = "Lesefehler";
    return false;
  }
  size_t records = file.size() / KbfRecordSize;  // a trailing part of a record is ignored
  if (records == 0) {
    // Shorter than its header: nothing to read.
    buffer.LoadAddress = 0;
    error = "Lesefehler";
    return false;
  }
  size_t image = (records - 1) * KbfRecordSize;
  if (image > MaxImageBytes) {
    // More than the 68HC11 can address: no code file TUKO writes, and nothing to send.
    error = NamedLine("File ", name, " h\x84lt mehr als 64 KByte Code");
    return false;
  }
  buffer.LoadAddress = uint16_t(file[0] | file[1] << 8);
  for (size_t i = 0; i < image; ++i) {
    if (buffer.FillIndex == CodeBlockSize) AppendBlock(buffer);
    buffer.last->data[buffer.FillIndex++] = file[KbfRecordSize + i];
  }
  buffer.ByteCount = uint32_t(file[2] | file[3] << 8);
  return true;
}

// The code file's path: beside the source, with the extension in the source's case;
// an existing code file whose name differs only in case is the one replaced.
std::string CodePathFor(const FileSelection& files) {
  if (files.TextPath.empty()) return ResolvePath(files.CodeName);
  std::string path = files.TextPath;
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  bool lower = false;
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    lower = dot + 1 < path.size() && path[dot + 1] >= 'a' && path[dot + 1] <= 'z';
    path.erase(dot);
  }
  return ResolvePath(path + (lower ? ".kbf" : ".KBF"));
}

namespace {

// The source's name with its extension replaced by KBF; a name without one gets ".KBF",
// as the path of the file written does.
std::string CodeNameFor(const std::string& textName) {
  size_t dot = textName.rfind('.');
  size_t separator = textName.find_last_of("\\/:");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
    return textName + ".KBF";
  return textName.substr(0, dot + 1) + "KBF";
}

}  // namespace

bool SaveCodeFile(Screen* screen, FileSelection& files, MessageLines& lines, CodeBuffer& buffer) {
  files.CodeName = Cut(CodeNameFor(files.TextName), FileNameMax);
  std::string path = CodePathFor(files);
  std::string error;
  // A source named like a code file would be overwritten by its own code.
  bool ownSource = !files.TextPath.empty() && SameFile(path, files.TextPath);
  if (ownSource) {
    FreeCodeBuffer(buffer);
    error = "Codefile w\x84re die Quelldatei selbst";
  }
  if (ownSource || !WriteCodeFile(buffer, path, error)) {
    // At the cursor, and in the message lines, where the next redraw keeps it in view.
    if (screen) PrintLine(*screen, error);
    lines.Set(6, NamedLine(error + ": ", files.CodeName));
    files.CodeChosen = false;
    return false;
  }
  files.CodePath = path;
  files.CodeChosen = true;
  return true;
}

std::function<void()> EepromWarningAtScreen(Screen& screen) {
  return [&screen] {
    MessageLines box;
    box.Set(3, EepromWarningText);
    ShowMessages(screen, box);
    screen.ReadLine();
  };
}

std::function<void()> EepromWarningToMessages(MessageLines& lines, int line) {
  return [&lines, line] { lines.Set(line, EepromWarningText); };
}

}  // namespace tuko
