// The front end's table of short names: Basic keywords, jump labels and variables,
// assembler labels. Names are cut to 9 characters on insertion and on lookup.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tuko {

constexpr size_t NameMax = 9;

// Kinds the listing knows: jump labels and the three kinds of Basic variable.
constexpr uint8_t KindLabel = 48;
constexpr uint8_t KindIntegerVar = 49;
constexpr uint8_t KindRealVar = 50;
constexpr uint8_t KindStringVar = 51;

// A name cut to 9 characters and kept in place, for the many records that carry one
// (a fixup, the line of a reference): no string of its own to allocate.
struct ShortName {
  char text[NameMax] = {};
  uint8_t length = 0;

  ShortName() = default;
  explicit ShortName(std::string_view name) {
    length = uint8_t(name.size() < NameMax ? name.size() : NameMax);
    std::memcpy(text, name.data(), length);
  }
  std::string_view View() const { return std::string_view(text, length); }
};
inline bool operator==(const ShortName& a, std::string_view b) { return a.View() == b; }

struct NameEntry {
  char name[NameMax];    // zero-filled behind the name
  uint8_t length = 0;
  uint16_t value = 0;
  uint8_t kind = 0;

  std::string_view Name() const { return std::string_view(name, length); }
};

// The entries live in one array in the order they were inserted; freeing is clearing
// it. An open-addressed hash index over them answers lookups. The ascending byte order
// of the names, which only the symbol listing needs, is worked out when it is asked
// for: keeping the entries ordered on every insertion cost more than all the rest of an
// insertion, and most translations never list their symbols.
struct NameSlot {
  uint32_t check = 0;   // the high bits of the name's hash: they pick its first slot,
                        // and most probes need no look at an entry
  int32_t entry = -1;   // -1 for a free slot
};

struct NameTable {
  std::vector<NameEntry> entries;
  std::vector<NameSlot> index;  // a power of two long, at most half full
  int indexBits = 0;            // log2 of its length
};

// Adds a name; a name already present keeps its first kind and value. True when the
// name was added.
bool InsertName(NameTable& table, std::string_view name, uint8_t kind, uint16_t value);
bool LookupName(const NameTable& table, std::string_view name, uint8_t& kind,
                uint16_t& value);
// The entry of a name, to change its value or kind; valid until the next insertion.
NameEntry* FindName(NameTable& table, std::string_view name);
void FreeNameTable(NameTable& table);
// Starts bringing the index slot of a name into the cache, for a lookup or insertion
// of it a little later: in a big table the slot is most often far from the last one.
void PrefetchName(const NameTable& table, std::string_view name);

// The numbers of the entries in ascending byte order of their names.
std::vector<int32_t> NamesInOrder(const NameTable& table);

// Calls `visit` for every entry in ascending byte order of the names.
template <typename Visit>
void VisitNames(const NameTable& table, Visit visit) {
  for (int32_t n : NamesInOrder(table)) visit(table.entries[n]);
}

}  // namespace tuko
