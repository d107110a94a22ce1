/*
 * Burns a code file into the EEPROM of a fake board through ProgramEeprom, then compares the bytes
 * the board took, the message lines and the result with what is expected. The fixture lays down a
 * good programmer file and the configuration; a test then writes its code file with Choose, brings
 * up the board with Start, scripts the keys and calls Burn. On the line come a speed byte, the
 * 256-byte programmer, the load address, chunks of 65 bytes and the start answer, so the number of
 * bytes received tells how far a burn got.
 */
#include "boardlink/eeprom.h"

#include "board_fixture.h"

namespace tuko::test {
namespace {

// The literal is split after \x9A because a hex escape takes in the hex digits that follow it: the
// b and e of the next letters would become part of the number. The messages further down are split
// for the same reason, but not before an r.
const std::string BurnFailed = "Fehlerhafte \x9A" "bertragung";
const std::string ResetHint = "TUKO kurz ausschalten oder RESET geben";
const std::string Standalone = "  Programm als Standalone-Sytem gestartet....";

// The bytes of a KBF file's image as the board link reads it: the records, the last one
// with its padding.
std::vector<uint8_t> Held(const std::vector<uint8_t>& image, uint8_t pad = 0xEE) {
  // 100 bytes grow to 128 and 1000 to 1024; a multiple of 128 stays as it is, and so does an empty
  // image. The pad has to match the fill in the code file, since BurnBytes expects the padding on
  // the line too.
  std::vector<uint8_t> held = image;
  while (held.size() % 128 != 0) held.push_back(pad);
  return held;
}

class EepromTest : public BoardTest {
 protected:
  EepromTest() {
    // The programmer has to be 256 bytes long, and BurnBytes puts this same image in front of the
    // expected bytes. A test that needs a bad programmer file spoils it after this constructor has
    // run.
    progImage = Pattern(256, 0x23);
    dir.Write("EEPR256.KBF", KbfFile(0x0000, progImage));
    config.EepromProgFile = dir.Path("EEPR256.KBF");
    config.MemoryKind = "EEPR256";
    // Pauses of 50 and 100 ms: room for the fake board's thread on a loaded machine.
    config.DelayCount = 50;
    role = fake::BlockRole::EepromProgrammer;
  }
  void Choose(uint16_t load, const std::vector<uint8_t>& image, int count = -1) {
    dir.Write("CODE.KBF", KbfFile(load, image, count));
    files.CodeName = "CODE.KBF";
    files.CodePath = dir.Path("CODE.KBF");
    files.CodeChosen = true;
  }
  // What a good burn puts on the line up to the start answer: the speed byte, the
  // programmer, the load address and the chunks of the first `count` image bytes.
  std::vector<uint8_t> BurnBytes(uint16_t load, const std::vector<uint8_t>& image,
                                 size_t chunks) const {
    std::vector<uint8_t> out = progImage;
    out.insert(out.begin(), 0xFF);
    out.push_back(uint8_t(load >> 8));
    out.push_back(uint8_t(load));
    // Chunks are cut from the padded image, so chunks * 64 must not exceed its size: 100 image
    // bytes are held as 128 and give at most two chunks. More would read past the end of `held`.
    std::vector<uint8_t> held = Held(image);
    for (size_t k = 0; k < chunks; ++k) {
      out.push_back(0x40);
      out.insert(out.end(), held.begin() + long(k * 64), held.begin() + long(k * 64 + 64));
    }
    return out;
  }
  bool Burn(const HostSessionFn& host = {}) {
    return ProgramEeprom(screen, files, config, lines, host);
  }
  // The start question was asked: the burn was reported as correct.
  bool Asked() const { return screen.RowText(11).find("Daten korrekt") != std::string::npos; }

  FileSelection files;
  std::vector<uint8_t> progImage;
};

struct Size {
  const char* name;
  uint16_t load;
  size_t bytes;
  // The size in bytes rounded up to whole chunks of 64: 100 gives 2, 1000 gives 16.
  size_t chunks;
};
void PrintTo(const Size& c, std::ostream* os) { *os << c.name; }
class EepromSizeTest : public EepromTest, public ::testing::WithParamInterface<Size> {};

TEST_P(EepromSizeTest, BurnsTheImageInChunks) {
  const Size& c = GetParam();
  auto image = Pattern(c.bytes, 0x5B);
  Choose(c.load, image);
  Start();
  // The answers are used in this order: Return confirms that the board was reset, s answers the
  // start question after the last chunk.
  keys.Answer("\r");
  keys.Answer("s");
  EXPECT_FALSE(Burn());
  EXPECT_TRUE(Asked()) << lines.Get(2) << lines.Get(3) << lines.Get(5);
  EXPECT_EQ(lines.Get(3), Standalone);
  const fake::FakeBoard& b = Settled();
  auto expect = BurnBytes(c.load, image, c.chunks);
  expect.push_back(0xFF);
  EXPECT_EQ(b.received, expect);
  EXPECT_EQ(b.chunks.size(), c.chunks);
  // The fake's EEPROM is indexed from its first address: $A010 gives offset 0x2010, and 128 bytes
  // at $FF80 take 0x7F80 to 0x7FFF.
  size_t at = c.load - fake::EepromStart;
  EXPECT_EQ(std::vector<uint8_t>(b.eeprom.begin() + long(at), b.eeprom.begin() + long(at + c.bytes)),
            image);
  EXPECT_EQ(b.strayWrites, 0);
}

// A count of 32768 does not fit a signed 16-bit number: every chunk is burned all the same.
INSTANTIATE_TEST_SUITE_P(Sizes, EepromSizeTest,
                         ::testing::Values(Size{"Hundred", 0xA000, 100, 2},
                                           Size{"OneRecord", 0xA000, 128, 2},
                                           Size{"TwoBlocks", 0xC000, 1024, 16},
                                           Size{"Unaligned", 0xA010, 1000, 16},
                                           Size{"WholeEeprom", 0x8000, 32768, 512},
                                           Size{"EndsAtFFFF", 0xFF80, 128, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartKey {
  const char* name;
  int key;         // a character, or KeyExtended + a scan code
  uint8_t answer;  // the byte sent
  bool hosted;
  std::string line3;
};
void PrintTo(const StartKey& c, std::ostream* os) { *os << c.name; }
class EepromStartTest : public EepromTest, public ::testing::WithParamInterface<StartKey> {};

TEST_P(EepromStartTest, SendsItsAnswer) {
  const StartKey& c = GetParam();
  Choose(0xE000, Pattern(10, 3));
  Start();
  keys.Answer("\r");
  if (c.key >= KeyExtended) keys.AnswerPress(c.key - KeyExtended);
  else keys.Answer(std::string(1, char(c.key)));
  bool ran = false;
  // The host function runs for H alone, and its return value becomes the result of the burn. For
  // the other keys it must stay uncalled, which `ran` shows.
  EXPECT_EQ(Burn([&](Screen& s, BoardPort& port) {
              ran = true;
              EXPECT_EQ(s.RowText(11), std::string(80, ' '));  // the screen was cleared
              return !port.failed;
            }),
            c.hosted);
  EXPECT_EQ(ran, c.hosted);
  EXPECT_EQ(lines.Get(3), c.line3);
  EXPECT_TRUE(keys.ScriptDone());  // a function key's scan code is not left for the menu
  const fake::FakeBoard& b = Settled();
  EXPECT_EQ(b.startAnswer, c.answer);
  // The 10 image bytes fill up to one chunk, so the total is 325: speed byte, programmer, two
  // address bytes, 65 bytes of chunk and the answer. A start that is declined still sends its
  // answer byte, 0x00.
  EXPECT_EQ(b.received.size(), 1 + 256 + 2 + 65 + 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EepromStartTest,
    ::testing::Values(StartKey{"S", 's', 0xFF, false, Standalone},
                      StartKey{"H", 'H', 0xF0, true, ""},
                      StartKey{"N", 'n', 0x00, false, ResetHint},
                      StartKey{"Other", 'x', 0x00, false, ResetHint},
                      StartKey{"FunctionKey", KeyExtended + Scan::F1, 0x00, false, ResetHint}),
    [](const auto& info) { return std::string(info.param.name); });

// A chunk whose sum is wrong or missing, or during which the line goes away, ends the
// burn there: no later chunk, no start answer, and the lines name the chunk's addresses.
struct ChunkFault {
  const char* name;
  fake::FakeFaults faults;
  size_t failing;  // the chunk that fails
  std::string line3;
};
void PrintTo(const ChunkFault& c, std::ostream* os) { *os << c.name; }
class EepromChunkFaultTest : public EepromTest, public ::testing::WithParamInterface<ChunkFault> {};

fake::FakeFaults WrongSumAt(int k) {
  fake::FakeFaults f;
  f.wrongSumAt = k;
  return f;
}
fake::FakeFaults NoSumAt(int k) {
  fake::FakeFaults f;
  f.noSumAt = k;
  return f;
}
fake::FakeFaults ClosedIn(int chunk) {
  fake::FakeFaults f;
  // The board goes away 30 bytes into the chunk; for chunk 5 that is after 1 + 256 + 2 + 325 + 30
  // = 614 bytes. The chunk stays incomplete, so the burn reports a missing sum, not a wrong one.
  f.closeAfter = 1 + 256 + 2 + 65 * chunk + 30;
  return f;
}

TEST_P(EepromChunkFaultTest, EndsTheBurnAtThatChunk) {
  const ChunkFault& c = GetParam();
  auto image = Pattern(1024, 0x61);  // 16 chunks from $A000
  Choose(0xA000, image);
  Start(c.faults);
  keys.Answer("\r");
  EXPECT_FALSE(Burn());
  EXPECT_FALSE(Asked());
  EXPECT_EQ(lines.Get(2), BurnFailed);
  EXPECT_EQ(lines.Get(3), c.line3);
  EXPECT_EQ(lines.Get(4), ResetHint);
  const fake::FakeBoard& b = Settled();
  EXPECT_EQ(b.startAnswer, -1);
  if (c.faults.closeAfter < 0) {
    // The failing chunk itself has gone out whole, because its sum is judged after its last byte;
    // hence failing + 1. A fault in chunk 0 leaves 324 bytes received.
    EXPECT_EQ(b.received, BurnBytes(0xA000, image, c.failing + 1));
  } else {
    // The comparison stops after 32 characters, the length of this text, so the line may go on
    // after it.
    EXPECT_EQ(lines.Get(5).substr(0, 32), "Verbindung zum TUKO unterbrochen");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EepromChunkFaultTest,
    ::testing::Values(
        ChunkFault{"WrongSumFirst", WrongSumAt(0), 0, "  falsche Pr\x81" "fsumme vom TUKO f\x81r $A000..$A03F"},
        ChunkFault{"WrongSumThird", WrongSumAt(2), 2, "  falsche Pr\x81" "fsumme vom TUKO f\x81r $A080..$A0BF"},
        ChunkFault{"WrongSumLast", WrongSumAt(15), 15, "  falsche Pr\x81" "fsumme vom TUKO f\x81r $A3C0..$A3FF"},
        ChunkFault{"NoSumFirst", NoSumAt(0), 0, "  keine Pr\x81" "fsumme vom TUKO f\x81r $A000..$A03F"},
        ChunkFault{"NoSumMiddle", NoSumAt(8), 8, "  keine Pr\x81" "fsumme vom TUKO f\x81r $A200..$A23F"},
        ChunkFault{"NoSumLast", NoSumAt(15), 15, "  keine Pr\x81" "fsumme vom TUKO f\x81r $A3C0..$A3FF"},
        ChunkFault{"ClosedInChunk", ClosedIn(5), 5, "  keine Pr\x81" "fsumme vom TUKO f\x81r $A140..$A17F"}),
    [](const auto& info) { return std::string(info.param.name); });

// A programmer that does not come through: nothing of the code file is sent.
struct ProgrammerFault {
  const char* name;
  fake::FakeFaults faults;
};
void PrintTo(const ProgrammerFault& c, std::ostream* os) { *os << c.name; }
class EepromProgrammerFaultTest : public EepromTest,
                                  public ::testing::WithParamInterface<ProgrammerFault> {};

// The parameter is a plain function pointer. A generic lambda without captures converts to it, its
// auto& becoming FakeFaults&; one with captures would not.
fake::FakeFaults With(void (*set)(fake::FakeFaults&)) {
  fake::FakeFaults f;
  set(f);
  return f;
}

TEST_P(EepromProgrammerFaultTest, EndsBeforeTheCode) {
  const ProgrammerFault& c = GetParam();
  Choose(0xA000, Pattern(300, 1));
  Start(c.faults);
  keys.Answer("\r");
  EXPECT_FALSE(Burn());
  EXPECT_FALSE(Asked());
  EXPECT_EQ(lines.Get(3),
            Cut("\x9A" "bertragung der Datei " + config.EepromProgFile + " nicht gelungen", MessageMax));
  const fake::FakeBoard& b = Settled();
  // This is an upper bound because a fault can stop the transfer within the programmer. 257 bytes
  // are the speed byte and the programmer; the next byte would already be the load address.
  EXPECT_LE(b.received.size(), 1 + 256u);
  EXPECT_TRUE(b.chunks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EepromProgrammerFaultTest,
    ::testing::Values(
        ProgrammerFault{"Silent", With([](auto& f) { f.silent = true; })},
        ProgrammerFault{"WrongLastEcho", With([](auto& f) { f.wrongEchoAt = 255; })},
        ProgrammerFault{"NoReport", With([](auto& f) { f.noProgrammerReady = true; })}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EepromTest, StrayBytesBeforeTheReportAreNotTheReport) {
  fake::FakeFaults f;
  f.strayBeforeReady = {0x00, 0x3C};
  auto image = Pattern(200, 9);
  Choose(0xB000, image);
  Start(f);
  keys.Answer("\r");
  keys.Answer("n");
  EXPECT_FALSE(Burn());
  EXPECT_TRUE(Asked()) << lines.Get(3);
  const fake::FakeBoard& b = Settled();
  // 0x3000 is $B000 counted from $8000, the start of the EEPROM. The answer n declines the start
  // alone; the image is burned by then.
  EXPECT_EQ(std::vector<uint8_t>(b.eeprom.begin() + 0x3000, b.eeprom.begin() + 0x3000 + 200), image);
}

TEST_F(EepromTest, EscapeSendsNothing) {
  Choose(0xA000, Pattern(10, 1));
  Start();
  keys.Type("\r");    // typed before the request: it does not stand for a reset board
  keys.Answer("x");  // other keys are ignored
  keys.Answer("\x1b");
  EXPECT_FALSE(Burn());
  EXPECT_EQ(lines.Get(3), "EEprom wird nicht programmiert");
  EXPECT_EQ(screen.RowText(13).substr(2, 40), "TUKO einschalten oder Reset-Impuls geben");
  EXPECT_TRUE(Stopped().received.empty());
}

// Code files and programmers that cannot be burned are refused before anything is sent.
struct Refusal {
  const char* name;
  uint16_t load;
  size_t bytes;
  int count;       // the header's count, -1: the image's size
  int line;
  std::string message;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
class EepromRefusalTest : public EepromTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(EepromRefusalTest, NothingIsSent) {
  const Refusal& c = GetParam();
  Choose(c.load, Pattern(c.bytes, 2), c.count);
  Start();
  keys.Answer("\r");
  EXPECT_FALSE(Burn());
  EXPECT_EQ(lines.Get(c.line), c.message);
  EXPECT_TRUE(Stopped().received.empty());
}

// The end addresses in the messages include the fill up to a whole chunk: 100 bytes from $7FC0
// reach $803F, and 16 bytes from $FFF0, which by themselves end at $FFFF, reach $1002F. In the
// first case 100 bytes make one record of 128, fewer than the 300 the header names.
INSTANTIATE_TEST_SUITE_P(
    Files, EepromRefusalTest,
    ::testing::Values(
        Refusal{"CountBeyondRecords", 0xA000, 100, 300, 4,
                "  der Kopf nennt 300 Bytes, die Datei enth\x84lt 128"},
        Refusal{"BelowEeprom", 0x7FC0, 100, -1, 3,
                "Code $7FC0..$803F passt nicht ins EEprom $8000..$FFFF"},
        Refusal{"PastFFFF", 0xFFC0, 100, -1, 3,
                "Code $FFC0..$1003F passt nicht ins EEprom $8000..$FFFF"},
        Refusal{"FillPastFFFF", 0xFFF0, 16, -1, 3,
                "Code $FFF0..$1002F passt nicht ins EEprom $8000..$FFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EepromTest, MissingOrShortFilesSendNothing) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string line3;
  };
  const std::string prog = config.EepromProgFile;
  // The lambdas capture by reference, so files.CodePath is read when spoil runs, after Choose has
  // set it.
  const Case cases[] = {
      {"no programmer", [&] { std::filesystem::remove(prog); },
       Cut("Fehler beim Lesen der Datei " + prog, MessageMax)},
      {"short programmer", [&] { dir.Write("EEPR256.KBF", KbfFile(0, Pattern(128, 1))); },
       Cut("Datei " + prog + " enth\x84lt keinen Programmier-Block (256 Bytes)", MessageMax)},
      {"no code file", [&] { std::filesystem::remove(files.CodePath); }, "Fehler beim Einlesen"},
  };
  for (const Case& c : cases) {
    // Both files are written anew in each round because the case before removed or replaced one of
    // them. spoil has to come after this, or its damage would be undone.
    dir.Write("EEPR256.KBF", KbfFile(0x0000, progImage));
    Choose(0xA000, Pattern(10, 1));
    c.spoil();
    Start();
    keys.Answer("\r");
    lines.Clear();
    EXPECT_FALSE(Burn()) << c.what;
    EXPECT_EQ(lines.Get(3), c.line3) << c.what;
    EXPECT_TRUE(Stopped().received.empty()) << c.what;
  }
}

}  // namespace
}  // namespace tuko::test
