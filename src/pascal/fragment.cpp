// The test entry point: declarations and one expression, without a program around them.
#include "pascal/compiler.h"
#include "pascal/pascal.h"

namespace tuko {

namespace {

// Compiles declarations and a single expression under a made-up main entry, running the same
// section readers and Expression as they stand, and reports success and the type's name.
// Translation state must be set up before the entry is added, and the entry must be the owner
// before declarations are read.
std::string TypeName(const Symbols& sym, const TypeDesc* t) {
  if (t == sym.IntegerType) return "INTEGER";
  if (t == sym.ByteType) return "BYTE";
  if (t == sym.CharType) return "CHAR";
  if (t == sym.RealType) return "REAL";
  if (t == sym.StringType) return "STRING";
  if (t == sym.BooleanType) return "BOOLEAN";
  if (t == sym.PointerType) return "POINTER";
  // Indexed by Kind, so the order must match the kind enumeration. Predefined types were caught
  // above by identity.
  static const char* const kinds[] = {"ARRAY", "SET", "RECORD", "SUBRANGE", "POINTER",
                                      "INTEGER", "CHAR", "BYTE", "STRING", "ENUMERATION",
                                      "REAL"};
  return t ? kinds[t->Kind] : "";
}

}  // namespace

bool CompileExpressionFragment(SourceState& source, CodeBuffer& code,
                               const RuntimeEntries& entries, uint16_t start,
                               std::string* typeName) {
  PascalCompiler c(source);
  StartTranslation(c, code, entries, start);
  IdEntry* main = AddEntry(c.Sym, IdProcedure, "FRAGMENT");
  main->Class = ClassMain;
  // Pointing at itself marks the entry as having no parameters.
  main->Params = main;
  c.Owner = main;
  std::vector<DeclaredLabel> labels;
  source.CurChar = ' ';
  Next(c);
  while (Ok(c) && Token(c) != PasBegin) {
    switch (Token(c)) {
      case PasConst: ReadConstSection(c); break;
      case PasType: ReadTypeSection(c); break;
      case PasVar: ReadVarSection(c); break;
      case PasLabel: ReadLabelSection(c, labels); break;
      // The token cannot be BEGIN here, so this records an error and ends the loop.
      default: ExpectToken(c, PasBegin, "BEGIN");
    }
  }
  Next(c);
  TypeDesc* t = Expression(c);
  // The end of the text reads as a comment close: nothing may follow the expression.
  if (Ok(c) && Token(c) != PasCommentClose) Error(c, "Ende erwartet");
  // A push still pending would otherwise be missing from the code.
  FlushPush(c.Emit);
  if (typeName) *typeName = Ok(c) ? TypeName(c.Sym, t) : "";
  return Ok(c);
}

}  // namespace tuko
