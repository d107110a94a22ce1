/*
 * Drives the programming of the board's CONFIG register from typed keys to the bytes on the line,
 * with a fake board at the other end. A test scripts its keys and starts the board, then lets the
 * programmer run and compares message lines, screen row 13 and what the board recorded. The keys
 * must be scripted before the run, and the board is stopped before its record is read.
 */
#include "boardlink/config_register.h"

#include "board_fixture.h"

namespace tuko::test {
namespace {

const std::string BadValue = "\afalsche Wertzuweisung f\x81r CONFIG-Register";

TEST(ConfigValue, TakesUpToSixHexDigitsOfAByte) {
  // A refused text gives -1. "10003F" is $10003F, whose low 16 bits are $003F, so a 16-bit parse
  // would take it for $3F. "0000000" has the value 0 but fails on its seven digits.
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"3f", 0x3F}, {"3F", 0x3F}, {"0", 0}, {"ff", 0xFF}, {"0000FF", 0xFF},
               {"100", -1},  {"", -1},     {"0G", -1}, {" 3f", -1}, {"-1", -1},
               // 65536 is no small value: digits that would wrap round to $00 are refused.
               {"10000", -1}, {"10003F", -1}, {"0000000", -1}};
  for (const Case& c : cases) EXPECT_EQ(ConfigValue(c.text), c.value) << '"' << c.text << '"';
}

class ConfigTest : public BoardTest {
 protected:
  ConfigTest() {
    confImage = Pattern(256, 0x31);
    dir.Write("Conf6811.KBF", KbfFile(0x0000, confImage));
    config.ConfFile = dir.Path("Conf6811.KBF");
    // A pause of 50 ms before the speed byte: room for the fake board's thread to see the
    // rate set before the byte comes.
    config.DelayCount = 50;
    // Start() copies the role into the board, so it has to be set before a test calls Start().
    role = fake::BlockRole::ConfigProgrammer;
  }
  void Program() { ProgramConfigRegister(screen, config, lines); }
  std::vector<uint8_t> confImage;
};

TEST_F(ConfigTest, ProgramsTheTypedValue) {
  Start();
  // The first Return answers the request to switch on or reset the board; the value comes only
  // after it.
  keys.Answer("\r");
  keys.Answer("3f\r");
  Program();
  EXPECT_EQ(lines.Get(2), "Configprogrammierung durchgef\x81hrt");
  EXPECT_EQ(lines.Get(4), "Der neue Wert $3F  wird erst nach einem RESET des Tuko g\x81ltig");
  // The value stood in the box while it was sent.
  EXPECT_EQ(screen.RowText(13).substr(2, 43), "        Programmiere Configregister mit $3F");
  const fake::FakeBoard& b = Settled();
  std::vector<uint8_t> expect{0xFF};
  expect.insert(expect.end(), confImage.begin(), confImage.end());
  // Index 0 is the speed byte, so image byte 1 sits at index 2. The pattern holds $31 + 7 = $38
  // there, so an unpatched image would fail the comparison.
  expect[2] = 0x3F;  // byte 1 of the image, whatever the file holds there
  EXPECT_EQ(b.received, expect);
  EXPECT_EQ(b.configRegister, 0x3F);
}

TEST_F(ConfigTest, TheValueIsTypedAfterTheDollar) {
  Start();
  keys.Answer("\r");
  // An invalid value keeps the typed text on row 13; a valid one is replaced there by the
  // programming message.
  keys.Answer("5g\r");
  Program();
  EXPECT_EQ(screen.RowText(13).substr(2, 57),
            "    Welchen Hex-Wert soll das Config-Register erhalten: $");
  EXPECT_EQ(screen.RowText(13).substr(60, 2), "5g");  // from column 61
}

TEST_F(ConfigTest, InvalidValuesSendNothing) {
  for (const char* typed : {"100\r", "\r", "0G\r", "10000\r"}) {
    Start();
    keys.Answer("\r");
    keys.Answer(typed);
    Program();
    EXPECT_EQ(lines.Get(3), BadValue) << typed;
    EXPECT_TRUE(Stopped().received.empty()) << typed;
    // Without this, the message of one pass could satisfy the check of the next.
    lines.Clear();
  }
}

TEST_F(ConfigTest, EscapeSendsNothing) {
  Start();
  keys.Answer("7");  // other keys are ignored
  keys.Answer("\x1b");
  Program();
  EXPECT_EQ(lines.Get(3), "Config-Register wird nicht programmiert");
  // Row 13 still shows the first request, so the value was never asked for.
  EXPECT_EQ(screen.RowText(13).substr(2, 47), "TUKO-System einschalten oder Reset-Impuls geben");
  EXPECT_TRUE(Stopped().received.empty());
}

TEST_F(ConfigTest, MissingProgrammer) {
  std::filesystem::remove(config.ConfFile);
  Start();
  keys.Answer("\r");
  keys.Answer("3f\r");
  Program();
  // The temporary path can make the message longer than a line holds, so the expected text is cut
  // the same way.
  EXPECT_EQ(lines.Get(3), Cut("keine Datei " + config.ConfFile + " gefunden", MessageMax));
  EXPECT_EQ(lines.Get(5), "\aConfigprogrammierung nicht m\x94glich");
  EXPECT_TRUE(Stopped().received.empty());
}

// A board that is not in bootstrap mode takes nothing; its echoes tell.
struct NotTaken {
  const char* name;
  void (*set)(fake::FakeFaults&);
};
void PrintTo(const NotTaken& c, std::ostream* os) { *os << c.name; }
class ConfigNotTakenTest : public ConfigTest, public ::testing::WithParamInterface<NotTaken> {};

TEST_P(ConfigNotTakenTest, IsNotReportedAsDone) {
  fake::FakeFaults f;
  GetParam().set(f);
  Start(f);
  keys.Answer("\r");
  keys.Answer("3f\r");
  Program();
  EXPECT_EQ(lines.Get(2), "\aConfigprogrammierung nicht durchgef\x81hrt");
  EXPECT_EQ(lines.Get(3), "  Der TUKO gibt die Bytes nicht zur\x81" "ck: nicht im Bootstrap-Modus?");
  EXPECT_NE(lines.Get(4).find("Reset-Impuls"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ConfigNotTakenTest,
    ::testing::Values(NotTaken{"Silent", [](auto& f) { f.silent = true; }},
                      NotTaken{"Running", [](auto& f) { f.running = true; }},
                      NotTaken{"WrongEcho", [](auto& f) { f.wrongEchoAt = 40; }},
                      NotTaken{"Noise", [](auto& f) { f.noiseFrom = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuko::test
