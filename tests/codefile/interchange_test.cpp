/*
 * Checks the conversion between a code image and two text formats, S-records and Intel HEX,
 * against exact strings. SRecordText and IntelHexText turn a CodeImage into text; ReadInterchange
 * turns text back into an image, with notes on oddities it accepts, or an error and its line for
 * input it refuses. A table of small files drives the reader, and the round trip joins both
 * directions to the KBF code file through CodeBuffer.
 */
#include "codefile/interchange.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tuko {
namespace {

// The step 13 is odd, so 256 different values come before one repeats, and i >> 8 adds one for
// each further 256 bytes. Byte 256 is therefore seed + 1, not seed, and data shifted by 256 bytes
// does not compare equal.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 13 + (i >> 8));
  return v;
}

// The S1 count 06 covers two address bytes, three data bytes and the sum. 06+A0+00+86+01+39 is
// $166, and the complement of its low byte $66 is $99. HEX counts only the data bytes and negates
// the sum instead: 03+A0+00+00+86+01+39 is $163, which gives $9D.
TEST(Interchange, WritesSRecordsAndHexWithTheirSums) {
  CodeImage image{0xA000, {0x86, 0x01, 0x39}};
  EXPECT_EQ(SRecordText(image), "S106A00086013999\r\nS903A0005C\r\n");
  EXPECT_EQ(IntelHexText(image), ":03A000008601399D\r\n:00000001FF\r\n");
}

TEST(Interchange, RecordsCarryUpTo32And16Bytes) {
  // $23 is 35, that is 32 data bytes, two for the address and one for the sum; $0B leaves 8 data
  // bytes, at $B000 + 32 = $B020. HEX reaches the same last address after two records of 16.
  CodeImage image{0xB000, Bytes(40, 1)};
  std::string s19 = SRecordText(image), hex = IntelHexText(image);
  EXPECT_EQ(s19.substr(0, 8), "S123B000");      // 32 bytes, then 8
  EXPECT_EQ(s19.substr(s19.find("\r\n") + 2, 8), "S10BB020");
  EXPECT_EQ(hex.substr(0, 9), ":10B00000");     // 16, 16, then 8
  EXPECT_NE(hex.find(":08B02000"), std::string::npos);
}

// Small files of both formats: the image they give, or the error and its line.
struct Case {
  const char* what;
  const char* text;
  uint16_t load;
  std::vector<uint8_t> bytes;  // empty: an error is expected
  // 0 where the error concerns the file as a whole, such as an empty one; not compared when the
  // file is read successfully.
  int line;
  const char* message;         // the error, or a note that must be there
};

// 252 data bytes, 0 to 251, at $1000: a record longer than any TUKO writes.
const char* const LongRecord =
    "S1FF1000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E"
    "1F202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F4041424344"
    "45464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F606162636465666768696A"
    "6B6C6D6E6F707172737475767778797A7B7C7D7E7F808182838485868788898A8B8C8D8E8F90"
    "9192939495969798999A9B9C9D9E9FA0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6"
    "B7B8B9BABBBCBDBEBFC0C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDC"
    "DDDEDFE0E1E2E3E4E5E6E7E8E9EAEBECEDEEEFF0F1F2F3F4F5F6F7F8F9FAFB66"
    "\r\nS9030000FC\r\n";

const Case Cases[] = {
    {"S19 as objcopy writes it", "S00600004844521B\r\nS106A00086013999\r\nS5030001FB\r\nS903A0005C\r\n",
     0xA000, {0x86, 0x01, 0x39}, 0, ""},
    {"S19 in lower case, LF only", "s106a00086013999\ns903a0005c\n", 0xA000, {0x86, 0x01, 0x39}, 0, ""},
    {"S2 record below $10000", "S20700A00086013998\r\nS804000000FB\r\n", 0xA000, {0x86, 0x01, 0x39}, 0, ""},
    {"S3 record below $10000", "S3080000A00086013997\r\nS70500000000FA\r\n", 0xA000, {0x86, 0x01, 0x39}, 0, ""},
    {"HEX with 04 of zero and 05", ":020000040000FA\r\n:03A000008601399D\r\n:0400000500000000F7\r\n:00000001FF\r\n",
     0xA000, {0x86, 0x01, 0x39}, 0, ""},
    {"HEX with 03", ":0400000300000000F9\r\n:03A000008601399D\r\n:00000001FF\r\n", 0xA000, {0x86, 0x01, 0x39}, 0, ""},
    {"records out of order, a gap filled with $FF", "S104A0037DDB\r\nS104A00086D5\r\nS9030000FC\r\n",
     0xA000, {0x86, 0xFF, 0xFF, 0x7D}, 0, "L\x81" "cke $A001..$A002 mit $FF gef\x81llt"},
    {"the same bytes twice", "S105A0008601D3\r\nS105A0008601D3\r\nS9030000FC\r\n", 0xA000, {0x86, 0x01}, 0, ""},
    {"bad S19 check sum", "S106A0008601399A\r\nS903A0005C\r\n", 0, {}, 1, "falsche Pr\x81" "fsumme"},
    {"bad HEX check sum", ":03A000008601399E\r\n:00000001FF\r\n", 0, {}, 1, "falsche Pr\x81" "fsumme"},
    {"two bytes for one address", "S104A00086D5\r\nS104A00087D4\r\nS9030000FC\r\n", 0, {}, 2,
     "$A000 erh\x84lt hier $87, in Zeile 1 aber $86"},
    {"odd digits", "S106A0008601399\r\n", 0, {}, 1, "fehlerhafter S-Satz"},
    {"not hex", "S106A00086013G99\r\n", 0, {}, 1, "fehlerhafter S-Satz"},
    {"count does not fit the line", "S107A00086013999\r\n", 0, {}, 1, "L\x84nge $07 passt nicht zum Satz"},
    {"S4 does not exist", "S4030000FC\r\n", 0, {}, 1, "fehlerhafter S-Satz"},
    {"a HEX record among S-records", "S104A00086D5\r\n:03A000008601399D\r\n", 0, {}, 2, "fehlerhafte Zeile"},
    {"neither format", "hello\r\n", 0, {}, 1, "weder S-Satz noch HEX-Satz"},
    {"S1 past $FFFF", "S105FFFF0102F9\r\n", 0, {}, 1, "Adresse $10000 liegt hinter $FFFF"},
    {"S2 past $FFFF", "S2050100008673\r\n", 0, {}, 1, "Adresse $10000 liegt hinter $FFFF"},
    {"HEX 04 past $FFFF", ":020000040001F9\r\n:010000008679\r\n", 0, {}, 2, "Adresse $10000 liegt hinter $FFFF"},
    {"HEX unknown type", ":00000006FA\r\n", 0, {}, 1, "unbekannte Satzart $06"},
    {"a record after the end", "S9030000FC\r\nS104A00086D5\r\n", 0, {}, 2, "Satz nach dem Endesatz"},
    {"empty file", "", 0, {}, 0, "die Datei ist leer"},
    {"blank lines only", "\r\n  \r\n", 0, {}, 0, "die Datei ist leer"},
    {"no data", "S00600004844521B\r\nS9030000FC\r\n", 0, {}, 0, "die Datei enth\x84lt keine Daten"},
};

TEST(Interchange, ReadsSmallFiles) {
  for (const Case& c : Cases) {
    CodeImage image;
    std::vector<std::string> notes;
    InterchangeError error;
    bool ok = ReadInterchange(c.text, image, notes, error);
    bool wantError = c.bytes.empty() && c.load == 0;
    if (wantError) {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_EQ(error.line, c.line) << c.what;
      EXPECT_EQ(error.message, c.message) << c.what;
      continue;
    }
    // ASSERT ends the whole table here, because image and notes mean nothing after a failed read;
    // the error cases above use EXPECT and go on to the next case.
    ASSERT_TRUE(ok) << c.what << ": line " << error.line << ": " << error.message;
    EXPECT_EQ(image.LoadAddress, c.load) << c.what;
    EXPECT_EQ(image.bytes, c.bytes) << c.what;
    if (*c.message) {
      ASSERT_EQ(notes.size(), 1u) << c.what;
      EXPECT_EQ(notes[0], c.message) << c.what;
    } else {
      EXPECT_TRUE(notes.empty()) << c.what << ": " << notes[0];
    }
  }
}

// $FF is the largest count two digits can hold: 2 address bytes, 252 data bytes and the sum. The
// data runs from 0 to 251, so each byte must equal its index.
TEST(Interchange, ALongRecordIsReadWhole) {
  CodeImage image;
  std::vector<std::string> notes;
  InterchangeError error;
  ASSERT_TRUE(ReadInterchange(LongRecord, image, notes, error)) << error.message;
  EXPECT_EQ(image.LoadAddress, 0x1000);
  ASSERT_EQ(image.bytes.size(), 252u);
  for (size_t i = 0; i < image.bytes.size(); ++i) EXPECT_EQ(image.bytes[i], i) << i;
}

TEST(Interchange, AFileWithoutEndRecordIsReadWithANote) {
  CodeImage image;
  std::vector<std::string> notes;
  InterchangeError error;
  ASSERT_TRUE(ReadInterchange("S104A00086D5\r\n", image, notes, error));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "kein Endesatz: ist die Datei vollst\x84ndig?");
}

// KBF -> S19 -> KBF and KBF -> HEX -> KBF keep the load address, the count and the bytes,
// through real files.
TEST(Interchange, RoundTripsThroughFiles) {
  // 300 and 1000 bytes need several records, 32 fill exactly one S-record, and 256 bytes at $FF00
  // end on $FFFF, the last address allowed.
  struct Trip {
    uint16_t load;
    size_t bytes;
  } trips[] = {{0xA000, 1}, {0x8000, 300}, {0xB5F0, 1000}, {0x0000, 32}, {0xFF00, 256}};
  test::TempDir dir;
  for (const Trip& t : trips) {
    for (bool srec : {true, false}) {
      CodeBuffer buffer;
      CodeImage original{t.load, Bytes(t.bytes, uint8_t(t.load >> 8))};
      CodeBufferOfImage(original, buffer);
      std::string error;
      ASSERT_TRUE(WriteCodeFile(buffer, dir.Path("A.KBF"), error)) << error;
      CodeBuffer read;
      ASSERT_TRUE(ReadCodeFile(read, dir.Path("A.KBF"), "A.KBF", error)) << error;
      CodeImage image;
      ASSERT_TRUE(ImageOfCodeFile(read, image, error)) << error;
      std::string text = srec ? SRecordText(image) : IntelHexText(image);
      CodeImage back;
      std::vector<std::string> notes;
      InterchangeError ierror;
      ASSERT_TRUE(ReadInterchange(text, back, notes, ierror)) << ierror.message;
      EXPECT_TRUE(notes.empty());
      CodeBuffer again;
      CodeBufferOfImage(back, again);
      // A second file name, so that the last read cannot pick up the bytes stored before the
      // conversion.
      ASSERT_TRUE(WriteCodeFile(again, dir.Path("B.KBF"), error)) << error;
      CodeBuffer last;
      ASSERT_TRUE(ReadCodeFile(last, dir.Path("B.KBF"), "B.KBF", error)) << error;
      EXPECT_EQ(last.LoadAddress, t.load);
      EXPECT_EQ(last.ByteCount, t.bytes);
      CodeImage result;
      ASSERT_TRUE(ImageOfCodeFile(last, result, error)) << error;
      EXPECT_EQ(result.bytes, original.bytes) << t.load << (srec ? " S19" : " HEX");
    }
  }
}

TEST(Interchange, ImagesThatCannotBeWritten) {
  std::string error;
  CodeBuffer buffer;
  CodeBufferOfImage(CodeImage{0xA000, Bytes(100, 1)}, buffer);
  CodeImage image;
  buffer.ByteCount = 300;  // more than the 100 bytes the records hold
  EXPECT_FALSE(ImageOfCodeFile(buffer, image, error));
  EXPECT_EQ(error, "der Kopf nennt 300 Bytes, die Datei enth\x84lt 100");
  CodeBuffer wraps;
  // The last byte would lie at $FFF0 + 32 - 1 = $1000F. The refusal is expected from
  // ImageOfCodeFile, not while the buffer is filled.
  CodeBufferOfImage(CodeImage{0xFFF0, Bytes(32, 1)}, wraps);
  EXPECT_FALSE(ImageOfCodeFile(wraps, image, error));
  EXPECT_EQ(error, "der Code $FFF0..$1000F l\x84uft \x81" "ber $FFFF hinaus");
}

}  // namespace
}  // namespace tuko
