/*
 * Checks how references to names are patched into emitted code once the names are known, and how
 * the symbol listing and its hex helpers print. The fixup tests emit placeholder bytes, record a
 * fixup for each field, enter the targets in a NameTable and let ResolveFixups fill the fields.
 * They then read the image by offset, and look at the list, the ok flag and the message. The
 * listing test compares the whole printer file.
 */
#include <gtest/gtest.h>

#include "frontend/fixups.h"
#include "platform/printer.h"
#include "support/printer_channel.h"
#include "support/temp_dir.h"

namespace tuko {
namespace {

// Keeps a code buffer and its location counter together, since AddFixup and EmitByte need both.
struct Code {
  CodeBuffer buffer;
  uint16_t lc = 0x1000;
  explicit Code(uint16_t at = 0x1000) : lc(at) {
    ResetCodeBuffer(buffer);
    // With the load address equal to the first lc, image offset 0 is the byte at address `at`.
    buffer.LoadAddress = lc;
  }
  // The filler 0xEE differs from the placeholder 0, so a patch that spills over its field shows
  // up.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) EmitByte(0xEE, buffer, lc);
  }
  // A placeholder of `size` bytes with its fixup, as a translator emits it.
  void Reference(FixupList& list, const std::string& name, uint8_t kind, int size) {
    // The fixup has to come before the placeholder, while lc and the buffer still stand at the
    // field's first byte.
    AddFixup(list, name, lc, kind, buffer);
    for (int i = 0; i < size; ++i) EmitByte(0, buffer, lc);
  }
};

struct FixupCase {
  uint8_t kind;
  uint16_t target;
  // For a refused target this is the untouched zero placeholder; its length also sets how many
  // bytes are emitted.
  std::vector<uint8_t> field;   // the patched bytes, when it fits
  std::string message;          // else the message
  uint16_t at = 0x1000;         // where the field lies
};

// A branch distance counts from the byte after the field: from $1000 to $107F it is $107F - $1001
// = $7E. Accepted distances run from -128 to 126, so $1080, at 127, is refused. Across the border,
// $0010 - $FFF1 wraps to $1F.
TEST(ResolveFixups, EachKindPatchedOrRefused) {
  // The field lies at $1000 unless a case says otherwise.
  const FixupCase cases[] = {
      {FixupDirect, 0x00FF, {0xFF}, ""},
      {FixupDirect, 0x0100, {0x00}, "Adresse von ZIEL nicht DIR"},
      {FixupIndexed, 0x0012, {0x12}, ""},
      {FixupIndexed, 0x0100, {0x00}, "Adresse von ZIEL nicht IND,X bzw IND,Y"},
      {FixupExtended, 0xBEEF, {0xBE, 0xEF}, ""},
      {FixupBranch, 0x107F, {0x7E}, ""},
      {FixupBranch, 0x1080, {0x00}, "Branch auf ZIEL zu lang"},
      {FixupBranch, 0x1001 - 128, {0x80}, ""},
      {FixupBranch, 0x1001 - 129, {0x00}, "Branch auf ZIEL zu lang"},
      // Near the field across $FFFF/$0000: the distance wraps, forwards and backwards.
      {FixupBranch, 0x0010, {0x1F}, "", 0xFFF0},
      {FixupBranch, 0xFFF0, {0xDF}, "", 0x0010},
      {FixupBranch, 0x007F, {0x00}, "Branch auf ZIEL zu lang", 0xFFFF},
  };
  for (const auto& c : cases) {
    Code code(c.at);
    NameTable names;
    FixupList list;
    InsertName(names, "ZIEL", KindLabel, c.target);
    code.Reference(list, "ZIEL", c.kind, int(c.field.size()));
    // Text set beforehand shows that success leaves the line alone and a refusal replaces it.
    std::string line = "vorher";
    bool ok = true;
    ResolveFixups(names, list, code.buffer, line, ok);
    // The list is emptied whether or not the reference could be patched.
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(ok, c.message.empty()) << int(c.kind) << " " << c.target;
    EXPECT_EQ(line, c.message.empty() ? "vorher" : c.message);
    for (size_t i = 0; i < c.field.size(); ++i)
      EXPECT_EQ(ImageByte(code.buffer, uint32_t(i)), c.field[i]) << int(c.kind) << " " << c.target;
  }
}

TEST(ResolveFixups, FieldsAcrossCodeBlockBorders) {
  Code code;
  NameTable names;
  FixupList list;
  InsertName(names, "WEIT", KindLabel, 0xA1B2);
  InsertName(names, "VAR1", KindIntegerVar, 0x0042);
  // Fills offsets 0 to 510, so the two-byte field that follows has its high byte in one 512-byte
  // block and its low byte in the next.
  code.Fill(511);
  code.Reference(list, "WEIT", FixupExtended, 2);   // bytes 511 and 512
  // The image is 513 bytes long here; 510 more put the next field at 1023.
  code.Fill(510);
  code.Reference(list, "VAR1", FixupDirect, 1);     // byte 1023, the block's last
  code.Reference(list, "WEIT", FixupExtended, 2);   // 1024 and 1025: a mark at offset 512
  std::string line;
  bool ok = true;
  ResolveFixups(names, list, code.buffer, line, ok);
  EXPECT_TRUE(ok);
  // The bytes on either side of the split field must keep their filler.
  EXPECT_EQ(ImageByte(code.buffer, 510), 0xEE);
  EXPECT_EQ(ImageByte(code.buffer, 511), 0xA1);
  EXPECT_EQ(ImageByte(code.buffer, 512), 0xB2);
  EXPECT_EQ(ImageByte(code.buffer, 513), 0xEE);
  EXPECT_EQ(ImageByte(code.buffer, 1023), 0x42);
  EXPECT_EQ(ImageByte(code.buffer, 1024), 0xA1);
  EXPECT_EQ(ImageByte(code.buffer, 1025), 0xB2);
}

TEST(ResolveFixups, OldestFailingReferenceRemainsAndAllArePatched) {
  Code code;
  NameTable names;
  FixupList list;
  InsertName(names, "DA", KindLabel, 0x1234);
  // Fields lie at offsets 0, 2 and 4. The failure at 0 must not stop the patch at 2, and the one
  // at 4 must not replace the first message.
  code.Reference(list, "ERSTER", FixupExtended, 2);
  code.Reference(list, "DA", FixupExtended, 2);
  code.Reference(list, "ZWEITER", FixupExtended, 2);
  std::string line;
  bool ok = true;
  ResolveFixups(names, list, code.buffer, line, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(line, "ERSTER nicht deklariert");
  EXPECT_EQ(ImageByte(code.buffer, 2), 0x12);
  EXPECT_EQ(ImageByte(code.buffer, 3), 0x34);
}

// Enough references to fill several of the list's blocks; the oldest failing one is
// reported with the line it was made at.
TEST(ResolveFixups, ManyReferencesAndTheOriginOfTheFailure) {
  Code code;
  NameTable names;
  FixupList list;
  const int count = 2500;
  for (int n = 0; n < count; ++n) {
    std::string name(1, 'N');
    name += std::to_string(n);
    // Two names stay undeclared, far apart in the list, so the later failure could wrongly win.
    if (n != 700 && n != 2100) InsertName(names, name, KindLabel, uint16_t(n * 3));
    AddFixup(list, name, code.lc, FixupExtended, code.buffer, {n + 10, n + 1, n % 2 == 0});
    EmitByte(0, code.buffer, code.lc);
    EmitByte(0, code.buffer, code.lc);
  }
  std::string line;
  bool ok = true;
  FixupOrigin failed;
  ResolveFixups(names, list, code.buffer, line, ok, &failed);
  EXPECT_FALSE(ok);
  EXPECT_EQ(line, "N700 nicht deklariert");
  EXPECT_EQ(failed.mainLine, 710);
  EXPECT_EQ(failed.fileLine, 701);
  EXPECT_TRUE(failed.inInclude);
  EXPECT_EQ(list.count, 0u);
  for (int n = 0; n < count; ++n) {
    // Undeclared names keep the zero placeholder. For n = 701 the value is 2103, or $0837, so
    // offsets 1402 and 1403 hold 08 and 37.
    const uint16_t want = n == 700 || n == 2100 ? 0 : uint16_t(n * 3);
    ASSERT_EQ(ImageByte(code.buffer, uint32_t(2 * n)), want >> 8) << n;
    ASSERT_EQ(ImageByte(code.buffer, uint32_t(2 * n + 1)), want & 0xFF) << n;
  }
}

TEST(ResolveFixups, NamesAreCutToNine) {
  Code code;
  NameTable names;
  FixupList list;
  // Both spellings shorten to LANGERNAM, so a reference to one finds the label entered as the
  // other.
  InsertName(names, "LANGERNAMEA", KindLabel, 0x0102);
  code.Reference(list, "LANGERNAMEB", FixupExtended, 2);
  EXPECT_EQ(FixupAt(list, 0).name, "LANGERNAM");
  std::string line;
  bool ok = true;
  ResolveFixups(names, list, code.buffer, line, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ImageByte(code.buffer, 1), 0x02);
}

TEST(HexHelpers, UpperCaseDigits) {
  EXPECT_EQ(HexWord(0x0000), "0000");
  EXPECT_EQ(HexWord(0xABCD), "ABCD");
  EXPECT_EQ(HexWord(0x09F0), "09F0");
  std::string line = "A000: ";
  HexByteField(0x3C, line);
  HexByteField(0x0A, line);
  EXPECT_EQ(line, "A000: 3C 0A ");
  // A field adds two digits and a blank; starting from 130 characters, the line must end at
  // exactly ListLineMax.
  std::string full(130, 'x');
  HexByteField(0xFF, full);
  EXPECT_EQ(full.size(), ListLineMax);
}

// The printer channel stays open for the run once used, so both listings go to one file.
TEST(ListSymbols, FourEntriesALineAndEmptyGroups) {
  test::TempDir dir;
  // Declared after dir, so it is destroyed first, while the directory still exists.
  test::PrinterChannel printer(dir.Path("LISTE.LST"));
  NameTable names;
  const char* labels[] = {"LOOP", "A1", "B2", "C3", "D4", "E5"};
  uint16_t address = 0x1234;
  // Addresses follow the order of insertion but the listing goes by name: LOOP has the lowest
  // address, $1234, and still comes last.
  for (const char* l : labels) InsertName(names, l, KindLabel, address++);
  InsertName(names, "X%", KindIntegerVar, 0x0100);
  InsertName(names, "S$", KindStringVar, 0x0200);
  InsertName(names, "R", KindRealVar, 0x0300);
  InsertName(names, "PRINT", 8, 0);  // neither a label nor a variable
  ASSERT_TRUE(ListSymbols(names));
  // An empty table still prints both headings, with no entry lines between them.
  NameTable empty;
  ASSERT_TRUE(ListSymbols(empty));
  EXPECT_EQ(dir.Read("LISTE.LST"),
            "\r\n\r\nSprunglabel:\r\n"
            "A1        $1235   B2        $1236   C3        $1237   D4        $1238   \r\n"
            "E5        $1239   LOOP      $1234   \r\n"
            "\r\nVariable:\r\n"
            "R         $0300   S$        $0200   X%        $0100   \r\n"
            "\r\n\r\nSprunglabel:\r\n\r\nVariable:\r\n");
}

}  // namespace
}  // namespace tuko
