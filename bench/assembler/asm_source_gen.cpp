// Writes the generated assembly sources of the assembler benchmark to stdout.
//
//   asm_source_gen code          only instruction lines: rounds of every instruction
//                                form, as many rounds as fit in 62 000 bytes of code
//   asm_source_gen mix LINES     a source of LINES lines: the same instruction rounds,
//                                spread in blocks among declaration units
//   asm_source_gen labels COUNT  COUNT labels in ascending order, each referenced
//                                forward (a fixup) and backward (an expression)
//   asm_source_gen numbers COUNT the lines of labels COUNT with a number for each
//                                label: the same line work without the name table
//   asm_source_gen plain LINES   LINES lines of comments, blank lines and skipped
//                                instructions: no label, no code, for the memory check
//
// A round is every instruction in every addressing mode it has (about 230 lines, 520
// bytes of code) with its four labels: a direct address defined before the round, an
// extended one after it (forward references), the start and the end of its branches.
// The image ends at $FFFF, so a long source cannot be all instructions; the rest of a
// mix is units of 20 lines shaped like the parts of a real source that produce no code:
//
//   2 comment lines       a rule and a title, 60 to 70 characters
//   1 equate              a label, an expression over the previous unit's equate
//   1 comment line        what the conditional part is for
//   1 IF with a 0 value   its operand subtracts a label from itself
//   7 instruction lines   assembled only for another board: read, not encoded
//   1 ELSE, 1 storage line with a label (RMB), 1 ENDIF
//   1 VARD that starts the storage again, 1 star comment line, 3 blank lines
//
// so a mix has a label every 10 lines, about half its lines carry a comment, and 35
// characters a line on the average. Every line ends in CR LF, as TUKO's text files do.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Form {
  const char* text;  // with %s for the round's label suffix where it names a label
  int bytes;
};

// One round: every instruction in every addressing mode. Labels: D%s is a direct
// address defined before the round, X%s an extended one defined after it (a forward
// reference), B%s the start and F%s the end of the branch group.
const Form RoundForms[] = {
    {"ABA", 1}, {"ABX", 1}, {"ASLA", 1}, {"ASLB", 1}, {"ASLD", 1}, {"ASRA", 1}, {"ASRB", 1},
    {"CBA", 1}, {"CLC", 1}, {"CLI", 1}, {"CLRA", 1}, {"CLRB", 1}, {"CLV", 1}, {"COMA", 1},
    {"COMB", 1}, {"DAA", 1}, {"DECA", 1}, {"DECB", 1}, {"DES", 1}, {"DEX", 1}, {"FDIV", 1},
    {"IDIV", 1}, {"INCA", 1}, {"INCB", 1}, {"INS", 1}, {"INX", 1}, {"LSLA", 1}, {"LSLB", 1},
    {"LSLD", 1}, {"LSRA", 1}, {"LSRB", 1}, {"LSRD", 1}, {"MUL", 1}, {"NEGA", 1}, {"NEGB", 1},
    {"NOP", 1}, {"PSHA", 1}, {"PSHB", 1}, {"PSHX", 1}, {"PULA", 1}, {"PULB", 1}, {"PULX", 1},
    {"ROLA", 1}, {"ROLB", 1}, {"RORA", 1}, {"RORB", 1}, {"RTI", 1}, {"RTS", 1}, {"SBA", 1},
    {"SEC", 1}, {"SEI", 1}, {"SEV", 1}, {"STOP", 1}, {"SWI", 1}, {"TAB", 1}, {"TAP", 1},
    {"TBA", 1}, {"TEST", 1}, {"TPA", 1}, {"TROFF", 1}, {"TRON", 1}, {"TSTA", 1}, {"TSTB", 1},
    {"TSX", 1}, {"TXS", 1}, {"WAI", 1}, {"XGDX", 1}, {"ABY", 2}, {"DEY", 2}, {"INY", 2},
    {"PSHY", 2}, {"PULY", 2}, {"TSY", 2}, {"TYS", 2}, {"XGDY", 2},
#define G8(m) {m " #$12", 2}, {m " D%s", 2}, {m " X%s", 3}, {m " 5,X", 2}, {m " D%s+1,Y", 3}
    G8("ADCA"), G8("ADCB"), G8("ADDA"), G8("ADDB"), G8("ANDA"), G8("ANDB"), G8("BITA"),
    G8("BITB"), G8("CMPA"), G8("CMPB"), G8("EORA"), G8("EORB"), G8("LDAA"), G8("LDAB"),
    G8("ORAA"), G8("ORAB"), G8("SBCA"), G8("SBCB"), G8("SUBA"), G8("SUBB"),
#define G16(m, y) {m " #$1234", 3}, {m " D%s", 2}, {m " $1234", 3}, {m " ,X", 2}, {m " 7,Y", y}
    G16("ADDD", 3), G16("CPX", 3), G16("LDD", 3), G16("LDS", 3), G16("LDX", 3), G16("SUBD", 3),
#define ST(m) {m " D%s", 2}, {m " X%s", 3}, {m " 1,X", 2}, {m " 2,Y", 3}
    ST("JSR"), ST("STAA"), ST("STAB"), ST("STD"), ST("STS"), ST("STX"),
#define MEM(m) {m " X%s", 3}, {m " 3,X", 2}, {m " 4,Y", 3}
    MEM("ASL"), MEM("ASR"), MEM("CLR"), MEM("COM"), MEM("DEC"), MEM("INC"), MEM("JMP"),
    MEM("LSL"), MEM("LSR"), MEM("NEG"), MEM("ROL"), MEM("ROR"), MEM("TST"),
    {"CPY #1", 4}, {"CPY D%s", 3}, {"CPY X%s", 4}, {"CPY 1,X", 3}, {"CPY 1,Y", 3},
    {"LDY #%1010", 4}, {"LDY D%s", 3}, {"LDY X%s", 4}, {"LDY 1,X", 3}, {"LDY 1,Y", 3},
    {"STY D%s", 3}, {"STY X%s", 4}, {"STY 1,X", 3}, {"STY 1,Y", 3},
    {"CPD #'A'", 4}, {"CPD D%s", 3}, {"CPD X%s", 4}, {"CPD 1,X", 3}, {"CPD 1,Y", 3},
    {"BSET D%s,$80", 3}, {"BSET 1,X #$40", 3}, {"BSET 1,Y,$20", 4},
    {"BCLR D%s $80", 3}, {"BCLR 1,X,$40", 3}, {"BCLR 1,Y #$20", 4},
    {"BKPT #1", 2},
    {"B%s BRA B%s", 2}, {"BRN F%s", 2}, {"BHI B%s", 2}, {"BLS F%s", 2}, {"BCC B%s", 2},
    {"BHS F%s", 2}, {"BCS B%s", 2}, {"BLO F%s", 2}, {"BNE B%s", 2}, {"BEQ F%s", 2},
    {"BVC B%s", 2}, {"BVS F%s", 2}, {"BPL B%s", 2}, {"BMI F%s", 2}, {"BGE B%s", 2},
    {"BLT F%s", 2}, {"BGT B%s", 2}, {"BLE F%s", 2}, {"BSR *+2", 2},
    {"BRSET D%s,$01,B%s", 4}, {"BRCLR 1,X,$02,F%s", 4}, {"BRSET 1,Y $04 F%s", 5},
    {"F%s BRCLR D%s #$08 *", 4},
};
constexpr int RoundCount = sizeof RoundForms / sizeof RoundForms[0];

void Line(const char* text) { std::printf("%s\r\n", text); }

// A form with its label suffix put in for every %s.
void EmitForm(const Form& f, const char* suffix) {
  std::string out = "         ";
  for (const char* p = f.text; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += suffix;
      ++p;
    } else {
      out += *p;
    }
  }
  // A form that starts with its label ("B%s BRA ...") has no indent.
  if (f.text[1] == '%') out.erase(0, 9);
  Line(out.c_str());
}

int RoundBytes() {
  int n = 0;
  for (const Form& f : RoundForms) n += f.bytes;
  return n;
}

// One declaration unit of 20 lines (see the top of this file); no code.
void EmitUnit(long unit) {
  char buf[160];
  Line(";----------------------------------------------------------------------");
  std::snprintf(buf, sizeof buf, "; Baustein %06ld: Messwert lesen, begrenzen und ablegen", unit);
  Line(buf);
  Line("");
  if (unit == 0)
    std::snprintf(buf, sizeof buf, "P%06ld  EQU  $1000+%%1010*2-7  Portregister des Bausteins", unit);
  else
    std::snprintf(buf, sizeof buf, "P%06ld  EQU  P%06ld+2*3-$10/4  Portregister, aus dem vorigen", unit,
                  unit - 1);
  Line(buf);
  Line("");
  Line("; Die folgenden Befehle gelten nur fuer die zweite Platine");
  std::snprintf(buf, sizeof buf, "         IF   P%06ld-P%06ld  zweite Platine?", unit, unit);
  Line(buf);
  std::snprintf(buf, sizeof buf, "         LDAA P%06ld        Messwert holen", unit);
  Line(buf);
  Line("         ANDA #%00001111       nur die unteren vier Bits");
  Line("         CMPA #$0C             Grenze erreicht?");
  Line("         BHI  *+4");
  Line("         STAA 4,Y              ablegen");
  Line("         BSET 1,X #$80         Meldebit setzen");
  Line("         JSR  AUSGABE");
  Line("         ELSE");
  std::snprintf(buf, sizeof buf, "W%06ld  RMB  2                Arbeitszelle der ersten Platine", unit);
  Line(buf);
  Line("         ENDIF");
  // Each unit's storage starts the variable area again, so that a mix of millions of
  // lines keeps its variables below $FFFF.
  Line("         VARD $0100            Arbeitszellen von vorn");
  std::snprintf(buf, sizeof buf, "* Ende von Baustein %06ld", unit);
  Line(buf);
  Line("");
}
constexpr int UnitLines = 20;

// Direct and extended labels of a round: D before it, X after it.
void EmitRoundLabelsBefore(const char* suffix, int round) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "D%s EQU $%02X", suffix, 0x10 + round % 0xE0);
  Line(buf);
}

void EmitRoundLabelsAfter(const char* suffix) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "X%s EQU $2000", suffix);
  Line(buf);
}

// The instruction rounds, spread in blocks among the declaration units; the code stays
// inside 64 KiB. The last lines up to LINES are comment lines.
void Mix(long lines, bool codeOnly) {
  const int budget = 62000;
  long rounds = budget / RoundBytes();
  long roundLines = RoundCount + 2;  // forms plus the two label lines
  if (!codeOnly && rounds * roundLines > lines / 2) rounds = lines / 2 / roundLines;
  long codeLines = 1 + rounds * roundLines;
  long units = codeOnly ? 0 : (lines - codeLines) / UnitLines;
  Line("         VARD $0100");
  long unit = 0;
  for (long r = 0; r < rounds; ++r) {
    // The units due before this round.
    for (long due = units * r / rounds; unit < due;) EmitUnit(unit++);
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%05ld", r);
    EmitRoundLabelsBefore(suffix, int(r));
    for (const Form& f : RoundForms) EmitForm(f, suffix);
    EmitRoundLabelsAfter(suffix);
  }
  while (unit < units) EmitUnit(unit++);
  if (codeOnly) return;
  for (long n = codeLines + units * UnitLines; n < lines; ++n) Line("; Ende des Programms");
}

// COUNT labels defined in ascending order. Each is referenced forward by the DB line
// before it (a fixup resolved at the end) and backward by the equate after it.
void Labels(long count) {
  char buf[96];
  Line("         ORG  $0100");
  for (long n = 0; n < count; ++n) {
    std::snprintf(buf, sizeof buf, "         DB   L%06ld          forward", n);
    Line(buf);
    if (n == 0) std::snprintf(buf, sizeof buf, "L%06ld  EQU  %ld", n, n % 256);
    else std::snprintf(buf, sizeof buf, "L%06ld  EQU  L%06ld*0+%ld    backward", n, n - 1, n % 256);
    Line(buf);
  }
}

// The lines of Labels(count), of the same length and shape, with a hexadecimal number
// of as many characters where a label is named and no label defined: the DB line takes
// its byte, the equate becomes a DS of no bytes. What a LABELS line costs beyond one of
// these is its label work.
void Numbers(long count) {
  char buf[96];
  Line("         ORG  $0100");
  for (long n = 0; n < count; ++n) {
    std::snprintf(buf, sizeof buf, "         DB   $0000%02lX          forward", n % 256);
    Line(buf);
    if (n == 0) std::snprintf(buf, sizeof buf, "         DS   0");
    else std::snprintf(buf, sizeof buf, "         DS   $%06lX*0+0      backward", n - 1);
    Line(buf);
  }
}

// LINES lines inside one IF 0: comments, blank lines and instruction lines that are
// read but not encoded.
void Plain(long lines) {
  const char* const cycle[] = {
      "; Die folgenden Befehle gelten nur fuer die zweite Platine",
      "         LDAA P000001        Messwert holen",
      "         ANDA #%00001111       nur die unteren vier Bits",
      "         CMPA #$0C             Grenze erreicht?",
      "",
      "         STAA 4,Y              ablegen",
      "* Ende des Bausteins",
      "",
  };
  Line("         IF   0");
  for (long n = 2; n < lines; ++n) Line(cycle[n % (sizeof cycle / sizeof cycle[0])]);
  Line("         ENDIF");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "mix") == 0) Mix(std::atol(argv[2]), false);
  else if (argc >= 2 && std::strcmp(argv[1], "code") == 0) Mix(0, true);
  else if (argc >= 3 && std::strcmp(argv[1], "labels") == 0) Labels(std::atol(argv[2]));
  else if (argc >= 3 && std::strcmp(argv[1], "numbers") == 0) Numbers(std::atol(argv[2]));
  else if (argc >= 3 && std::strcmp(argv[1], "plain") == 0) Plain(std::atol(argv[2]));
  else {
    std::fputs("usage: asm_source_gen mix LINES | code | labels COUNT | numbers COUNT"
               " | plain LINES\n", stderr);
    return 2;
  }
  return 0;
}
