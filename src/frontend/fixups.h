// Forward references to names whose address is not yet known, their resolution into
// the code buffer, the symbol listing and the small hexadecimal helpers of listings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codefile/code_buffer.h"
#include "frontend/nametable.h"

namespace tuko {

// How a placeholder field is patched.
constexpr uint8_t FixupDirect = 0;    // one byte, address below 256
constexpr uint8_t FixupExtended = 1;  // two bytes, high byte first
constexpr uint8_t FixupBranch = 2;    // one byte, offset -128..126 from the next byte
constexpr uint8_t FixupIndexed = 3;   // one byte, IND,X or IND,Y offset below 256

constexpr size_t ListLineMax = 131;

// Where a reference was written, so that one failing when the fixups are resolved can
// be shown at its line. An include file is known by the main-file line of its INCL.
struct FixupOrigin {
  int32_t mainLine = 0;    // in the main file (for an include file, its INCL line)
  int32_t fileLine = 0;    // in the file that holds the reference
  bool inInclude = false;
};

// 32 bytes a fixup: the mark and the origin are kept field by field.
struct Fixup {
  CodeBlock* markBlock;  // where the field lies in the code buffer (a CodeMark)
  int32_t mainLine;
  int32_t fileLine;
  ShortName name;
  uint16_t location;     // LocationCounter at the field's first byte
  uint16_t markOffset;
  uint8_t kind;
  bool inInclude;

  CodeMark Mark() const { return {markBlock, markOffset}; }
  FixupOrigin Origin() const { return {mainLine, fileLine, inInclude}; }
};

// Newest entry last; resolved from the newest to the oldest. The entries lie in blocks
// of a fixed size, so the list grows without moving what it holds.
constexpr size_t FixupBlockSize = 1024;
struct FixupList {
  std::vector<std::unique_ptr<Fixup[]>> blocks;
  size_t count = 0;
};

inline const Fixup& FixupAt(const FixupList& list, size_t i) {
  return list.blocks[i / FixupBlockSize][i % FixupBlockSize];
}

// Records a reference to be patched; called just before the placeholder bytes are
// emitted, so that the mark and the location point at the first of them.
void AddFixup(FixupList& list, const ShortName& name, uint16_t location, uint8_t kind,
              const CodeBuffer& buffer, const FixupOrigin& origin = {});
inline void AddFixup(FixupList& list, std::string_view name, uint16_t location, uint8_t kind,
                     const CodeBuffer& buffer, const FixupOrigin& origin = {}) {
  AddFixup(list, ShortName(name), location, kind, buffer, origin);
}

// Patches every recorded field and empties the list. A name that is missing or an
// address that does not fit its field writes its message into `messageLine` (line 5 of
// the message box) and clears `ok`; all entries are still processed, so the message
// that remains is that of the oldest failing reference, whose origin goes to
// `failedAt` when given.
void ResolveFixups(const NameTable& names, FixupList& list, CodeBuffer& buffer,
                   std::string& messageLine, bool& ok, FixupOrigin* failedAt = nullptr);

void FreeFixups(FixupList& list);

// Prints the jump labels and the variables of a table on the printer channel. False
// when the channel cannot be opened or written (its reason is the printer's Error()).
bool ListSymbols(const NameTable& names);

// Four upper-case hexadecimal digits.
std::string HexWord(uint16_t value);
// Appends two upper-case hexadecimal digits and a blank to a listing line of up to 131
// characters.
void HexByteField(uint8_t value, std::string& line);

}  // namespace tuko
