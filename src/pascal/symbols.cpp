// The identifier chain, the predefined names and the type rules.
#include "pascal/symbols.h"

namespace tuko {

// Keeps the compiler's names as a linked chain of entries, newest first, whose types are separate
// descriptors. The two declare functions fill the chain with predefined names; types must come
// first, since the routines take their parameter and result types from the pointers stored in
// Symbols. Lookup and duplicate checks walk the chain from a given entry and also search the
// enumerations of the type entries they pass. Type rules compare descriptors by address, so two
// descriptors of equal content still count as different types. Failures are passed to ReportError,
// and FreeIdentifiers closes a scope by moving the head of the chain back.
TypeDesc* NewType(Symbols& sym, TypeKind kind, uint16_t size) {
  sym.TypePool.push_back(std::make_unique<TypeDesc>());
  TypeDesc* t = sym.TypePool.back().get();
  t->Kind = kind;
  t->Size = size;
  return t;
}

// Because the entry goes to the head, it hides an older one of the same name from lookups that
// start there. No duplicate check happens here.
IdEntry* AddEntry(Symbols& sym, IdKind kind, std::string_view name) {
  // The pool holds pointers to entries, not the entries themselves, so their addresses stay valid
  // when the vector grows.
  sym.EntryPool.push_back(std::make_unique<IdEntry>());
  IdEntry* e = sym.EntryPool.back().get();
  e->Kind = kind;
  e->Name = std::string(name);
  e->Next = sym.Chain;
  sym.Chain = e;
  return e;
}

namespace {

IdEntry* AddTypeEntry(Symbols& sym, std::string_view name, TypeKind kind, uint16_t size) {
  IdEntry* e = AddEntry(sym, IdType, name);
  e->Type = NewType(sym, kind, size);
  return e;
}

// The standard routines as the board's run-time system offers them. Parameter and
// result letters: I INTEGER, B BYTE, C CHAR, R REAL, S STRING, L BOOLEAN, P POINTER,
// V a VAR POINTER; "-" no result. Slot -1: no slot of its own.
struct StandardRoutine {
  const char* name;
  const char* params;
  char result;
  int slot;
  SpecialRoutine special;
};

// Each row becomes one entry. COPY, for example, is a function with a STRING and two INTEGER
// parameters, a STRING result and the address held in slot 53.
const StandardRoutine StandardRoutines[] = {
    {"EXIT", "", '-', -1, SpecialExit},      {"NEW", "", '-', 56, SpecialNew},
    {"MARK", "", '-', 57, SpecialMark},      {"RELEASE", "", '-', 58, SpecialRelease},
    {"WRITELN", "", '-', 10, NotSpecial},    {"WRITECHR", "C", '-', 11, NotSpecial},
    {"WRITEINT", "II", '-', 12, NotSpecial}, {"LENGTH", "S", 'I', 49, NotSpecial},
    {"CONCAT", "SS", 'S', 52, NotSpecial},   {"POS", "SS", 'I', 54, NotSpecial},
    {"COPY", "SII", 'S', 53, NotSpecial},    {"STR", "RIII", 'S', 25, NotSpecial},
    {"VAL", "S", 'R', 26, NotSpecial},       {"WRITESTR", "SI", '-', 14, NotSpecial},
    {"WRITEREAL", "RIII", '-', 13, NotSpecial},
    {"SIN", "R", 'R', 38, NotSpecial},       {"COS", "R", 'R', 39, NotSpecial},
    {"TAN", "R", 'R', 40, NotSpecial},       {"ARCSIN", "R", 'R', 41, NotSpecial},
    {"ARCCOS", "R", 'R', 42, NotSpecial},    {"ARCTAN", "R", 'R', 43, NotSpecial},
    {"EXP", "R", 'R', 44, NotSpecial},       {"LN", "R", 'R', 45, NotSpecial},
    {"SQR", "R", 'R', 33, NotSpecial},       {"SQRT", "R", 'R', 34, NotSpecial},
    {"TRUNC", "R", 'I', 31, NotSpecial},     {"FRAC", "R", 'R', 36, NotSpecial},
    {"FLOAT", "I", 'R', 32, NotSpecial},     {"FAK", "I", 'R', 37, NotSpecial},
    {"DELAY", "I", '-', 71, NotSpecial},     {"MEMAVAIL", "", 'I', 59, NotSpecial},
    {"SIZEOF", "", 'I', -1, SpecialSizeof},  {"INC", "", '-', -1, SpecialInc},
    {"DEC", "", '-', -1, SpecialDec},        {"ALLOCATE", "VI", '-', 56, NotSpecial},
    {"STOP", "", '-', 3, NotSpecial},        {"RESTART", "", '-', 4, NotSpecial},
    {"READTIMER", "", 'I', 70, NotSpecial},  {"SETCLOCK", "P", '-', 72, NotSpecial},
    {"READCLOCK", "P", '-', 73, NotSpecial}, {"SETPORT", "II", '-', 69, NotSpecial},
    {"GETPORT", "I", 'I', 68, NotSpecial},   {"SETDPORT", "II", '-', 82, NotSpecial},
    {"GETDPORT", "I", 'I', 83, NotSpecial},  {"BITAND", "II", 'I', 48, NotSpecial},
    {"BITOR", "II", 'I', 47, NotSpecial},    {"BITNOT", "I", 'I', 81, NotSpecial},
    {"BITEOR", "II", 'I', 80, NotSpecial},   {"GOTOXY", "II", '-', 15, NotSpecial},
    {"EEPROMPROG", "II", '-', 75, NotSpecial},  {"EEPROMWPROG", "II", '-', 92, NotSpecial},
    {"EEPROMREAD", "I", 'I', 77, NotSpecial},   {"EEPROMWREAD", "I", 'I', 95, NotSpecial},
    {"EEPROMRPROG", "IR", '-', 93, NotSpecial}, {"EEPROMSPROG", "IS", '-', 94, NotSpecial},
    {"EEPROMRREAD", "I", 'R', 96, NotSpecial},  {"EEPROMSREAD", "I", 'S', 50, NotSpecial},
    {"UPCASE", "C", 'C', 16, NotSpecial},    {"KEYPRESSED", "", 'L', 19, NotSpecial},
    {"READCHR", "", 'C', 17, NotSpecial},    {"READSTR", "", 'S', 18, NotSpecial},
    {"COPRESET", "", '-', 76, NotSpecial},   {"LCDINIT", "", '-', 74, NotSpecial},
    {"CHR", "B", 'C', 76, NotSpecial},       {"ORD", "C", 'B', 76, NotSpecial},
    {"INITTASK", "I", '-', 84, NotSpecial},  {"EXITTASK", "", '-', 85, NotSpecial},
    {"SEND", "I", '-', 88, NotSpecial},      {"WAIT", "I", '-', 89, NotSpecial},
    {"AWAITED", "I", 'L', 90, NotSpecial},   {"SLEEP", "I", '-', 91, NotSpecial},
};

// Yields null for a letter outside the list, which is how "-" comes to mean no result type.
TypeDesc* TypeOfLetter(const Symbols& sym, char letter) {
  switch (letter) {
    case 'I': return sym.IntegerType;
    case 'B': return sym.ByteType;
    case 'C': return sym.CharType;
    case 'R': return sym.RealType;
    case 'S': return sym.StringType;
    case 'L': return sym.BooleanType;
    case 'P': case 'V': return sym.PointerType;
  }
  return nullptr;
}

// Sets the ordinal only on a match, and a caller that needs just the yes or no may pass null.
bool NameInEnumeration(const IdEntry& e, std::string_view name, int* ordinal) {
  if (e.Kind != IdType || !e.Type || e.Type->Kind != KindEnumeration) return false;
  const auto& names = e.Type->EnumNames;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      if (ordinal) *ordinal = int(i);
      return true;
    }
  }
  return false;
}

}  // namespace

void DeclareStandardTypes(Symbols& sym) {
  sym.IntegerType = AddTypeEntry(sym, "INTEGER", KindInteger, 2)->Type;
  sym.ByteType = AddTypeEntry(sym, "BYTE", KindByte, 1)->Type;
  sym.CharType = AddTypeEntry(sym, "CHAR", KindChar, 1)->Type;
  sym.RealType = AddTypeEntry(sym, "REAL", KindReal, 4)->Type;
  sym.StringType = AddTypeEntry(sym, "STRING", KindString, 80)->Type;
  sym.BooleanType = AddTypeEntry(sym, "BOOLEAN", KindEnumeration, 1)->Type;
  // Position gives the ordinal, so FALSE is 0 and TRUE is 1. Neither has an entry of its own;
  // lookup finds them through BOOLEAN.
  sym.BooleanType->EnumNames = {"FALSE", "TRUE"};
  sym.PointerType = AddTypeEntry(sym, "POINTER", KindPointer, 2)->Type;
  IdEntry* nil = AddEntry(sym, IdConstant, "NIL");
  nil->Code = CodePointer;
  nil->Value = 0;
}

void DeclareStandardRoutines(Symbols& sym, const RuntimeEntries& entries) {
  for (const StandardRoutine& r : StandardRoutines) {
    IdEntry* e = AddEntry(sym, r.result == '-' ? IdProcedure : IdFunction, r.name);
    e->RoutineNumber = StandardRoutineMark;
    e->Class = ClassOrdinary;
    e->Special = r.special;
    // A routine without a slot gets address 0, which also keeps -1 from being used as an index.
    e->EntryAddress = r.slot >= 0 ? entries[r.slot] : 0;
    e->ResultType = TypeOfLetter(sym, r.result);
    // The parameters hang in front of the routine's entry, newest first, as those of a
    // declared routine do; they are never part of the chain itself.
    IdEntry* front = e;
    // For COPY the links run INTEGER, INTEGER, STRING, then COPY itself, while ParamOrder holds
    // STRING, INTEGER, INTEGER. With no parameters the loop is skipped and Params is the entry
    // itself.
    for (const char* p = r.params; *p; ++p) {
      sym.EntryPool.push_back(std::make_unique<IdEntry>());
      IdEntry* param = sym.EntryPool.back().get();
      param->Kind = IdVariable;
      param->Type = TypeOfLetter(sym, *p);
      param->IsReference = *p == 'V';
      param->Next = front;
      front = param;
      e->ParamOrder.push_back(param);
    }
    e->Params = front;
  }
}

// Enumerations have no type code, so their kind number, 9, yields null here.
TypeDesc* TypeOfCode(const Symbols& sym, uint8_t code) {
  switch (code) {
    case CodePointer: return sym.PointerType;
    case CodeInteger: return sym.IntegerType;
    case CodeChar: return sym.CharType;
    case CodeByte: return sym.ByteType;
    case CodeString: return sym.StringType;
    case CodeReal: return sym.RealType;
  }
  return nullptr;
}

// Yields an empty result once an error has been reported, even if the name exists. An entry's own
// name is tried before its enumeration's constants; looking up TRUE gives the BOOLEAN entry with
// ordinal 1.
Lookup LookupIdentifier(const SourceState& source, IdEntry* start, std::string_view name) {
  for (IdEntry* e = start; e && source.NoError; e = e->Next) {
    if (e->Name == name) return {e, -1};
    int ordinal;
    if (NameInEnumeration(*e, name, &ordinal)) return {e, ordinal};
  }
  return {};
}

void CheckDuplicate(SourceState& source, IdEntry* start, std::string_view name,
                    const IdEntry* owner) {
  // Stops before the owner, so names further out may be declared again. A null owner means the
  // walk covers the chain to its end.
  for (IdEntry* e = start; e && e != owner; e = e->Next) {
    if (e->Name == name || NameInEnumeration(*e, name, nullptr)) {
      ReportError(source, "Identifier doppelt");
      return;
    }
  }
}

// Compares only with constants already in this list and leaves the list unchanged on a duplicate.
void AddEnumName(SourceState& source, TypeDesc& enumeration, std::string_view name) {
  for (const std::string& n : enumeration.EnumNames) {
    if (n == name) {
      ReportError(source, "Bezeichner doppelt");
      return;
    }
  }
  enumeration.EnumNames.emplace_back(name);
}

void CheckTypes(SourceState& source, const TypeDesc* a, const TypeDesc* b) {
  if (a == b) return;
  // A subrange counts as its base type, so 1..5 fits INTEGER. INTEGER and BYTE remain in conflict,
  // as their descriptors differ.
  if (a && a->Kind == KindSubrange) a = a->Base;
  if (b && b->Kind == KindSubrange) b = b->Base;
  if (a == b) return;
  if (a && b) {
    // Pointers are compatible whatever their base types.
    if (a->Kind == KindPointer && b->Kind == KindPointer) return;
    if (a->Kind == KindSet && b->Kind == KindSet) {
      // The empty set has no element type and fits every set; otherwise the element types decide
      // by the same rules.
      if (!a->Element || !b->Element) return;
      CheckTypes(source, a->Element, b->Element);
      return;
    }
  }
  // Also reached when just one of the types is null; two nulls have already passed as equal.
  ReportError(source, "Typenkonflikt");
}

void FreeIdentifiers(Symbols& sym, IdEntry* stop) {
  // Only visibility ends here. The pools still own the entries, so pointers to them, such as a
  // routine's parameters, remain usable.
  sym.Chain = stop;
}

}  // namespace tuko
