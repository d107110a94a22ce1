/*
 * Appends bytes to a CodeBuffer, patches them through marks, writes the image as a KBF file and
 * reads it back, checking the buffer or the file after each stage. A buffer to be filled is reset
 * first; EmitByte and Fill then carry the location counter along, and a successful write frees the
 * blocks. The SaveCodeFile tests add the choice of the file name and check that FileSelection
 * agrees with the disk. Failed writes have to leave older files and the source as they were. The
 * last test stands apart and checks the runtime entry addresses.
 */
#include "codefile/code_buffer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "codefile/runtime_entries.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace tuko {
namespace {

using test::TempDir;

int Blocks(const CodeBuffer& b) {
  int n = 0;
  for (const CodeBlock* p = b.first.get(); p; p = p->next.get()) ++n;
  return n;
}

// Byte i gets the value from + i modulo 256, so a byte in the wrong place shows up as a wrong
// value.
void Fill(CodeBuffer& b, uint16_t& lc, int count, int from = 0) {
  for (int i = 0; i < count; ++i) EmitByte(uint8_t(from + i), b, lc);
}

TEST(CodeBuffer, BlocksAreAddedOnlyWhenNeeded) {
  CodeBuffer b;
  ResetCodeBuffer(b);
  uint16_t lc = 0;
  Fill(b, lc, 512);
  EXPECT_EQ(Blocks(b), 1);
  // FillIndex counts the bytes used in the last block. At 512 that block is full, yet the next one
  // is added only when byte 513 comes.
  EXPECT_EQ(b.FillIndex, 512);
  EmitByte(7, b, lc);
  EXPECT_EQ(Blocks(b), 2);
  EXPECT_EQ(b.ByteCount, 513u);
  EXPECT_EQ(lc, 513);
  EXPECT_EQ(ImageByte(b, 512), 7);
}

TEST(CodeBuffer, MarksFollowIntoTheNextBlock) {
  CodeBuffer b;
  ResetCodeBuffer(b);
  uint16_t lc = 0;
  Fill(b, lc, 512);
  CodeMark atBorder = MarkPosition(b);  // offset 512: byte 0 of the next block
  EXPECT_EQ(atBorder.offset, 512);
  Fill(b, lc, 2);
  PatchByte(b, atBorder, 0xAA);
  EXPECT_EQ(ImageByte(b, 512), 0xAA);

  CodeBuffer w;
  ResetCodeBuffer(w);
  lc = 0;
  Fill(w, lc, 511);
  CodeMark last = MarkPosition(w);  // offset 511
  Fill(w, lc, 3);
  PatchWord(w, last, 0x1234);
  EXPECT_EQ(ImageByte(w, 511), 0x12);
  EXPECT_EQ(ImageByte(w, 512), 0x34);
  // The mark names the first block with offset 512, one past its end. Both bytes belong at the
  // start of the second block, which holds just the image bytes 512 and 513.
  PatchWord(w, CodeMark{w.first.get(), 512}, 0xBEEF);
  EXPECT_EQ(ImageByte(w, 512), 0xBE);
  EXPECT_EQ(ImageByte(w, 513), 0xEF);
}

TEST(CodeBuffer, AMarkTakenOnAnEmptyBufferPointsAtTheFirstByte) {
  // A source whose first statement is a data word of a later label.
  CodeBuffer b;
  ResetCodeBuffer(b);
  uint16_t lc = 0x1000;
  // Nothing is appended yet, so the place has to be found when the patch is made. The location
  // counter plays no part in it: image bytes count from 0, whatever lc says.
  CodeMark first = MarkPosition(b);
  EmitWord(0, b, lc);
  PatchWord(b, first, 0x1002);
  EXPECT_EQ(ImageByte(b, 0), 0x10);
  EXPECT_EQ(ImageByte(b, 1), 0x02);
}

TEST(CodeBuffer, PatchesOutsideTheImageAreIgnored) {
  CodeBuffer b;
  ResetCodeBuffer(b);
  uint16_t lc = 0;
  CodeMark ahead = MarkPosition(b);
  PatchWord(b, ahead, 0x1234);  // nothing appended yet
  Fill(b, lc, 1);
  PatchWord(b, ahead, 0x5678);  // only the high byte has a place
  EXPECT_EQ(ImageByte(b, 0), 0x56);
  EXPECT_EQ(HeldBytes(b), 1u);
}

TEST(CodeBuffer, EepromAreaWarningComesOncePerTranslation) {
  struct Case {
    uint16_t start;
    std::vector<uint8_t> bytes;
    int warnings;
  };
  // The address tested is the one the byte goes to, before lc moves on. One byte at $B5FF stays
  // quiet although lc ends at $B600; a second byte lands there and warns.
  const Case cases[] = {
      {0xB5FF, {0x01}, 0},
      {0xB600, {0x01, 0x02}, 1},
      {0xB600, {0xFF, 0xFF}, 0},  // fill never warns
      {0xB7FF, {0x01}, 1},
      {0xB800, {0x01}, 0},
      {0xB5FF, {0x01, 0x01}, 1},
  };
  for (const Case& c : cases) {
    CodeBuffer b;
    int warnings = 0;
    b.OnEepromWarning = [&] { ++warnings; };
    ResetCodeBuffer(b);
    uint16_t lc = c.start;
    for (uint8_t byte : c.bytes) EmitByte(byte, b, lc);
    EXPECT_EQ(warnings, c.warnings) << std::hex << c.start;
    EXPECT_EQ(HeldBytes(b), c.bytes.size());  // warned bytes are appended all the same
  }
}

TEST(CodeBuffer, EepromWarningAtTheScreenWaitsForReturn) {
  MemoryBackend keys;
  Screen screen(keys);
  keys.Type("\r");
  CodeBuffer b;
  b.OnEepromWarning = EepromWarningAtScreen(screen);
  ResetCodeBuffer(b);
  uint16_t lc = 0xB600;
  EmitByte(0x86, b, lc);
  EXPECT_TRUE(keys.ScriptDone());
  EXPECT_EQ(screen.RowText(13).substr(2, std::strlen(EepromWarningText)), EepromWarningText);

  MessageLines lines;
  b.OnEepromWarning = EepromWarningToMessages(lines);
  // The reset arms the warning again; without it the next byte would pass in silence, because the
  // warning comes once per translation. The handler set just before is kept.
  ResetCodeBuffer(b);
  lc = 0xB600;
  EmitByte(0x86, b, lc);
  EXPECT_EQ(lines.Get(3), EepromWarningText);
}

TEST(KbfFile, RecordsHeaderAndPadding) {
  struct Case { int image; size_t records; };
  // One header record plus the image in records of 128, rounded up: 300 bytes give 1 + 3 records,
  // 513 give 1 + 5. Sizes 256 and 512 need no padding.
  for (Case c : {Case{0, 1}, Case{1, 2}, Case{256, 3}, Case{300, 4}, Case{512, 5}, Case{513, 6}}) {
    TempDir t;
    CodeBuffer b;
    ResetCodeBuffer(b);
    b.LoadAddress = 0xA000;
    uint16_t lc = 0xA000;
    Fill(b, lc, c.image, 1);
    std::string error;
    ASSERT_TRUE(WriteCodeFile(b, t.Path("A.KBF"), error));
    EXPECT_EQ(b.first, nullptr);  // written buffers are freed
    std::string file = t.Read("A.KBF");
    ASSERT_EQ(file.size(), c.records * 128) << c.image;
    // Load address and count stand low byte first: $A000 as 00 A0, a count of 300 as 2C 01.
    EXPECT_EQ(uint8_t(file[0]), 0x00);
    EXPECT_EQ(uint8_t(file[1]), 0xA0);
    EXPECT_EQ(uint8_t(file[2]), c.image & 0xFF);
    EXPECT_EQ(uint8_t(file[3]), c.image >> 8);
    EXPECT_EQ(file.substr(4, 124), std::string(124, '\0'));
    for (size_t i = 128 + c.image; i < file.size(); ++i) EXPECT_EQ(uint8_t(file[i]), 0xFF) << i;
    // Fill began with 1, so the last byte equals the size modulo 256: 44 for 300, 0 for 256. With
    // an empty image this index would fall into the header.
    if (c.image) {
      EXPECT_EQ(uint8_t(file[128 + c.image - 1]), uint8_t(c.image));
    }
  }
}

TEST(KbfFile, RoundTripAndWhatReadersTake) {
  TempDir t;
  CodeBuffer b;
  ResetCodeBuffer(b);
  b.LoadAddress = 0x1234;
  uint16_t lc = 0x1234;
  Fill(b, lc, 700, 3);
  std::string error;
  ASSERT_TRUE(WriteCodeFile(b, t.Path("R.KBF"), error));
  CodeBuffer r;
  ASSERT_TRUE(ReadCodeFile(r, t.Path("R.KBF"), "R.KBF", error));
  EXPECT_EQ(r.LoadAddress, 0x1234);
  EXPECT_EQ(r.ByteCount, 700u);
  // 700 bytes take six records, that is 768 bytes: a full block of 512 and 256 in the second, as
  // Blocks and FillIndex show below. ByteCount keeps the header's 700.
  EXPECT_EQ(HeldBytes(r), 768u);  // whole records: the padding of the last one too
  for (uint32_t i = 0; i < 700; ++i) ASSERT_EQ(ImageByte(r, i), uint8_t(3 + i));
  EXPECT_EQ(Blocks(r), 2);
  EXPECT_EQ(r.FillIndex, 256);
}

TEST(KbfFile, OddFiles) {
  struct Case {
    std::string bytes;
    bool ok;
    uint32_t held;
    int fill;
    std::string error = "Lesefehler";
  };
  // The length 4 is given because the text begins with a zero byte, where a plain C string would
  // end. The header names a count of 5, yet the reader holds what the whole records contain, from
  // nothing up to 65536 bytes.
  std::string header = std::string("\x00\xB0\x05\x00", 4) + std::string(124, '\0');
  const std::string tooBig = "File O.KBF h\x84lt mehr als 64 KByte Code";
  const Case cases[] = {
      {"", false, 0, 512},                                 // empty: no header
      {std::string(100, 'x'), false, 0, 512},              // shorter than the header
      {header, true, 0, 512},                              // header only: empty image
      {header + std::string(128 * 4, 'a'), true, 512, 512},
      {header + std::string(128 + 50, 'a'), true, 128, 128},  // partial record ignored
      {header + std::string(65536, 'a'), true, 65536, 512},     // the whole address space
      {header + std::string(65536 + 128, 'a'), false, 0, 512, tooBig},
  };
  for (const Case& c : cases) {
    TempDir t;
    t.Write("O.KBF", c.bytes);
    CodeBuffer r;
    std::string error;
    EXPECT_EQ(ReadCodeFile(r, t.Path("O.KBF"), "O.KBF", error), c.ok) << c.bytes.size();
    // A failed read leaves an empty buffer, which shows as no bytes held and a FillIndex of 512.
    EXPECT_EQ(HeldBytes(r), c.held) << c.bytes.size();
    EXPECT_EQ(r.FillIndex, c.fill) << c.bytes.size();
    if (c.ok) {
      EXPECT_EQ(r.LoadAddress, 0xB000);
    } else {
      EXPECT_EQ(error, c.error) << c.bytes.size();
    }
  }
  CodeBuffer r;
  std::string error;
  EXPECT_FALSE(ReadCodeFile(r, "/nonexistent/X.KBF", "X.KBF", error));
  EXPECT_EQ(error, "File X.KBF nicht vorhanden");
}

// A disk that fills up halfway through the file: the write fails as such, and the old
// code file stays whole. The child process runs under a file size limit.
TEST(WriteCodeFile, AWriteThatFailsHalfwayKeepsTheOldFile) {
  TempDir t;
  t.Write("P.KBF", "old code");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With the signal ignored, a write past the limit returns an error; by default SIGXFSZ would
    // end the process. Signal setting and limit belong to the child, so the parent's own files are
    // not affected.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    CodeBuffer b;
    ResetCodeBuffer(b);
    uint16_t lc = 0;
    // 4000 bytes make a file of 33 records, 4224 bytes, so the limit of 1000 is reached partway
    // through.
    Fill(b, lc, 4000);
    std::string error;
    bool written = WriteCodeFile(b, t.Path("P.KBF"), error);
    // _exit runs neither destructors nor exit handlers, so the child does not tear down what the
    // parent still uses, such as `t`. The verdict travels in the exit code.
    _exit(!written && error == "Schreibfehler" ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(t.Read("P.KBF"), "old code");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(t.Dir())) files += !entry.is_directory();
  EXPECT_EQ(files, 1);  // no temporary file left behind
}

// Saves `count` bytes as the code file of the source `textName` at `textPath`.
bool SaveFor(FileSelection& files, const std::string& textName, const std::string& textPath,
             int count) {
  files.TextName = textName;
  files.TextPath = textPath;
  files.TextChosen = true;
  MessageLines lines;
  CodeBuffer b;
  ResetCodeBuffer(b);
  uint16_t lc = 0;
  Fill(b, lc, count);
  return SaveCodeFile(nullptr, files, lines, b);
}

TEST(SaveCodeFile, NamesTheFileAfterTheSourceAndChoosesIt) {
  TempDir t;
  t.Write("blink.ktf", "");
  FileSelection files;
  ASSERT_TRUE(SaveFor(files, UpperCase(t.Path("blink.ktf")), t.Path("blink.ktf"), 3));
  EXPECT_EQ(files.CodeName, UpperCase(t.Path("blink.KBF")));
  // The extension follows the case of the source's: .ktf gives .kbf here. CodeName is the same
  // path in upper case.
  EXPECT_EQ(files.CodePath, t.Path("blink.kbf"));
  EXPECT_TRUE(files.CodeChosen);
  EXPECT_EQ(t.Read("blink.kbf").size(), 256u);
}

TEST(SaveCodeFile, TheCodeNameIsTheNameOfTheFileWritten) {
  // A dot starts an extension only in the last part of the path: A.B/PROG gets .KBF appended,
  // while X.PA has its extension replaced.
  const std::pair<const char*, const char*> names[] = {
      {"PROG.KTF", "PROG.KBF"}, {"PROG", "PROG.KBF"}, {"X.PA", "X.KBF"}, {"A.B/PROG", "A.B/PROG.KBF"}};
  for (const auto& [text, code] : names) {
    TempDir t;
    std::filesystem::create_directory(t.Path("A.B"));
    FileSelection files;
    ASSERT_TRUE(SaveFor(files, text, t.Path(text), 1)) << text;
    EXPECT_EQ(files.CodeName, code);
    EXPECT_EQ(files.CodePath, t.Path(code));
  }
}

TEST(SaveCodeFile, AFailedWriteKeepsTheOldFileAndSaysSo) {
  TempDir t;
  t.Write("P.KBF", "old code");
  std::filesystem::create_directory(t.Path("Q.KBF"));  // a directory where the file should go
  FileSelection files;
  files.TextName = "Q.PAS";
  files.TextPath = t.Path("Q.PAS");
  files.TextChosen = true;
  // The failure has to clear this choice, or a later burn would take an older file for the code of
  // this source.
  files.CodeChosen = true;  // from an earlier translation
  MessageLines lines;
  MemoryBackend keys;
  Screen screen(keys);
  CodeBuffer b;
  ResetCodeBuffer(b);
  uint16_t lc = 0;
  Fill(b, lc, 3);
  EXPECT_FALSE(SaveCodeFile(&screen, files, lines, b));
  EXPECT_FALSE(files.CodeChosen);
  EXPECT_EQ(lines.Get(6), "File kann nicht ge\x94" "ffnet werden: Q.KBF");
  // At the cursor, inside the frame's inner columns.
  EXPECT_EQ(screen.RowText(1).substr(1, 31), "File kann nicht ge\x94" "ffnet werden");
  EXPECT_EQ(t.Read("P.KBF"), "old code");
}

// A source named like a code file is not overwritten by its own code.
TEST(SaveCodeFile, NeverReplacesItsOwnSource) {
  // Both names already carry the code extension, so the name derived for the code is the source
  // itself. The save is refused with the source untouched, and the buffer is emptied although
  // nothing was written.
  for (const char* name : {"self.kbf", "SELF.KBF"}) {
    TempDir t;
    t.Write(name, "NOP\r\n");
    FileSelection files;
    files.TextName = UpperCase(name);
    files.TextPath = t.Path(name);
    files.TextChosen = true;
    MessageLines lines;
    CodeBuffer b;
    ResetCodeBuffer(b);
    uint16_t lc = 0;
    Fill(b, lc, 3);
    EXPECT_FALSE(SaveCodeFile(nullptr, files, lines, b)) << name;
    EXPECT_FALSE(files.CodeChosen);
    EXPECT_EQ(lines.Get(6), "Codefile w\x84re die Quelldatei selbst: SELF.KBF");
    EXPECT_EQ(t.Read(name), "NOP\r\n");
    EXPECT_EQ(HeldBytes(b), 0u);
  }
}

TEST(RuntimeEntries, ThreeBytesApartFromTheBaseAndWrapping) {
  BoardConfig config;
  RuntimeEntries e;
  ComputeRuntimeEntries(config, e);
  EXPECT_EQ(e[0], 0x8000);
  EXPECT_EQ(e[1], 0x8003);
  EXPECT_EQ(e[100], 0x812C);
  config.RuntimeBase = 0x9000;
  ComputeRuntimeEntries(config, e);
  EXPECT_EQ(e[10], 0x901E);
  // Entries are base + 3 * index in 16 bits: $FF00 + 300 is $1002C, which wraps to $002C.
  config.RuntimeBase = 0xFF00;
  ComputeRuntimeEntries(config, e);
  EXPECT_EQ(e[100], 0x002C);
}

}  // namespace
}  // namespace tuko
