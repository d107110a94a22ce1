// The name table: an array of entries with a hash index over it for lookups; the
// order of the names is worked out for the listing.
#include "frontend/nametable.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tuko {
namespace {

// A name as two numbers that compare like its bytes: the first eight bytes high byte
// first, then the ninth byte and the length. The zero fill sorts a shorter name before
// its extensions, and the length tells a name from the same name with zero bytes added.
struct Key {
  uint64_t high = 0;
  uint32_t low = 0;
};

// `bytes` holds the name zero-filled to nine bytes.
Key PackKey(const uint8_t* bytes, size_t length) {
  Key key;
  std::memcpy(&key.high, bytes, 8);
  if constexpr (std::endian::native == std::endian::little)
    key.high = __builtin_bswap64(key.high);  // the first byte the highest
  key.low = uint32_t(bytes[8]) << 8 | uint32_t(length);
  return key;
}

// A name cut to nine characters into `bytes`, zero-filled; its length.
size_t NameBytes(std::string_view name, uint8_t* bytes) {
  const size_t length = std::min(name.size(), NameMax);
  if constexpr (std::endian::native == std::endian::little) {
    // Two fixed-size loads that may overlap instead of a copy of varying length, which
    // would be a library call for every lookup.
    const char* p = name.data();
    auto load = [](const char* q, size_t n) {
      uint64_t v = 0;
      std::memcpy(&v, q, n);
      return v;
    };
    uint64_t first = 0;
    if (length >= 8) first = load(p, 8);
    else if (length >= 4) first = load(p, 4) | load(p + length - 4, 4) << 8 * (length - 4);
    else
      for (size_t i = 0; i < length; ++i) first |= uint64_t(uint8_t(p[i])) << 8 * i;
    std::memcpy(bytes, &first, 8);
    bytes[8] = length == NameMax ? uint8_t(p[8]) : 0;
  } else {
    std::memset(bytes, 0, NameMax);
    std::memcpy(bytes, name.data(), length);
  }
  return length;
}

Key MakeKey(std::string_view name) {
  uint8_t bytes[NameMax];
  const size_t length = NameBytes(name, bytes);
  return PackKey(bytes, length);
}

// The entries keep their names zero-filled.
Key KeyOf(const NameEntry& entry) {
  return PackKey(reinterpret_cast<const uint8_t*>(entry.name), entry.length);
}

bool Same(const Key& a, const Key& b) { return a.high == b.high && a.low == b.low; }
bool Less(const Key& a, const Key& b) {
  return a.high != b.high ? a.high < b.high : a.low < b.low;
}

// ---- Hash index ------------------------------------------------------------------

// Every byte of the name reaches every bit of the check, the hash's high 32 bits. Its
// top bits pick the first slot to look at, so the index doubles without a look at the
// entries: the slots are copied in one pass over the old index, and as they keep their
// order, they are written into the new one front to back too.
uint32_t CheckOf(const Key& key) {
  uint64_t h = key.high ^ uint64_t(key.low) << 40;
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return uint32_t(h >> 32);
}

size_t HomeSlot(const NameTable& t, uint32_t check) {
  return t.indexBits == 0 ? 0 : size_t(check >> (32 - t.indexBits));
}

// The entry of a key with the given check, or -1 and in `free` the free slot that ended
// the search.
int32_t FindEntry(const NameTable& t, const Key& key, uint32_t check, size_t* free = nullptr) {
  if (t.index.empty()) return -1;
  size_t mask = t.index.size() - 1;
  for (size_t i = HomeSlot(t, check);; i = (i + 1) & mask) {
    const NameSlot& slot = t.index[i];
    if (slot.entry < 0) {
      if (free) *free = i;
      return -1;
    }
    if (slot.check == check && Same(KeyOf(t.entries[slot.entry]), key)) return slot.entry;
  }
}

int32_t FindEntry(const NameTable& t, const Key& key) { return FindEntry(t, key, CheckOf(key)); }

void PlaceSlot(NameTable& t, const NameSlot& slot) {
  size_t mask = t.index.size() - 1;
  size_t i = HomeSlot(t, slot.check);
  while (t.index[i].entry >= 0) i = (i + 1) & mask;
  t.index[i] = slot;
}

// Keeps the index at most half full, so a probe ends after a slot or two.
void MakeRoom(NameTable& t) {
  if (2 * (t.entries.size() + 1) <= t.index.size()) return;
  std::vector<NameSlot> old(std::max<size_t>(64, 2 * t.index.size()));
  old.swap(t.index);
  t.indexBits = std::countr_zero(t.index.size());
  for (const NameSlot& slot : old)
    if (slot.entry >= 0) PlaceSlot(t, slot);
}

}  // namespace

bool InsertName(NameTable& table, std::string_view name, uint8_t kind, uint16_t value) {
  NameEntry e;
  e.length = uint8_t(NameBytes(name, reinterpret_cast<uint8_t*>(e.name)));
  e.kind = kind;
  e.value = value;
  const Key key = KeyOf(e);
  const uint32_t check = CheckOf(key);
  // Room first, so the free slot that ends the search is where the name goes.
  MakeRoom(table);
  size_t free = 0;
  if (FindEntry(table, key, check, &free) >= 0) return false;
  table.entries.push_back(e);
  table.index[free] = NameSlot{check, int32_t(table.entries.size() - 1)};
  return true;
}

bool LookupName(const NameTable& table, std::string_view name, uint8_t& kind,
                uint16_t& value) {
  int32_t n = FindEntry(table, MakeKey(name));
  if (n < 0) return false;
  kind = table.entries[n].kind;
  value = table.entries[n].value;
  return true;
}

NameEntry* FindName(NameTable& table, std::string_view name) {
  int32_t n = FindEntry(table, MakeKey(name));
  return n < 0 ? nullptr : &table.entries[n];
}

void PrefetchName(const NameTable& table, std::string_view name) {
  if (!table.index.empty()) __builtin_prefetch(&table.index[HomeSlot(table, CheckOf(MakeKey(name)))]);
}

void FreeNameTable(NameTable& table) {
  table.entries.clear();
  table.entries.shrink_to_fit();
  table.index.clear();
  table.index.shrink_to_fit();
  table.indexBits = 0;
}

std::vector<int32_t> NamesInOrder(const NameTable& table) {
  struct Sorted {
    Key key;
    int32_t entry;
  };
  std::vector<Sorted> sorted;
  sorted.reserve(table.entries.size());
  for (size_t n = 0; n < table.entries.size(); ++n)
    sorted.push_back({KeyOf(table.entries[n]), int32_t(n)});
  // Labels are mostly defined in ascending order; a sorted table needs no sort.
  auto less = [](const Sorted& a, const Sorted& b) { return Less(a.key, b.key); };
  if (!std::is_sorted(sorted.begin(), sorted.end(), less))
    std::sort(sorted.begin(), sorted.end(), less);
  std::vector<int32_t> order;
  order.reserve(sorted.size());
  for (const Sorted& s : sorted) order.push_back(s.entry);
  return order;
}

}  // namespace tuko
