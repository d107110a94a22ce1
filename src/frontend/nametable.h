// The front end's table of short names: Basic keywords, jump labels and variables,
// assembler labels. Names are cut to 9 characters on insertion and on lookup.
#pragma once

#include <cstdint>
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
    for (size_t i = 0; i < length; ++i) text[i] = name[i];
  }
  std::string_view View() const { return std::string_view(text, length); }
};
inline bool operator==(const ShortName& a, std::string_view b) { return a.View() == b; }

struct NameEntry {
  int32_t left = -1;     // entries with smaller names
  int32_t right = -1;    // entries with greater names
  char name[NameMax];    // zero-filled behind the name
  uint8_t length = 0;
  uint16_t value = 0;
  uint8_t kind = 0;
  int8_t height = 1;     // keeps the tree balanced

  std::string_view Name() const { return std::string_view(name, length); }
};

// A binary search tree ordered by the byte order of the names, kept balanced so that
// names inserted in ascending order (L0001, L0002, ...) still go in in logarithmic
// time. The entries live in one array; freeing is clearing it. Beside the tree, an
// open-addressed hash index over the same entries answers lookups without walking it;
// the tree gives the order of the listing.
struct NameSlot {
  uint32_t check = 0;   // more bits of the name's hash, so most probes need no entry
  int32_t entry = -1;   // -1 for a free slot
};

struct NameTable {
  std::vector<NameEntry> entries;
  int32_t root = -1;
  std::vector<NameSlot> index;  // a power of two long, at most half full
};

// Adds a name; a name already present keeps its first kind and value. True when the
// name was added.
bool InsertName(NameTable& table, std::string_view name, uint8_t kind, uint16_t value);
bool LookupName(const NameTable& table, std::string_view name, uint8_t& kind,
                uint16_t& value);
// The entry of a name, to change its value or kind; valid until the next insertion.
NameEntry* FindName(NameTable& table, std::string_view name);
void FreeNameTable(NameTable& table);

// Calls `visit` for every entry in ascending order of the names, without recursion.
template <typename Visit>
void VisitNames(const NameTable& table, Visit visit) {
  std::vector<int32_t> path;
  int32_t node = table.root;
  while (node >= 0 || !path.empty()) {
    while (node >= 0) {
      path.push_back(node);
      node = table.entries[node].left;
    }
    node = path.back();
    path.pop_back();
    visit(table.entries[node]);
    node = table.entries[node].right;
  }
}

}  // namespace tuko
