// Whole sources: labels, forward references, branches at their limits, pseudo-operations,
// conditional assembly, include files, the listing and the menu's A action.
#include <gtest/gtest.h>

#include "asm_helper.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "support/printer_channel.h"

namespace tuko::test {
namespace {

struct ProgramRow {
  std::string source;
  std::string bytes;
};

const ProgramRow Programs[] = {
    // A label known before its use with a value below 256 is direct; one defined later
    // is extended and patched at the end.
    {Lines({"K EQU 10", "LDAA K"}), "96 0A"},
    {Lines({"LDAA K", "K EQU 10"}), "B6 00 0A"},
    {Lines({"LDAA #K", "K EQU 10"}), "86 0A"},
    {Lines({"LDX #K", "K EQU $1234"}), "CE 12 34"},
    {Lines({"LDAA K,X", "K EQU 7"}), "A6 07"},
    {Lines({"BSET K,$80", "K EQU $10"}), "14 10 80"},
    {Lines({"BSET K $80", "K EQU $10"}), "14 10 80"},
    {Lines({"FCB K,1", "FDB K", "K EQU 5"}), "05 01 00 05"},
    {Lines({"LONGLABEL1 EQU 3", "LDAA LONGLABEL9"}), "96 03"},  // first nine count
    // Names in operands, with text enough behind them to be read in blocks: any case,
    // "@" and "_", cut to nine, ended by an operator, longer than a block.
    {Lines({"lower_@1 EQU 3", "LDAA Lower_@1 ; a comment long enough for a block"}), "96 03"},
    {Lines({"LONGLABEL1 EQU 3", "LDAA longlabel9xyz ; a comment long enough"}), "96 03"},
    {Lines({"K EQU 3", "LDAA k+1 ; a comment long enough for a block"}), "96 04"},
    {Lines({"ABCDEFGHI EQU 3", "LDAA abcdefghijklmnopqrstu ; a comment long enough"}), "96 03"},
    {Lines({"LOOP NOP", "BRA LOOP"}), "01 20 FD"},
    {Lines({"  LOOP NOP", "BRA LOOP"}), "01 20 FD"},          // a label may be indented
    {Lines({"NOP LOOP", "NOP"}), "01 01"},                   // LOOP is a comment here
    // An indented statement without operand: the rest of its line is the comment,
    // statement words included.
    {Lines({"  INX  INC POINTER", "  RTS CLRA", "  NOP LDAA #1"}), "08 39 01"},
    {Lines({"NOP"}) + "  INX  INC POINTER", "01 08"},  // no line end
    {Lines({"LOOP", "BRA LOOP"}), "20 FE"},                  // a label alone on its line
    {Lines({"ORG $8000", "HERE EQU *", "LDX #HERE"}), "CE 80 00"},
    {Lines({"ORG $20", "A LDAA A"}), "B6 00 20"},  // defined at the end of its line
    {Lines({"X1 ORG $100", "LDX #X1"}), "CE 00 00"},     // ORG's label: the address before
    {Lines({"VARD $0200", "V1 RMB 2", "V2 VS 1", "LDX #V1", "LDX #V2"}),
     "CE 02 00 CE 02 02"},
    {Lines({"V0 VARD $10", "LDAA V0"}), "96 10"},
    // Conditional assembly.
    {Lines({"IF 0", "NOP", "ELSE", "INX", "ENDIF", "DEX"}), "08 09"},
    {Lines({"IF 1", "NOP", "ELSE", "INX", "ENDIF"}), "01"},
    {Lines({"IF 0", "FOO BAR BAZ", "LDAA #%9", "ENDIF"}), ""},  // no error while skipping
    {Lines({"IF 1", "ELSE", "ELSE", "NOP", "ENDIF"}), "01"},
    {Lines({"IF LATER", "NOP", "ENDIF", "LATER EQU 1"}), ""},   // undefined: counts as 0
    // END and ENDASS.
    {Lines({"NOP", "END", "this is not read"}), "01"},
    {Lines({"NOP", "ENDASS", "INX"}), "01 08"},
    // ORG forward fills the gap with $FF.
    {Lines({"ORG $10", "NOP", "ORG $14", "INX"}), "01 FF FF FF 08"},
    {Lines({"ORG $10", "NOP", "ORG $11", "INX"}), "01 08"},
    // A character constant in every position, a blank included.
    {Lines({"FCB ' ', 'A", "FCB 'B'"}), "20 41 42"},
    // Up to $FFFF the image is fine.
    {Lines({"ORG $FFFE", "NOP", "NOP"}), "01 01"},
};

TEST(Programs, AssembleToTheirBytes) {
  for (const ProgramRow& row : Programs) {
    Assembled a = Assemble(row.source);
    EXPECT_TRUE(a.ok) << row.source << a.lines.Get(6) << a.lines.Get(5);
    EXPECT_EQ(a.bytes, row.bytes) << row.source;
  }
}

// The last byte of the image: the branch offset in the branch tests.
std::string LastByte(const Assembled& a) { return a.bytes.substr(a.bytes.size() - 2); }
std::string SecondByte(const Assembled& a) { return a.bytes.substr(3, 2); }

TEST(Branches, DistancesAtTheLimits) {
  // Backwards, known at once: the offset counts from the byte after the offset.
  Assembled back128 = Assemble(Lines({"BACK DS 126", "BRA BACK"}));
  ASSERT_TRUE(back128.ok);
  EXPECT_EQ(LastByte(back128), "80");  // -128
  Assembled back129 = Assemble(Lines({"BACK DS 127", "BRA BACK"}));
  EXPECT_FALSE(back129.ok);
  EXPECT_EQ(back129.lines.Get(6), "Branch zu lang");
  EXPECT_EQ(back129.lines.Get(1), "Fehler in Zeile : 2");

  // Forwards through a fixup.
  Assembled fwd126 = Assemble(Lines({"BRA FWD", "DS 126", "FWD NOP"}));
  ASSERT_TRUE(fwd126.ok) << fwd126.lines.Get(5);
  EXPECT_EQ(SecondByte(fwd126), "7E");
  Assembled fwd127 = Assemble(Lines({"BRA FWD", "DS 127", "FWD NOP"}));
  EXPECT_FALSE(fwd127.ok);
  EXPECT_EQ(fwd127.lines.Get(5), "Branch auf FWD zu lang");

  // Forwards with "*": 126 accepted, 127 refused.
  EXPECT_EQ(Assemble(Lines({"BRA *+128"})).bytes, "20 7E");
  EXPECT_EQ(Assemble(Lines({"BRA *+129"})).lines.Get(6), "Branch zu lang");

  // Backwards through a fixup is impossible (the label is known), so a bit branch
  // checks its own longer instruction: BRSET at 0 with the offset byte at 3.
  Assembled bit = Assemble(Lines({"BACK DS 124", "BRSET $10,$01,BACK"}));
  ASSERT_TRUE(bit.ok);
  EXPECT_EQ(LastByte(bit), "80");
  EXPECT_FALSE(Assemble(Lines({"BACK DS 125", "BRSET $10,$01,BACK"})).ok);
  Assembled bitY = Assemble(Lines({"BRSET 0,Y,1,FWD", "DS 126", "FWD NOP"}));
  ASSERT_TRUE(bitY.ok) << bitY.lines.Get(5);
  EXPECT_EQ(bitY.bytes.substr(4 * 3, 2), "7E");

  // Addresses wrap at $FFFF, for known targets and fixups alike.
  EXPECT_EQ(Assemble(Lines({"ORG $FFF0", "BRA $0005"})).bytes, "20 13");
  Assembled wrapFwd = Assemble(Lines({"ORG $FFF0", "BRA L", "L EQU $0005"}));
  EXPECT_TRUE(wrapFwd.ok) << wrapFwd.lines.Get(5);
  EXPECT_EQ(wrapFwd.bytes, "20 13");
  Assembled wrapBack = Assemble(Lines({"BRA L", "L EQU $FFF0"}));
  EXPECT_TRUE(wrapBack.ok) << wrapBack.lines.Get(5);
  EXPECT_EQ(wrapBack.bytes, "20 EE");
}

TEST(Programs, ForwardReferencesArePatchedAtTheEnd) {
  Assembled a = Assemble(Lines({"ORG $C000", "JMP FAR", "BNE NEAR", "LDY FAR,X", "NEAR NOP",
                                "DS 300", "FAR EQU $0012"}));
  ASSERT_TRUE(a.ok) << a.lines.Get(5);
  // JMP extended, BNE over the LDY (3 bytes), LDY ,X with the 8-bit offset.
  EXPECT_EQ(a.bytes.substr(0, 3 * 9 - 1), "7E 00 12 26 03 1A EE 12 01");
}

TEST(Include, FirstLineIsKeptAndTheRestOfTheInclLineIsItsComment) {
  TempDir dir;
  dir.Write("PART.KTF", Lines({"INX", "DEX", "LDAA #1"}));
  Assembled a = Assemble(Lines({"NOP", "INCL PART.KTF comment after the name", "TAB"}), &dir);
  ASSERT_TRUE(a.ok) << a.lines.Get(6);
  EXPECT_EQ(a.bytes, "01 08 09 86 01 16");

  // An include file whose last line has no line end does not run into the next line.
  dir.Write("TAIL.KTF", "INX\r\nDEX");
  Assembled b = Assemble(Lines({"INCL TAIL.KTF", "TAB"}), &dir);
  ASSERT_TRUE(b.ok) << b.lines.Get(6);
  EXPECT_EQ(b.bytes, "08 09 16");

  // Labels of the include file are seen by the main file and the other way round.
  dir.Write("LAB.KTF", Lines({"INNER LDAA OUTER"}));
  Assembled c = Assemble(Lines({"OUTER EQU 5", "INCL LAB.KTF", "BRA INNER"}), &dir);
  ASSERT_TRUE(c.ok) << c.lines.Get(6);
  EXPECT_EQ(c.bytes, "96 05 20 FC");
}

TEST(Include, ErrorsInsideAnIncludeFile) {
  TempDir dir;
  dir.Write("BAD.KTF", Lines({"NOP", "NOP", "FOO BAR"}));
  Assembled a = Assemble(Lines({"NOP", "NOP", "INCL BAD.KTF", "NOP"}), &dir);
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.lines.Get(1), "Fehler in Zeile (Include): 3");
  EXPECT_EQ(a.lines.Get(6), "unbekannte Anweisung");
  EXPECT_EQ(a.errorLine, 3);  // the editor opens the main file at the INCL line

  dir.Write("NEST.KTF", Lines({"INCL BAD.KTF"}));
  Assembled b = Assemble(Lines({"INCL NEST.KTF"}), &dir);
  EXPECT_EQ(b.lines.Get(6), "geschachteltes INCL verboten");
}

// The listing through the printer channel, with its columns. Each test lists into a
// file of its own.

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i; (i = text.find("\r\n", start)) != std::string::npos; start = i + 2)
    lines.push_back(text.substr(start, i - start));
  return lines;
}

class Listing : public ::testing::Test {
 protected:
  std::vector<std::string> Printed() { return SplitLines(listDir.Read("OUT.LST")); }
  TempDir listDir;
  PrinterChannel printer{listDir.Path("OUT.LST")};
};

TEST_F(Listing, ColumnsBytesAndValues) {
  Assembled a = Assemble(Lines({"LISTP", "START LDAA #$41 load A", "CNT EQU $1234",
                                "BYTES FCB 1,2,3,4,5,6,7", "LDX LATER", "NOLIST", "NOP",
                                "LISTP", "LATER RTS", "DW 1,2,3,4", "DW $1234,LATER,3"}));
  ASSERT_TRUE(a.ok);
  std::vector<std::string> out = Printed();
  auto padded = [](std::string s) { return s + std::string(48 - std::min<size_t>(48, s.size()), ' '); };
  std::vector<std::string> expected = {
      // The LISTP line that switches the listing on has no address.
      padded(std::string(32, ' ') + "LISTP "),
      // The comment starts upper-cased at its first character.
      padded("0000: 86 41          START      LDAA  #$41 ") + "Load A",
      padded("0002:          1234  CNT        EQU   $1234 "),
      "0002: 01 02 03 04 05 ",
      padded("0007: 06 07          BYTES      FCB   1,2,3,4,5,6,7 "),
      padded("0009: FE xx xx                  LDX   LATER "),
      // NOLIST and the NOP under it are not printed.
      padded(std::string(32, ' ') + "LISTP "),
      padded("000D: 39             LATER      RTS   "),
      // Words break like bytes, inside a word too: five bytes a line, none cut off.
      "000E: 00 01 00 02 00 ",
      padded("0013: 03 00 04                  DW    1,2,3,4 "),
      "0016: 12 34 00 0D 00 ",
      padded("001B: 03                        DW    $1234,LATER,3 "),
  };
  EXPECT_EQ(out, expected);
}

TEST_F(Listing, LongCommentsAndLinesAreCut) {
  std::string comment(200, 'c');
  Assembled a = Assemble(Lines({"LISTP", "NOP " + comment}));
  ASSERT_TRUE(a.ok);
  std::vector<std::string> out = Printed();
  ASSERT_EQ(out.size(), 2u);
  // The comment field holds 80 characters.
  EXPECT_EQ(out[1], std::string("0000: 01") + std::string(24, ' ') + "NOP" +
                        std::string(13, ' ') + "C" + std::string(79, 'c'));
}

// The menu's A action: code file, message lines, the chosen code file.
class AssembleFileTest : public ::testing::Test {
 protected:
  bool Run(const std::string& text) {
    dir.Write("PROG.KTF", text);
    files.TextName = "PROG.KTF";
    files.TextPath = dir.Path("PROG.KTF");
    files.TextChosen = true;
    lines.Clear();
    AsmFileReport report;
    report.WarningsToMessages = true;
    return AssembleFile(screen, files, lines, &report);
  }
  TempDir dir;
  MemoryBackend memory;
  Screen screen{memory};
  FileSelection files;
  MessageLines lines;
};

TEST_F(AssembleFileTest, WritesTheCodeFileAndReportsItsSize) {
  ASSERT_TRUE(Run(Lines({"ORG $8000", "START LDAA #1", "END"})));
  EXPECT_EQ(lines.Get(5), "0 Fehler   Codedatei mit 2 Bytes erzeugt");
  EXPECT_TRUE(files.CodeChosen);
  EXPECT_EQ(files.CodeName, "PROG.KBF");
  std::string kbf = dir.Read("PROG.KBF");
  ASSERT_EQ(kbf.size(), 256u);
  EXPECT_EQ(uint8_t(kbf[0]), 0x00);
  EXPECT_EQ(uint8_t(kbf[1]), 0x80);
  EXPECT_EQ(uint8_t(kbf[2]), 2);
  EXPECT_EQ(uint8_t(kbf[128]), 0x86);
  EXPECT_EQ(uint8_t(kbf[129]), 0x01);

  ASSERT_TRUE(Run(Lines({"LDAA #1"})));  // without ORG: load address 0, no END needed
  kbf = dir.Read("PROG.KBF");
  EXPECT_EQ(uint8_t(kbf[0]) | uint8_t(kbf[1]) << 8, 0);
}

TEST_F(AssembleFileTest, AnErrorLeavesTheOldCodeFileAlone) {
  ASSERT_TRUE(Run(Lines({"NOP"})));
  std::string before = dir.Read("PROG.KBF");
  std::vector<std::string> text(16, "NOP");
  text.push_back("LDAA 5,Z");
  std::string source;
  for (auto& t : text) source += t + "\r\n";
  EXPECT_FALSE(Run(source));
  EXPECT_EQ(files.ErrorLine, 17);
  EXPECT_FALSE(files.CodeChosen);
  EXPECT_EQ(lines.Get(1), "Fehler in Zeile : 17");
  EXPECT_EQ(lines.Get(6), "Indizierung falsch");
  EXPECT_EQ(dir.Read("PROG.KBF"), before);

  // A reference that fails at the end: line 5, the line of the reference for the editor.
  EXPECT_FALSE(Run(Lines({"NOP", "JMP NOWHERE"})));
  EXPECT_EQ(lines.Get(5), "NOWHERE nicht deklariert");
  EXPECT_EQ(files.ErrorLine, 2);
  EXPECT_EQ(dir.Read("PROG.KBF"), before);
}

TEST_F(AssembleFileTest, AFailingReferenceIsShownAtItsOwnLine) {
  // LATER is referenced twice; only the indexed reference on line 3 cannot take $0100.
  EXPECT_FALSE(Run(Lines({"NOP", "LDX LATER", "LDAA LATER,X", "LATER EQU 256"})));
  EXPECT_EQ(lines.Get(5), "Adresse von LATER nicht IND,X bzw IND,Y");
  EXPECT_EQ(files.ErrorLine, 3);
  // Of two failing references the older one is shown.
  EXPECT_FALSE(Run(Lines({"BRA FAR", "JMP NOWHERE", "LDAA NOWHERE", "DS 200", "FAR NOP"})));
  EXPECT_EQ(lines.Get(5), "Branch auf FAR zu lang");
  EXPECT_EQ(files.ErrorLine, 1);
}

TEST_F(AssembleFileTest, SymbolListFollowsTheListing) {
  PrinterChannel printer(dir.Path("OUT.LST"));
  ASSERT_TRUE(Run(Lines({"LISTP", "START NOP", "LATER RTS", "V1 RMB 1"})));
  std::string text = dir.Read("OUT.LST");
  size_t heading = text.find("Sprunglabel:");
  ASSERT_NE(heading, std::string::npos) << text;
  EXPECT_NE(text.find("LATER     $0001   START     $0000   V1        $0000   ", heading),
            std::string::npos) << text;
  EXPECT_NE(text.find("Variable:", heading), std::string::npos);
}

TEST_F(AssembleFileTest, MissingSourceAndEepromWarning) {
  files.TextName = "NONE.KTF";
  files.TextPath = dir.Path("NONE.KTF");
  AsmFileReport report;
  report.WarningsToMessages = true;
  EXPECT_FALSE(AssembleFile(screen, files, lines, &report));
  EXPECT_EQ(lines.Get(5), "Datei NONE.KTF existiert nicht");
  EXPECT_TRUE(report.FileError);

  // Code in $B600..$B7FF warns in a message line; DS fill there does not.
  ASSERT_TRUE(Run(Lines({"ORG $B600", "DS 3"})));
  EXPECT_EQ(lines.Get(3), "");
  ASSERT_TRUE(Run(Lines({"ORG $B600", "NOP"})));
  EXPECT_EQ(lines.Get(3), EepromWarningText);
}

}  // namespace
}  // namespace tuko::test

namespace tuko::test {
namespace {

// Blanks, comments and names are taken from the reader's buffer eight bytes at a time
// where they can be: the same lines with every length of blank run and comment, and
// control characters at every position of a comment, give the same bytes.
TEST(Programs, RunsOfBlanksCommentsAndNamesOfEveryLength) {
  for (int n = 1; n <= 20; ++n) {
    std::string blanks(size_t(n), ' ');
    std::string comment(size_t(n), 'c');
    std::string text = Lines({blanks + "LDAA" + blanks + "#1" + blanks + comment,
                              "LABEL" + std::to_string(n) + blanks + "NOP" + blanks + comment,
                              blanks + "; " + comment, blanks + "LDX" + blanks + "LONGNAME12",
                              "LONGNAME12 EQU $1234"});
    Assembled a = Assemble(text);
    EXPECT_TRUE(a.ok) << n << a.lines.Get(6);
    EXPECT_EQ(a.bytes, "86 01 01 FE 12 34") << n;
    for (int at = 0; at < n; ++at) {
      for (char control : {'\t', '\x01', '\x0B', '\x0C', '\x0E'}) {
        std::string odd = comment;
        odd[size_t(at)] = control;
        Assembled b = Assemble(Lines({"  LDAA #1 " + odd, "  INX ; " + odd, "  DEX"}));
        EXPECT_TRUE(b.ok) << n << ' ' << at << ' ' << int(control) << b.lines.Get(6);
        EXPECT_EQ(b.bytes, "86 01 08 09") << n << ' ' << at << ' ' << int(control);
      }
      std::string zero = comment;
      zero[size_t(at)] = '\0';
      Assembled z = Assemble(Lines({"  LDAA #1 " + zero, "  DEX"}));
      EXPECT_FALSE(z.ok);
      EXPECT_EQ(z.lines.Get(6), "Zeichen mit Code 0 im Text nicht erlaubt") << n << ' ' << at;
    }
  }
}

}  // namespace
}  // namespace tuko::test

namespace tuko::test {
namespace {

// The reader's buffer holds 64 KiB of the text; words, expressions and comments are
// taken from it in blocks until close to its end, then character by character. A line
// of each kind is put after enough comment lines that the border falls at every place
// in it, and before it: it must give the same bytes as when it stands near the start.
TEST(Programs, LinesAcrossTheBordersOfTheReadersBuffer) {
  const std::string before = Lines({"KNOWN EQU $1234", "low EQU 7"});
  const std::string after = Lines({"LATER EQU 3", "  NOP"});
  struct BorderRow {
    std::string line;
    std::string bytes;
  };
  const BorderRow rows[] = {
      {"LABEL1   LDAA  #$12           a comment", "86 12 01"},
      {"         LDX   KNOWN+2*3-low  a comment", "FE 12 33 01"},
      {"         LDAA  low,X", "A6 07 01"},
      {"LONGNAME12 BRSET low,Y #$80 LONGNAME1", "18 1E 07 80 FB 01"},
      {"         DB    1,'A',LATER,%101", "01 41 03 05 01"},
      {"         LDD   #LATER         forward", "CC 00 03 01"},
      {"; a whole-line comment after which the code goes on", "01"},
  };
  const std::string ruler = "; " + std::string(60, '-') + "\r\n";
  for (const BorderRow& row : rows) {
    Assembled near = Assemble(before + Lines({row.line}) + after);
    ASSERT_TRUE(near.ok) << row.line << ": " << near.lines.Get(6) << near.lines.Get(5);
    ASSERT_EQ(near.bytes, row.bytes) << row.line;
    const size_t length = row.line.size() + 2;
    for (size_t into = 0; into <= length + 1; ++into) {
      // Comment lines up to 65 536 - length + into bytes, then the line, so the border
      // lies `into` bytes into it (past its end for the last two).
      const size_t start = 65536 - length + into;
      std::string text = before;
      while (start - text.size() > ruler.size() + 4) text += ruler;
      const size_t rest = start - text.size() - 3;
      text += ';';
      text.append(rest, '=');
      text += "\r\n";
      text += row.line + "\r\n" + after;
      Assembled far = Assemble(text);
      EXPECT_TRUE(far.ok) << row.line << " @" << into << ": " << far.lines.Get(6)
                          << far.lines.Get(5);
      EXPECT_EQ(far.bytes, row.bytes) << row.line << " @" << into;
    }
  }
}

}  // namespace
}  // namespace tuko::test
