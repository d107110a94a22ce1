// Scanning speed of the Pascal and the Basic scanner over generated programs of 250 000
// to 1 000 000 lines, read from a file through the source reader as a translation reads
// its source.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "frontend/basic_scanner.h"
#include "frontend/pascal_scanner.h"
#include "frontend/source.h"

namespace tuko {
namespace {

// The texts are made by a fixed pseudo-random sequence, so every run scans the same
// text but the scanner meets no short repeating pattern it could be tuned to.
struct Random {
  // Must not start at zero: the shifts and XORs in Next map zero to zero, and every draw would
  // then be 0.
  uint64_t state = 0x2545F4914F6CDD1Dull;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // The upper half of the 64-bit state is the result; the whole state carries over to the next
    // draw.
    return uint32_t(state >> 32);
  }
  // Gives 0 to n - 1. n must be above zero, since it is the divisor.
  int Below(int n) { return int(Next() % uint32_t(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  // N is deduced from the array, so a table can grow without a count to keep in step. A pick costs
  // one draw whatever the table's size, so a new word changes the words chosen but not the shape
  // of the statements after it.
  template <size_t N>
  const char* Pick(const char* const (&table)[N]) { return table[Below(int(N))]; }
};

// "$" and hexadecimal digits, as both dialects write them.
void Hex(Random& random, std::string& out, int digits) {
  // One draw per digit and no special case for the first, so leading zeros occur, as in $00A3.
  out += '$';
  for (int i = 0; i < digits; ++i) out += "0123456789ABCDEF"[random.Below(16)];
}

// ---- Pascal -------------------------------------------------------------------------

const char* const PascalNames[] = {
    "count",  "Total",    "index",     "i",        "j",         "k",
    "value",  "limit",    "PortA",     "PortB",    "sensorValue", "buffer",
    "result", "position", "step",      "done",     "Ratio",     "temperatur",
    "zaehler", "messwert", "Anzeige",  "taste",    "x",         "y",
    "low_byte", "HighByte", "timerTicks", "status", "flags",    "Summe",
};
const char* const PascalProcedures[] = {
    "ShowResult", "ReadSensor", "InitPorts", "WriteLCD", "Delay",
    "SendByte",   "Rechne",     "Ausgabe",   "CheckKeys", "Mittelwert",
};
// Statement puts these between apostrophes without doubling any, so an entry must not contain one.
const char* const PascalStrings[] = {
    "Messwert", "Temperatur: ", "Fehler im Sensor", "Taste druecken", "OK",
    "Wert zu gross", "Start", " Grad",
};
// Comment wraps these in either bracket style, so an entry must contain neither "}" nor "*)".
const char* const PascalComments[] = {
    "naechster Wert", "Zaehler erhoehen", "Port A lesen", "nur bis zur Grenze",
    "Ergebnis anzeigen", "wartet auf Taste", "Bit 7 ist das Vorzeichen", "TODO",
};
// The blanks belong to the entries: Expression adds none, and without them a word such as DIV
// would run into the names beside it.
const char* const PascalOperators[] = {" + ", " - ", " * ", " DIV ", " MOD ", " AND ", " OR "};
const char* const PascalRelations[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
const char* const PascalTypes[] = {"INTEGER", "REAL", "CHAR", "BOOLEAN", "BYTE"};

// Appends Pascal source to a string owned by the caller, drawing every choice from the caller's
// generator; both must outlive the writer. The text only has to scan: names are picked without
// regard to declarations, types or duplicates, so it is not meant to be translated.
struct PascalWriter {
  Random& random;
  std::string& out;

  void Name() { out += random.Pick(PascalNames); }
  void Number() {
    switch (random.Below(6)) {
      case 0: Hex(random, out, 1 + random.Below(4)); break;
      // The fraction is not padded: draws of 42 and 7 give 42.7, not 42.007.
      case 1: out += std::to_string(random.Below(100)) + "." + std::to_string(random.Below(1000)); break;
      case 2: out += std::to_string(random.Below(10)) + "." + std::to_string(random.Below(100)) +
                     (random.Chance(50) ? "E+" : "E-") + std::to_string(random.Below(20)); break;
      case 3: out += std::to_string(random.Below(40000)); break;
      // Takes draws 4 and 5, so a third of the numbers are integers below 100.
      default: out += std::to_string(random.Below(100)); break;
    }
  }
  void Factor(int depth) {
    // The kinds that nest have the high numbers, so the smaller range at depth 2 leaves just names
    // and numbers and ends the recursion. From Expression(0), a bracket leads to Expression(1), a
    // bracket in that to Expression(2), and there it stops.
    int kind = random.Below(depth > 1 ? 3 : 6);
    if (kind <= 1) Name();
    else if (kind == 2) Number();
    else if (kind == 3) {
      Name();
      out += "[";
      Expression(depth + 1);
      out += "]";
    } else if (kind == 4) {
      out += "(";
      Expression(depth + 1);
      out += ")";
    } else {
      out += "NOT ";
      Name();
    }
  }
  void Expression(int depth) {
    Factor(depth);
    // Adds none, one or two operands, so an expression has one to three. They keep the same depth
    // because a chain is not nesting.
    for (int n = random.Below(3); n > 0; --n) {
      out += random.Pick(PascalOperators);
      Factor(depth);
    }
  }
  void Condition() {
    // Starting at depth 1 allows one level of brackets on each side of the relation.
    Expression(1);
    out += random.Pick(PascalRelations);
    Expression(1);
  }
  void Assignment() {
    Name();
    if (random.Chance(20)) {
      out += "[";
      // Depth 2 keeps the index flat: names and numbers joined by operators, with no brackets
      // inside.
      Expression(2);
      out += "]";
    }
    out += " := ";
    Expression(0);
  }
  void Comment() {
    if (random.Chance(70)) out += std::string("{ ") + random.Pick(PascalComments) + " }";
    else out += std::string("(* ") + random.Pick(PascalComments) + " *)";
  }
  // One statement line at the given indentation.
  void Statement(int indent) {
    out.append(size_t(indent), ' ');
    // Draws 5 to 9 fall to the default, so half of the statements are plain assignments. Whatever
    // the case, exactly one line end is written, which Procedure relies on when it counts lines.
    switch (random.Below(10)) {
      case 0:
        out += "IF ";
        Condition();
        out += " THEN ";
        Assignment();
        if (random.Chance(40)) {
          out += " ELSE ";
          Assignment();
        }
        break;
      case 1:
        out += "WHILE ";
        Condition();
        out += " DO ";
        Assignment();
        break;
      case 2:
        out += "FOR ";
        Name();
        out += " := 1 TO " + std::to_string(1 + random.Below(500));
        out += " DO ";
        Assignment();
        break;
      case 3:
        out += random.Pick(PascalProcedures);
        out += std::string("('") + random.Pick(PascalStrings) + "', ";
        Expression(1);
        out += ")";
        break;
      case 4:
        Comment();
        out += "\r\n";
        // Leaves early because a line holding just a comment takes neither the semicolon nor the
        // trailing comment added below.
        return;
      default:
        Assignment();
        break;
    }
    out += ";";
    if (random.Chance(15)) {
      out += " ";
      Comment();
    }
    out += "\r\n";
  }
  // A procedure of a declaration part and a body of `statements` lines.
  void Procedure(int statements) {
    // Seven lines surround the body: the heading, CONST, two lines of variables, BEGIN, END and a
    // blank one.
    out += "PROCEDURE ";
    out += random.Pick(PascalProcedures);
    out += "(VAR ";
    Name();
    out += ": INTEGER; ";
    Name();
    out += std::string(": ") + random.Pick(PascalTypes) + ");\r\n";
    out += "CONST ";
    Name();
    out += " = ";
    Number();
    out += ";\r\nVAR ";
    Name();
    out += ", ";
    Name();
    out += std::string(": ") + random.Pick(PascalTypes) + ";\r\n  ";
    Name();
    out += ": ARRAY[0..15] OF BYTE;\r\nBEGIN\r\n";
    for (int i = 0; i < statements; ++i) {
      if (random.Chance(8)) {
        out += "  REPEAT\r\n";
        Statement(4);
        Statement(4);
        out += "  UNTIL ";
        Condition();
        out += ";\r\n";
        // The REPEAT group is four lines, and the loop's own increment counts the fourth. A group
        // begun on the last line runs over: with 5 statements and a REPEAT at i = 4, the body has
        // 8 lines.
        i += 3;
      } else {
        Statement(2);
      }
    }
    out += "END;\r\n\r\n";
  }
};

// ---- Basic --------------------------------------------------------------------------

const char* const BasicNames[] = {
    "COUNT%", "TOTAL",  "I%",      "J%",       "X",         "Y",        "VALUE",
    "A$",     "NAME$",  "LIMIT%",  "PORT%",    "RESULT",    "POSITION%", "STEPSIZE%",
    "RATIO",  "TEXT$",  "TEMP",    "MESSWERT", "ZAEHLER%",  "TASTE$",    "SUMME",
    "low%",   "Flags%", "zeit",
};
// The names without "$", for operands and assignment targets, so that no string variable lands in
// an arithmetic expression.
const char* const BasicNumericNames[] = {
    "COUNT%", "TOTAL", "I%", "J%", "X", "Y", "VALUE", "LIMIT%", "RATIO", "TEMP", "SUMME",
    "low%", "zeit",
};
// An entry must not contain a double quote: the PRINT statement adds the enclosing pair, and the
// benchmark's loop ends the string at the first one it meets.
const char* const BasicStrings[] = {
    "Messwert", "Temperatur: ", "Fehler im Sensor", "Taste druecken", "OK", " Grad",
};
const char* const BasicRemarks[] = {
    "naechster Wert", "Zaehler erhoehen", "Port A lesen", "Anzeige loeschen",
    "Unterprogramm: Mittelwert", "warten auf Taste",
};
const char* const BasicOperators[] = {" + ", " - ", " * ", " / ", " AND ", " OR ", " MOD "};
const char* const BasicRelations[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
const char* const BasicFunctions[] = {"ABS", "SQR", "PEEK", "SGN", "TRUNC", "BITAND", "FRAC"};

// The Basic counterpart of PascalWriter, with the same borrowed generator and string. Here too the
// text has to scan, not compile: FOR and NEXT are drawn independently and jump targets are not
// checked.
struct BasicWriter {
  Random& random;
  std::string& out;

  void Number() {
    switch (random.Below(5)) {
      case 0: Hex(random, out, 2 + random.Below(3)); break;
      case 1: out += std::to_string(random.Below(100)) + "." + std::to_string(random.Below(100)); break;
      case 2: out += std::to_string(random.Below(10)) + "." + std::to_string(random.Below(10)) + "E" +
                     std::to_string(random.Below(6)); break;
      default: out += std::to_string(random.Below(1000)); break;
    }
  }
  void Factor(int depth) {
    // As in the Pascal writer, the nesting kinds come last: from depth 2 on just kinds 0 and 1, a
    // name or a number, can be drawn.
    int kind = random.Below(depth > 1 ? 2 : 4);
    if (kind == 0) out += random.Pick(BasicNumericNames);
    else if (kind == 1) Number();
    else if (kind == 2) {
      out += random.Pick(BasicFunctions);
      out += "(";
      Expression(depth + 1);
      out += ")";
    } else {
      out += "(";
      Expression(depth + 1);
      out += ")";
    }
  }
  void Expression(int depth) {
    Factor(depth);
    for (int n = random.Below(3); n > 0; --n) {
      out += random.Pick(BasicOperators);
      Factor(depth);
    }
  }
  void Assignment() {
    if (random.Chance(20)) {
      // Both openings leave one parenthesis open, which the common code below closes after a flat
      // argument.
      out += random.Chance(50) ? "A$ = LEFT$(NAME$, " : "TEXT$ = CHR$(";
      Expression(2);
      out += ")";
      return;
    }
    if (random.Chance(30)) out += "LET ";
    out += random.Pick(BasicNumericNames);
    out += " = ";
    Expression(0);
  }
  // Writes neither the line number nor the line end; Line adds them, so that several statements
  // can share a line. The number passed in serves to place GOTO targets.
  void Statement(int lineNumber) {
    switch (random.Below(12)) {
      case 0:
        out += "IF ";
        Expression(1);
        out += random.Pick(BasicRelations);
        Expression(1);
        out += " THEN ";
        if (random.Chance(50)) {
          out += "GOTO " + std::to_string(lineNumber + 10 * (1 + random.Below(20)));
        } else {
          Assignment();
          out += " ELSE ";
          Assignment();
        }
        break;
      case 1:
        out += "FOR I% = 1 TO ";
        Number();
        if (random.Chance(30)) out += " STEP 2";
        break;
      case 2: out += "NEXT I%"; break;
      case 3:
        out += "PRINT \"";
        out += random.Pick(BasicStrings);
        out += "\"; ";
        out += random.Pick(BasicNames);
        break;
      case 4:
        out += "POKE $1004, BITAND(PEEK($1003), ";
        Number();
        out += ")";
        break;
      case 5:
        out += "REM ";
        out += random.Pick(BasicRemarks);
        // Line may still append " : " and another statement after this one. That text then belongs
        // to the remark, and the benchmark skips it up to the line end.
        return;
      case 6: out += "GOSUB " + std::to_string(1000 + 10 * random.Below(50)); break;
      case 7:
        out += "WHILE ";
        out += random.Pick(BasicNumericNames);
        out += " < ";
        Number();
        break;
      default: Assignment(); break;
    }
  }
  void Line(int lineNumber) {
    out += std::to_string(lineNumber) + " ";
    Statement(lineNumber);
    // Three lines in ten may get more statements, and a third of those draw 0, so about one line
    // in five really has two or three.
    for (int n = random.Chance(30) ? random.Below(3) : 0; n > 0; --n) {
      out += " : ";
      Statement(lineNumber);
    }
    out += "\r\n";
  }
};

// Counts from an offset so that PascalProgram looks at each procedure once; counting the whole
// text again after each would make the work grow with the square of its length.
int CountLines(const std::string& text, size_t from) {
  int lines = 0;
  for (size_t i = from; i < text.size(); ++i) lines += text[i] == '\n';
  return lines;
}

std::string PascalProgram(int lines) {
  // A new generator for each program starts from the same seed, so the text depends on the line
  // count alone, not on which benchmarks ran before.
  Random random;
  std::string text = "PROGRAM Messung;\r\n\r\n";
  PascalWriter writer{random, text};
  // The PROGRAM line and the blank line after it are already written.
  int done = 2;
  while (done < lines) {
    size_t start = text.size();
    // Procedures are not cut off, so the text can be longer than asked. One has at most 44
    // statements, 3 lines of overrun and 7 around them, 54 in all, which puts the end at most 53
    // lines past the target.
    writer.Procedure(5 + random.Below(40));
    done += CountLines(text, start);
  }
  return text;
}

std::string BasicProgram(int lines) {
  Random random;
  std::string text;
  BasicWriter writer{random, text};
  // Each call writes one line end, so unlike the Pascal text this one has exactly the lines asked
  // for.
  for (int i = 1; i <= lines; ++i) writer.Line(10 * i);
  return text;
}

// The generated text of about `lines` lines, written once into the temporary directory.
const std::string& TextFile(bool pascal, int lines, size_t& chars) {
  static std::map<std::pair<bool, int>, std::pair<std::string, size_t>> files;
  // A new entry has an empty path, which marks the text as not yet made. Map entries stay in place
  // when others are added, so the returned reference remains valid.
  auto& entry = files[{pascal, lines}];
  if (entry.first.empty()) {
    entry.first = (std::filesystem::temp_directory_path() /
                   ("tuko-bench-" + std::string(pascal ? "pas-" : "bas-") +
                    std::to_string(lines) + ".ktf"))
                      .string();
    std::string text = pascal ? PascalProgram(lines) : BasicProgram(lines);
    // Binary mode keeps each CR LF as written. The stream is a temporary that closes at the end of
    // this statement, so the text is flushed before a benchmark opens the file.
    std::ofstream(entry.first, std::ios::binary) << text;
    entry.second = text.size();
  }
  chars = entry.second;
  return entry.first;
}

void CountChars(benchmark::State& state, size_t chars, size_t tokens = 0) {
  // kIsRate divides by the measured time, so the characters of all iterations go in. The iteration
  // count is final only after the loop, so this must be called after it.
  state.counters["chars/s"] =
      benchmark::Counter(double(chars) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["chars"] = double(chars);
  // Tokens per scan of the text; the reader alone counts none.
  state.counters["tokens"] = double(tokens) / double(state.iterations());
}

// Scans the generated text of state.range(0) lines once an iteration; `scanText` reads
// all its tokens from the opened source and counts them.
template <typename ScanText>
void RunScan(benchmark::State& state, bool pascal, ScanText scanText) {
  size_t chars = 0;
  // Made before the timed loop, so generating and writing the text is not measured. Opening and
  // closing the source are, in every iteration.
  const std::string& path = TextFile(pascal, int(state.range(0)), chars);
  size_t tokens = 0;
  for (auto _ : state) {
    SourceState s;
    OpenSource(s, path);
    tokens += scanText(s);
    if (!s.NoError) state.SkipWithError("scan error");
    CloseSource(s);
  }
  benchmark::DoNotOptimize(tokens);
  CountChars(state, chars, tokens);
  // The line count is the N to which the Complexity option of the registrations fits the times.
  state.SetComplexityN(state.range(0));
}

void BM_PascalScanner(benchmark::State& state) {
  RunScan(state, true, [](SourceState& s) {
    size_t tokens = 0;
    // This loop starts from a blank as the current character, where the Basic loop reads the first
    // character with NextChar.
    s.CurChar = ' ';
    for (;;) {
      NextPascalToken(s);
      // The scanner stops at the opening apostrophe and the body is read separately, so a whole
      // literal counts as one token.
      if (s.PascalToken == PasApostrophe) ReadPascalString(s);
      // Tested before counting, so the end of the text is not a token. After an error the partial
      // count is returned, and RunScan reports the failure from NoError.
      if (s.AtTextEnd || !s.NoError) return tokens;
      ++tokens;
    }
  });
}

void BM_BasicScanner(benchmark::State& state) {
  RunScan(state, false, [](SourceState& s) {
    size_t tokens = 0;
    NextChar(s);
    for (;;) {
      NextBasicToken(s);
      // The compiler reads a string's body and drops a remark itself, character by
      // character.
      if (s.BasicToken == BasQuote) {
        while (s.CurChar != '"' && s.CurChar != '\r' && !s.AtTextEnd) NextChar(s);
        // Steps over the closing quote; otherwise the next token would start on it and the text
        // after the string would be taken for another one.
        NextChar(s);
      } else if (s.BasicToken == 23) {  // REM
        while (s.CurChar != '\r' && !s.AtTextEnd) NextChar(s);
      }
      // The end is recognised by its token here, not by AtTextEnd: the skipping loops above can
      // reach the end of the text themselves, and the next call then delivers the end token.
      if (s.BasicToken == BasTextEnd || !s.NoError) return tokens;
      ++tokens;
    }
  });
}

// The reader alone: every character through NextChar.
void BM_NextChar(benchmark::State& state) {
  size_t chars = 0;
  // The same Pascal text that BM_PascalScanner reads, so the two times can be compared to see what
  // the scanner adds to the reader.
  const std::string& path = TextFile(true, int(state.range(0)), chars);
  size_t sum = 0;
  for (auto _ : state) {
    SourceState s;
    OpenSource(s, path);
    do {
      NextChar(s);
      // Summing the characters gives each read a use, so the compiler cannot drop the work.
      sum += s.CurChar;
    } while (!s.AtTextEnd);
    CloseSource(s);
  }
  benchmark::DoNotOptimize(sum);
  CountChars(state, chars);
}

BENCHMARK(BM_NextChar)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Each size doubles the one before, so time growing faster than the text shows up as a poor fit to
// the linear model.
BENCHMARK(BM_PascalScanner)->Arg(250000)->Arg(500000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_BasicScanner)->Arg(250000)->Arg(500000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
}  // namespace tuko

BENCHMARK_MAIN();
