// The pseudo-operations, one routine a row of the table below.
#include "assembler/pseudo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assembler/asm_state.h"
#include "assembler/opcodes.h"
#include "platform/printer.h"

namespace tuko {

namespace {

// The settings a pseudo-operation is allowed in.
constexpr uint8_t F = 1 << AsmModeFile, P = 1 << AsmModePascal, B = 1 << AsmModeBasic;

// The listing line may break before every further byte, a word's second one included,
// so that no line holds more than the five bytes its field shows.
void DataBytes(AsmState& s, bool words) {
  for (;;) {
    ParseOperand(s, s.OperandValue, s.WideOperand);
    if (s.UnknownLabel) NoteForwardReference(s, words ? 1 : 0);
    if (words) {
      EmitOperandByte(s, uint8_t(s.OperandValue >> 8));
      BreakListLine(s);
    }
    EmitOperandByte(s, uint8_t(s.OperandValue));  // no range check
    if (s.CurrentChar != ',' || !NoError(s)) return;
    AppendOperand(s, ',');
    BreakListLine(s);
    AsmNextChar(s);
  }
}

void DoDB(AsmState& s) { DataBytes(s, false); }
void DoDW(AsmState& s) { DataBytes(s, true); }

// A string in apostrophes; FCC and ASC emit each character at once, STR collects them
// and emits a count byte first.
void DoString(AsmState& s, bool counted) {
  SkipBlanks(s);
  if (s.CurrentChar != '\'') {
    ReportError(s, "Hochkomma erwartet");
    return;
  }
  s.OperandText.clear();
  AppendOperand(s, '\'');
  char text[AsmWordMax];
  size_t length = 0;
  bool tooLong = false;
  for (;;) {
    AsmNextChar(s);
    uint8_t c = s.CurrentChar;
    if (c == '\'' || c == 13) break;
    AppendOperand(s, char(c));
    if (!counted) {
      BreakListLine(s);
      EmitOperandByte(s, c);
    } else if (length < 79) {
      text[length++] = char(c);
    } else {
      tooLong = true;
    }
  }
  if (s.CurrentChar == 13) {
    ReportError(s, "Hochkomma fehlt");
    return;
  }
  AsmNextChar(s);
  AppendOperand(s, '\'');
  if (!counted) return;
  if (tooLong) {
    // The count byte could not say what the string holds.
    ReportError(s, "String zu lang (h\x94" "chstens 79 Zeichen)");
    return;
  }
  EmitOperandByte(s, uint8_t(length));
  for (size_t i = 0; i < length; ++i) {
    BreakListLine(s);
    EmitOperandByte(s, uint8_t(text[i]));
  }
}

void DoFCC(AsmState& s) { DoString(s, false); }
void DoSTR(AsmState& s) { DoString(s, true); }

void DoDS(AsmState& s) {
  ParseOperand(s, s.OperandValue, s.WideOperand);
  if (s.UnknownLabel) {
    ReportError(s, "unbekanntes Label");
    return;
  }
  if (uint32_t(s.LocationCounter) + s.OperandValue > 0x10000 ||
      (s.LocationCounter == 0 && s.Code.ByteCount > 0 && s.OperandValue > 0)) {
    ReportError(s, "Code l\x84uft \x81" "ber $FFFF hinaus");
    return;
  }
  for (uint32_t i = 0; i < s.OperandValue; ++i) EmitFillByte(s);
}

// An operand that must be known now.
bool KnownOperand(AsmState& s, uint16_t& value) {
  bool wide = true;
  ParseOperand(s, value, wide);
  if (s.UnknownLabel) {
    ReportError(s, "keine FORWARD-Referenz erlaubt");
    return false;
  }
  return NoError(s);
}

void DoRMB(AsmState& s) {
  if (s.LineLabel.empty()) {
    ReportError(s, "Label erwartet");
    return;
  }
  s.LineAddress = s.VariableCounter;
  uint16_t size = 0;
  if (!KnownOperand(s, size)) return;
  // Variables end at $FFFF as code does: one past it would lie at $0000 and on.
  if (s.VariablesEnded || uint32_t(s.VariableCounter) + size > 0x10000) {
    ReportError(s, "Variablen laufen \x81" "ber $FFFF hinaus");
    return;
  }
  ListValue(s, s.VariableCounter);
  s.VariableCounter = uint16_t(s.VariableCounter + size);
  s.VariablesEnded = size > 0 && s.VariableCounter == 0;
}

void DoVARD(AsmState& s) {
  uint16_t value = 0;
  if (!KnownOperand(s, value)) return;
  s.VariableCounter = value;
  s.VariablesEnded = false;
  s.LineAddress = value;
  ListValue(s, value);
}

void DoEQU(AsmState& s) {
  if (s.LineLabel.empty()) {
    ReportError(s, "Labelname fehlt");
    return;
  }
  uint16_t value = 0;
  if (!KnownOperand(s, value)) return;
  s.LineAddress = value;
  ListValue(s, value);
}

// The image stays one run of bytes from its load address: ORG before any code moves
// the start; later it may only go forward, and the gap is filled with $FF.
void DoORG(AsmState& s) {
  uint16_t value = 0;
  if (!KnownOperand(s, value)) return;
  if (s.Code.ByteCount == 0) {
    s.LocationCounter = value;
    s.Code.LoadAddress = value;
    return;
  }
  uint32_t end = uint32_t(s.Code.LoadAddress) + s.Code.ByteCount;
  if (value < end) {
    ReportError(s, "ORG r\x81" "ckw\x84rts nicht erlaubt");
    return;
  }
  while (s.LocationCounter != value && NoError(s)) EmitFillByte(s);
}

void DoEND(AsmState& s) { s.SourceEnded = true; }
void DoENDASS(AsmState& s) {
  if (s.Mode != AsmModeFile) s.BlockEnded = true;
}
void DoLISTP(AsmState& s) { s.Listing = true; }
void DoNOLIST(AsmState& s) { s.Listing = false; }
void DoPAGE(AsmState& s) {
  if (s.Listing && !ThePrinter().Write("\f") && s.PrinterError.empty())
    s.PrinterError = ThePrinter().Error();
}

void DoINCL(AsmState& s) {
  if (s.Source.InInclude) {
    ReportError(s, "geschachteltes INCL verboten");
    return;
  }
  SkipBlanks(s);
  if (s.CurrentChar == 13) {
    ReportError(s, "INCL-Name fehlt");
    return;
  }
  int32_t line = s.Source.MainLine;
  AsmWord name;
  ReadWord(s, name);
  s.OperandText.assign(name.View());
  if (!NoError(s)) return;
  // The rest of the INCL line is its comment, read before the include file starts, so
  // the included file's first line is not taken for it.
  if (s.CurrentChar != 13) {
    NextNonBlankUpper(s);
    ReadComment(s);
  }
  if (!OpenIncludeFile(s.Source, s.OperandText)) {
    ReportError(s, "Includefile nicht gefunden");
    return;
  }
  s.Source.IncludeFromLine = line;
  if (s.Includes) s.Includes->push_back({line, s.Source.IncludeFile.path});
}

void DoIF(AsmState& s) {
  uint16_t value = 0;
  bool wide = true;
  ParseOperand(s, value, wide);  // a label not yet defined counts as 0
  if (s.UnknownLabel) value = 0;
  if (s.InIf) {
    ReportError(s, "keine IF-Schachtelung erlaubt");
    return;
  }
  s.InIf = true;
  s.Skipping = value == 0;
  s.IfLine = s.LineNumber;
}

void DoELSE(AsmState& s) {
  if (s.InIf) s.Skipping = !s.Skipping;
  else ReportError(s, "ELSE ohne IF");
}

void DoENDIF(AsmState& s) {
  if (s.InIf) s.Skipping = s.InIf = false;
  else ReportError(s, "ENDIF ohne IF");
}

}  // namespace

struct PseudoOp {
  const char* Name;
  uint8_t Modes;
  bool NoOperand;
  void (*Run)(AsmState&);
};

namespace {

const PseudoOp PseudoTable[] = {
    {"DB", F | P | B, false, DoDB},       {"FCB", F | P | B, false, DoDB},
    {"DW", F | P | B, false, DoDW},       {"FDB", F | P | B, false, DoDW},
    {"FCW", F | P | B, false, DoDW},      {"FCC", F | P | B, false, DoFCC},
    {"ASC", F | P | B, false, DoFCC},     {"STR", F | P | B, false, DoSTR},
    {"DS", F | P | B, false, DoDS},       {"RMB", F | B, false, DoRMB},
    {"VS", F | B, false, DoRMB},          {"VARD", F | B, false, DoVARD},
    {"EQU", F | P | B, false, DoEQU},     {"ORG", F, false, DoORG},
    {"END", F, true, DoEND},              {"ENDASS", F | P | B, true, DoENDASS},
    {"LISTP", F | P | B, true, DoLISTP},  {"NOLIST", F | P | B, true, DoNOLIST},
    {"PAGE", F | P | B, true, DoPAGE},    {"INCL", F, false, DoINCL},
    {"IF", F, false, DoIF},               {"ELSE", F, true, DoELSE},
    {"ENDIF", F, true, DoENDIF},
};

}  // namespace

bool PseudoTakesNoOperand(const PseudoOp& op) { return op.NoOperand; }

bool IsConditional(const PseudoOp& op) {
  return op.Run == DoIF || op.Run == DoELSE || op.Run == DoENDIF;
}

void RunPseudo(AsmState& s, const PseudoOp& op) {
  s.NoOperand = op.NoOperand;
  if (!(op.Modes & (1 << s.Mode))) {
    ReportError(s, "Pseudo-Opcode " + s.Mnemonic.String() + " hier nicht erlaubt");
    return;
  }
  op.Run(s);
}

// ---- Statement words -------------------------------------------------------------

namespace {

// An index from a packed word to its record of both tables in which no two words share
// a slot: a look-up reads one slot and compares once, without a probe loop whose turns
// would depend on the word. The multiplier that spreads the words so is searched for
// when the index is built; with about 170 words in 4096 slots, one in some thirty
// candidates will do.
struct StatementIndex {
  static constexpr int Bits = 12, Slots = 1 << Bits;
  uint64_t multiplier = 0;
  uint64_t key[Slots] = {};        // 0 in a free slot
  uint8_t record[Slots] = {};      // 0 in a free slot
  static constexpr int Records = 256;
  Statement records[Records];
  int count = 1;  // record 0 is the empty one, for the words of neither table
  std::vector<uint64_t> words;     // while building: the key of each record
};

int SlotOf(const StatementIndex& index, uint64_t key) {
  return int((key * index.multiplier) >> (64 - StatementIndex::Bits));
}

// A new record for a word.
Statement& Add(StatementIndex& index, std::string_view word) {
  // The tables are constants: more words than records is a fault of the program.
  if (index.count == StatementIndex::Records) {
    std::fputs("TUKO: too many statement words for their index\n", stderr);
    std::abort();
  }
  index.words.push_back(PackWord(word));
  return index.records[index.count++];
}

// The record of a word, added when absent.
Statement& Enter(StatementIndex& index, std::string_view word) {
  const uint64_t key = PackWord(word);
  for (int r = 1; r < index.count; ++r)
    if (index.words[r] == key) return index.records[r];
  return Add(index, word);
}

// True when the multiplier gives every word a slot of its own; the slots are then filled.
bool Spread(StatementIndex& index, uint64_t multiplier) {
  index.multiplier = multiplier;
  uint64_t taken[StatementIndex::Slots / 64] = {};
  for (int r = 1; r < index.count; ++r) {
    const int i = SlotOf(index, index.words[r]);
    if (taken[i / 64] >> (i % 64) & 1) return false;
    taken[i / 64] |= uint64_t(1) << (i % 64);
  }
  for (int r = 1; r < index.count; ++r) {
    const int i = SlotOf(index, index.words[r]);
    index.key[i] = index.words[r];
    index.record[i] = uint8_t(r);
  }
  return true;
}

StatementIndex MakeStatementIndex() {
  StatementIndex index;
  index.words.push_back(0);
  // The mnemonics are all different; a pseudo-operation may share one's word.
  for (int i = 0; i < InstructionCount; ++i)
    Add(index, InstructionTable[i].Name).instruction = &InstructionTable[i];
  for (const PseudoOp& op : PseudoTable) {
    Statement& st = Enter(index, op.Name);
    st.pseudo = &op;
    st.conditional = IsConditional(op);
  }
  // Odd multipliers in a fixed sequence, so every run builds the same index.
  uint64_t multiplier = 0x9E3779B97F4A7C15ull;
  while (!Spread(index, multiplier)) multiplier += 0x2545F4914F6CDD1Eull;
  index.words.clear();
  index.words.shrink_to_fit();
  return index;
}

// Built before main: the tables it is made from are constants.
const StatementIndex Statements = MakeStatementIndex();

}  // namespace

uint64_t PackWord(std::string_view word) {
  if (word.empty() || word.size() > 8) return 0;
  uint8_t bytes[8] = {};
  std::memcpy(bytes, word.data(), word.size());
  uint64_t key = 0;
  for (uint8_t b : bytes) key = key << 8 | b;  // one byte swap when compiled
  return key;
}

const Statement& FindStatement(uint64_t key) {
  // A word of neither table (key 0 included) finds another word's slot or a free one,
  // and with it record 0.
  const int i = SlotOf(Statements, key);
  return Statements.records[Statements.key[i] == key ? Statements.record[i] : 0];
}

const Statement& FindStatement(std::string_view word) { return FindStatement(PackWord(word)); }

}  // namespace tuko
