// The Pascal compiler's names: one chain of identifier entries, newest first, and the
// type descriptors they point to, with the predefined types and standard routines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codefile/runtime_entries.h"
#include "frontend/source.h"

namespace tuko {

enum IdKind : uint8_t {
  IdVariable = 0, IdType = 1, IdConstant = 2, IdStringConstant = 3, IdProcedure = 4,
  IdFunction = 5,
};

enum TypeKind : uint8_t {
  KindArray = 0, KindSet = 1, KindRecord = 2, KindSubrange = 3, KindPointer = 4,
  KindInteger = 5, KindChar = 6, KindByte = 7, KindString = 8, KindEnumeration = 9,
  KindReal = 10,
};

// The type codes of constants share the numbers of the type kinds.
enum TypeCode : uint8_t {
  CodePointer = 4, CodeInteger = 5, CodeChar = 6, CodeByte = 7, CodeString = 8, CodeReal = 10,
};

enum RoutineClass : uint8_t {
  ClassMain = 0, ClassOrdinary = 1, ClassInterrupt = 2, ClassParallel = 3,
};

// The standard routines that are compiled by rules of their own.
enum SpecialRoutine : uint8_t {
  NotSpecial, SpecialExit, SpecialNew, SpecialMark, SpecialRelease, SpecialSizeof,
  SpecialInc, SpecialDec,
};

constexpr uint16_t StandardRoutineMark = 0x02FF;

struct TypeDesc;

struct FieldNode {
  std::string Name;
  TypeDesc* Type = nullptr;
};

struct TypeDesc {
  uint16_t Size = 0;
  TypeKind Kind = KindInteger;
  // array: index type and element type; set: element type (none for "[]"); subrange:
  // base type; pointer: base type (none for POINTER).
  TypeDesc* Index = nullptr;
  TypeDesc* Element = nullptr;
  TypeDesc* Base = nullptr;
  // subrange bounds; for an array the bounds of its index.
  int16_t Low = 0, High = 0;
  std::vector<FieldNode> Fields;          // record, in declaration order
  std::vector<std::string> EnumNames;     // enumeration, ordinal = position
};

struct IdEntry {
  IdEntry* Next = nullptr;
  std::string Name;
  bool IsReference = false;
  IdKind Kind = IdVariable;
  // variable and type
  TypeDesc* Type = nullptr;
  uint16_t Offset = 0;
  uint16_t Routine = 0;
  // constant
  uint8_t Code = CodeInteger;
  uint16_t Value = 0;
  // string constant
  std::string Text;
  // procedure and function
  IdEntry* Params = nullptr;              // newest parameter, or the entry itself
  std::vector<IdEntry*> ParamOrder;       // the parameters, first declared first
  uint16_t RoutineNumber = 0;
  uint16_t FrameSize = 0;
  uint16_t ParamSize = 0;
  uint16_t EntryAddress = 0;
  RoutineClass Class = ClassOrdinary;
  TypeDesc* ResultType = nullptr;
  bool IsForward = false;
  SpecialRoutine Special = NotSpecial;
};

// Everything one translation knows about names. Entries and descriptors live in the
// pools until the translation ends; the chain says which of them are visible.
struct Symbols {
  IdEntry* Chain = nullptr;
  std::vector<std::unique_ptr<IdEntry>> EntryPool;
  std::vector<std::unique_ptr<TypeDesc>> TypePool;
  // The predefined descriptors: type rules compare with these by identity.
  TypeDesc* IntegerType = nullptr;
  TypeDesc* ByteType = nullptr;
  TypeDesc* CharType = nullptr;
  TypeDesc* RealType = nullptr;
  TypeDesc* StringType = nullptr;
  TypeDesc* BooleanType = nullptr;
  TypeDesc* PointerType = nullptr;
};

TypeDesc* NewType(Symbols& sym, TypeKind kind, uint16_t size);
// A new entry in front of the chain.
IdEntry* AddEntry(Symbols& sym, IdKind kind, std::string_view name);

void DeclareStandardTypes(Symbols& sym);
void DeclareStandardRoutines(Symbols& sym, const RuntimeEntries& entries);

// The type of a constant's type code (none for a code without one).
TypeDesc* TypeOfCode(const Symbols& sym, uint8_t code);

struct Lookup {
  IdEntry* entry = nullptr;  // none when not found
  int ordinal = -1;          // an enumeration constant's ordinal, found through its type
};
// Walks the chain from `start`: the first entry of the name, or the type entry whose
// enumeration holds it.
Lookup LookupIdentifier(const SourceState& source, IdEntry* start, std::string_view name);

// "Identifier doppelt" when the name is declared between `start` and the scope's owner.
void CheckDuplicate(SourceState& source, IdEntry* start, std::string_view name,
                    const IdEntry* owner);
// Appends an enumeration constant; "Bezeichner doppelt" when the list holds it.
void AddEnumName(SourceState& source, TypeDesc& enumeration, std::string_view name);
// "Typenkonflikt" when the two types are not compatible.
void CheckTypes(SourceState& source, const TypeDesc* a, const TypeDesc* b);

// Unlinks the entries from the front of the chain up to, not including, `stop`.
void FreeIdentifiers(Symbols& sym, IdEntry* stop);

}  // namespace tuko
