// The assembler's line driver, the listing line, and the menu's A action.
#include <algorithm>
#include <cstring>
#include <memory>

#include "assembler/assembler.h"
#include "assembler/opcodes.h"
#include "assembler/pseudo.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "core/frame.h"

namespace tuko {

namespace {

void Pad(std::string& line, size_t column) {
  if (line.size() < column) line.append(column - line.size(), ' ');
}

void AppendField(std::string& line, std::string_view field, size_t width) {
  line.append(field.substr(0, width));
  Pad(line, line.size() + width - std::min(width, field.size()));
}

// Address and bytes, label, mnemonic, operand, comment, in their columns.
void PrintListLine(AsmState& s) {
  std::string& line = s.PrintBuffer;
  line.clear();
  AppendField(line, s.ListLine, 21);
  AppendField(line, s.LineLabel.View(), 11);
  AppendField(line, s.Mnemonic.View(), 6);
  if (!s.OperandText.empty()) {
    line += s.OperandText;
    line += ' ';
  }
  Pad(line, 48);
  line += s.LineComment;
  PrintListText(s, line);
}

// A line that begins with a statement taking no operand, followed by a statement word,
// shows a label spelled like a mnemonic ("ABA EQU 5"), which would otherwise assemble
// the mnemonic and silently drop the rest. An indented statement is taken as one: what
// follows it is its comment ("  INX  INC POINTER").
bool CommentIsStatement(const AsmState& s) {
  const std::string& c = s.LineComment;
  std::string word = c.substr(0, c.find_first_of(" ;"));
  for (char& ch : word) ch = char(Upper(uint8_t(ch)));
  const Statement& st = FindStatement(word);
  if (st.instruction) return true;
  return st.pseudo && !PseudoTakesNoOperand(*st.pseudo) && !IsConditional(*st.pseudo);
}

// Whether the line just read, up to its end, began with a blank. Its first character
// follows the previous CR in the line history (a LF is not recorded there). Asked only
// when a line looks like a label spelled like a mnemonic, so the walk back costs nothing
// on the common path. A line longer than the history counts as indented.
bool LineIndented(SourceState& source) {
  SyncHistory(source);
  const LineHistory& h = source.History;
  int left = int(std::min<int64_t>(h.filled, HistorySize));
  int p = h.position;
  auto back = [&p] { p = p == 0 ? HistorySize - 1 : p - 1; };
  back();
  --left;  // the CR (or the end-of-text 0) that ended the line
  char first = 0;
  for (; left > 0; --left) {
    back();
    if (h.text[p] == '\r') return first == ' ';
    first = h.text[p];
  }
  return true;
}

void TryStatement(AsmState& s) {
  s.Recognised = true;
  const Statement& st = FindStatement(s.WordKey);
  const PseudoOp* op = st.pseudo;
  if (st.conditional) {
    RunPseudo(s, *op);
  } else if (s.Skipping) {
    // Every word of a skipped part counts as recognised: no error, no label.
  } else if (st.instruction) {
    EncodeInstruction(s, *st.instruction);
  } else if (op) {
    RunPseudo(s, *op);
  } else {
    s.Recognised = false;
  }
  if (s.Recognised && s.CurrentChar != 13) {
    NextNonBlankUpper(s);
    ReadComment(s);
    if (s.NoOperand && s.LineLabel.empty() && !s.Skipping && CommentIsStatement(s) &&
        !LineIndented(s.Source))
      ReportError(s, "Befehlsname " + s.Mnemonic.String() + " als Label nicht erlaubt");
  }
}

void AssembleLine(AsmState& s) {
  s.LineStart = s.LineAddress = s.LocationCounter;
  s.ListLine.clear();
  s.Mnemonic.clear();
  s.LineLabel.clear();
  s.OperandText.clear();
  s.LineComment.clear();
  s.UnknownLabel = false;
  s.WideOperand = true;
  s.YPrebyte = 0x18;
  s.NoOperand = false;
  if (s.Listing) {
    s.ListLine = HexWord(s.LocationCounter);
    s.ListLine += ": ";
  }
  NextNonBlankUpper(s);
  if (s.CurrentChar == 10) NextNonBlankUpper(s);
  s.LineNumber = s.Source.InInclude ? s.Source.IncludeFromLine : s.Source.MainLine;
  s.LineFileNumber = s.Source.InInclude ? s.Source.IncludeLine : s.Source.MainLine;
  // The end of the text is no source line of the listing.
  if (s.SourceEnded && s.CurrentChar == 13) return;
  if (s.CurrentChar == 13) {
    // an empty line
  } else if (s.CurrentChar == ';' || s.CurrentChar == '*') {
    ReadComment(s);
  } else {
    ReadWord(s, s.Mnemonic);
    TryStatement(s);
    if (!s.Recognised) {
      std::memcpy(s.LineLabel.text, s.Mnemonic.text, 16);
      s.LineLabel.length = uint8_t(std::min<size_t>(s.Mnemonic.length, LabelMax));
      // The label is entered at the end of the line; its slot is fetched meanwhile.
      s.LineLabelKey = MakeNameKey(s.LineLabel.View());
      PrefetchName(s.Names, s.LineLabelKey);
      s.Mnemonic.clear();
      SkipBlanks(s);
      if (s.CurrentChar == ';' || s.CurrentChar == '*') {
        ReadComment(s);
      } else if (s.CurrentChar != 13) {
        ReadWord(s, s.Mnemonic);
        TryStatement(s);
        if (!s.Recognised) ReportError(s, "unbekannte Anweisung");
      }
    }
  }
  if (!s.LineLabel.empty()) DefineLineLabel(s);
  if (s.Listing) {
    PrintListLine(s);
    // A key pressed during a listing is read and dropped; the assembly goes on.
    Screen* screen = s.Source.ProgressScreen;
    if (screen && screen->KeyPressed()) screen->ReadKey();
  }
}

}  // namespace

void PrintListText(AsmState& s, std::string_view line) {
  if (!ThePrinter().WriteLine(line.substr(0, ListLineMax)) && s.PrinterError.empty())
    s.PrinterError = ThePrinter().Error();
}

namespace {

void RunAssembler(AsmMode mode, bool& SourceEnded, bool& Listing, SourceState& source,
                  NameTable& names, FixupList& fixups, CodeBuffer& code,
                  uint16_t& LocationCounter, uint16_t& VariableCounter,
                  std::string* printerError, std::vector<IncludeOpened>* includes) {
  AsmState s(mode, SourceEnded, Listing, source, names, fixups, code, LocationCounter,
             VariableCounter);
  s.Includes = includes;
  for (std::string* field : {&s.OperandText, &s.LineComment, &s.ListLine, &s.PrintBuffer})
    field->reserve(ListLineMax + 1);
  while (source.NoError && !SourceEnded && !s.BlockEnded) AssembleLine(s);
  if (mode == AsmModeFile && s.InIf && source.NoError)
    ReportError(s, "IF ohne ENDIF (IF in Zeile " + std::to_string(s.IfLine) + ")");
  if (printerError && printerError->empty()) *printerError = s.PrinterError;
}

}  // namespace

void AssembleSource(AsmMode mode, bool& SourceEnded, bool& Listing, SourceState& source,
                    NameTable& names, FixupList& fixups, CodeBuffer& code,
                    uint16_t& LocationCounter, uint16_t& VariableCounter,
                    std::string* printerError) {
  RunAssembler(mode, SourceEnded, Listing, source, names, fixups, code, LocationCounter,
               VariableCounter, printerError, nullptr);
}

void HandOverTranslationError(const SourceState& source, MessageLines& lines,
                              FileSelection& files, AsmFileReport& report) {
  HandOverError(source, lines, files);
  report.Failed = true;
  report.ErrorPath = source.ErrorPath;
  report.ErrorFileLine = source.ErrorFileLine;
  report.ErrorMessage = lines.Get(6);
}

bool AssembleFile(Screen& screen, FileSelection& files, MessageLines& lines,
                  AsmFileReport* report) {
  AsmFileReport local;
  AsmFileReport& rep = report ? *report : local;
  lines.Set(3, NamedLine("          Assembler: ", files.TextName));
  ShowMessages(screen, lines);

  CodeBuffer code;
  ResetCodeBuffer(code);
  code.LoadAddress = 0;
  code.OnEepromWarning =
      rep.WarningsToMessages ? EepromWarningToMessages(lines) : EepromWarningAtScreen(screen);
  NameTable names;
  FixupList fixups;
  auto source = std::make_unique<SourceState>();
  source->ProgressScreen = rep.WarningsToMessages ? nullptr : &screen;
  bool sourceEnded = false, listing = false;
  uint16_t locationCounter = 0, variableCounter = 0;
  std::string path = files.TextPath.empty() ? ResolvePath(files.TextName) : files.TextPath;

  if (!OpenSource(*source, path)) {
    lines.Set(5, NamedLine("Datei ", files.TextName, " existiert nicht"));
    files.CodeChosen = false;
    rep.Failed = rep.FileError = true;
    rep.ErrorPath = path;
    rep.ErrorMessage = lines.Get(5);
    return false;
  }
  std::string printerError;
  std::vector<IncludeOpened> includes;
  RunAssembler(AsmModeFile, sourceEnded, listing, *source, names, fixups, code,
               locationCounter, variableCounter, &printerError, &includes);
  CloseSource(*source);

  if (!source->NoError) {
    HandOverTranslationError(*source, lines, files, rep);
    return false;
  }
  bool ok = true;
  FixupOrigin failed;
  ResolveFixups(names, fixups, code, lines.line[4], ok, &failed);
  if (!ok) {
    // Shown at the line of the reference that failed.
    files.CodeChosen = false;
    rep.Failed = true;
    rep.ErrorMessage = lines.Get(5);
    rep.ErrorPath = path;
    for (const IncludeOpened& i : includes)
      if (failed.inInclude && i.inclLine == failed.mainLine) rep.ErrorPath = i.path;
    rep.ErrorFileLine = failed.fileLine;
    files.ErrorLine = failed.mainLine;
    return false;
  }
  if (listing && !ListSymbols(names) && printerError.empty())
    printerError = ThePrinter().Error();
  rep.ByteCount = code.ByteCount;
  if (!printerError.empty()) lines.Set(4, printerError);
  if (!SaveCodeFile(&screen, files, lines, code)) {
    rep.Failed = rep.FileError = true;
    rep.ErrorPath = CodePathFor(files);
    rep.ErrorMessage = lines.Get(6);
    return false;
  }
  lines.Set(5, "0 Fehler   Codedatei mit " + std::to_string(rep.ByteCount) + " Bytes erzeugt");
  return true;
}

}  // namespace tuko
