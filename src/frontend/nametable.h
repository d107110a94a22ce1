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
  char text[NameMax] = {};  // zero behind the name
  uint8_t length = 0;

  ShortName() = default;
  explicit ShortName(std::string_view name) {
    length = uint8_t(name.size() < NameMax ? name.size() : NameMax);
    std::memcpy(text, name.data(), length);
  }
  std::string_view View() const { return std::string_view(text, length); }
};
inline bool operator==(const ShortName& a, std::string_view b) { return a.View() == b; }

// One record of the table, in its hash slot: a lookup compares the name and reads the
// kind and value from the same sixteen bytes, one cache line. The first eleven bytes are
// the key a lookup compares: the name, its length and the used mark, so a free record
// (all zero) matches no name, the empty one included.
struct alignas(16) NameEntry {
  char name[NameMax];    // zero-filled behind the name
  uint8_t length = 0;
  uint8_t used = 0;      // 0 in a free record
  uint8_t kind = 0;
  uint16_t value = 0;
  uint8_t spare[2] = {};

  std::string_view Name() const { return std::string_view(name, length); }
};
static_assert(sizeof(NameEntry) == 16);

// A name made ready for the table once, for the lookups and the insertion of it: its
// first sixteen bytes as a record holds them (the rest zero) and its hash.
struct NameKey {
  uint64_t word[2] = {};
  uint64_t hash = 0;
};

// An open-addressed table of records, a power of two long and at most four fifths full.
// A search reads neighbouring records from the first slot on, most often in one or two
// cache lines. A fuller table makes some searches longer but keeps the table small
// (50 000 labels in a megabyte), and in a whole translation that misses the cache less.
// The hash's top bits pick the first slot, so the records lie in the order of their
// hashes and a doubling writes the new table front to back in one pass over the old
// one. The ascending byte order of the names, which only the symbol listing needs, is
// worked out when it is asked for.
struct NameTable {
  std::vector<NameEntry> slots;
  // Eight bits a slot; the low bits of a name's hash pick its bit, set when the name is
  // entered: a name whose bit is clear is not there, and its search reads no slot.
  // A label referenced before its definition is looked up so, and in a big table the
  // slots it would read are most often far from everything recent.
  std::vector<uint64_t> present;
  size_t count = 0;   // records in use
  int slotBits = 0;   // log2 of the number of slots
};

NameKey MakeNameKey(std::string_view name);
// The same from a name kept as a ShortName, whose bytes behind the name are zero.
NameKey MakeNameKey(const ShortName& name);

// Adds a name; a name already present keeps its first kind and value. True when the
// name was added.
bool InsertName(NameTable& table, std::string_view name, uint8_t kind, uint16_t value);
bool InsertName(NameTable& table, const NameKey& key, uint8_t kind, uint16_t value);
bool LookupName(const NameTable& table, std::string_view name, uint8_t& kind,
                uint16_t& value);
bool LookupName(const NameTable& table, const NameKey& key, uint8_t& kind, uint16_t& value);
// The entry of a name, to change its value or kind; valid until the next insertion.
NameEntry* FindName(NameTable& table, std::string_view name);
void FreeNameTable(NameTable& table);
size_t NameCount(const NameTable& table);
// Starts bringing the slot of a name into the cache, for a lookup or insertion of it a
// little later: in a big table the slot is most often far from the last one.
void PrefetchName(const NameTable& table, const NameKey& key);

// The numbers of the slots in use, in ascending byte order of their names.
std::vector<int32_t> NamesInOrder(const NameTable& table);

// Calls `visit` for every entry in ascending byte order of the names.
template <typename Visit>
void VisitNames(const NameTable& table, Visit visit) {
  for (int32_t n : NamesInOrder(table)) visit(table.slots[n]);
}

}  // namespace tuko
