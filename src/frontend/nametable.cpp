// The name table: records in the slots of an open-addressed hash table; the order of
// the names is worked out for the listing.
#include "frontend/nametable.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace tuko {
namespace {

constexpr bool Little = std::endian::native == std::endian::little;

// Of a record's second eight bytes, those of the key: the ninth byte of the name, the
// length and the used mark. Kind and value lie behind them.
constexpr uint64_t KeyMask = Little ? 0xFFFFFFull : 0xFFFFFFull << 40;
constexpr size_t UsedByte = offsetof(NameEntry, used);
static_assert(offsetof(NameEntry, length) == 9 && offsetof(NameEntry, used) == 10,
              "the key's second word packs the ninth byte, the length and the used mark");

void LoadWords(const NameEntry& e, uint64_t word[2]) { std::memcpy(word, &e, 16); }

// A name cut to nine characters into the first sixteen bytes of a record: zero-filled,
// its length, the used mark.
void PackName(std::string_view name, uint8_t bytes[16]) {
  const size_t length = std::min(name.size(), NameMax);
  const char* p = name.data();
  if constexpr (Little) {
    // Two fixed-size loads that may overlap instead of a copy of varying length, which
    // would be a library call for every lookup.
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
    const uint64_t second = (length == NameMax ? uint64_t(uint8_t(p[8])) : 0) |
                            uint64_t(length) << 8 | uint64_t(1) << 16;
    std::memcpy(bytes, &first, 8);
    std::memcpy(bytes + 8, &second, 8);
  } else {
    std::memset(bytes, 0, 16);
    if (length > 0) std::memcpy(bytes, p, length);
    bytes[offsetof(NameEntry, length)] = uint8_t(length);
    bytes[UsedByte] = 1;
  }
}

// Every byte of the key reaches every bit of the hash; its top bits pick the first slot.
// The second word is spread by a multiplication before it meets the first: laid over
// the first word's bytes as it is, a ninth character and a fifth or sixth one could
// cancel out, and names such as SUB_1234_X and SUB_1334_Y would share their hash.
uint64_t HashOf(const uint64_t word[2]) {
  uint64_t h = word[0] ^ (word[1] & KeyMask) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return h;
}

size_t HomeSlot(const NameTable& t, uint64_t hash) {
  return size_t(hash >> (64 - t.slotBits));
}

// The record of a key, or null and in `free` the free slot that ended the search.
// The bit of a hash in `present`, which has eight bits a slot.
size_t PresentBit(const NameTable& t, uint64_t hash) { return hash & (8 * t.slots.size() - 1); }
bool MayBePresent(const NameTable& t, uint64_t hash) {
  const size_t bit = PresentBit(t, hash);
  return t.present[bit / 64] >> (bit % 64) & 1;
}
void MarkPresent(NameTable& t, uint64_t hash) {
  const size_t bit = PresentBit(t, hash);
  t.present[bit / 64] |= uint64_t(1) << (bit % 64);
}

const NameEntry* FindRecord(const NameTable& t, const NameKey& key, size_t* free = nullptr) {
  if (t.slots.empty()) return nullptr;
  const size_t mask = t.slots.size() - 1;
  for (size_t i = HomeSlot(t, key.hash);; i = (i + 1) & mask) {
    const NameEntry& e = t.slots[i];
    uint64_t word[2];
    LoadWords(e, word);
    if (word[0] == key.word[0] && (word[1] & KeyMask) == key.word[1]) return &e;
    if (!e.used) {
      if (free) *free = i;
      return nullptr;
    }
  }
}

// Inline in the functions that take a name, so the key is made in registers.
inline NameKey KeyOf(std::string_view name) {
  NameKey key;
  uint8_t bytes[16];
  PackName(name, bytes);
  std::memcpy(key.word, bytes, 16);
  key.hash = HashOf(key.word);
  return key;
}

// Keeps the table at most four fifths full. The old records are taken in slot order,
// which is the order of their hashes, so each lands at or just behind the last one.
void MakeRoom(NameTable& t) {
  if (5 * (t.count + 1) <= 4 * t.slots.size()) return;
  std::vector<NameEntry> old(std::max<size_t>(64, 2 * t.slots.size()));
  old.swap(t.slots);
  t.slotBits = std::countr_zero(t.slots.size());
  t.present.assign(t.slots.size() / 8, 0);
  const size_t mask = t.slots.size() - 1;
  for (const NameEntry& e : old) {
    if (!e.used) continue;
    uint64_t word[2];
    LoadWords(e, word);
    const uint64_t hash = HashOf(word);
    size_t i = HomeSlot(t, hash);
    while (t.slots[i].used) i = (i + 1) & mask;
    t.slots[i] = e;
    MarkPresent(t, hash);
  }
}

}  // namespace

NameKey MakeNameKey(std::string_view name) { return KeyOf(name); }

NameKey MakeNameKey(const ShortName& name) {
  if constexpr (!Little) return MakeNameKey(name.View());
  NameKey key;
  std::memcpy(&key.word[0], name.text, 8);
  key.word[1] = uint64_t(uint8_t(name.text[8])) | uint64_t(name.length) << 8 | uint64_t(1) << 16;
  key.hash = HashOf(key.word);
  return key;
}

bool InsertName(NameTable& table, const NameKey& key, uint8_t kind, uint16_t value) {
  // Room first, so the free slot that ends the search is where the name goes.
  MakeRoom(table);
  size_t free = 0;
  if (FindRecord(table, key, &free)) return false;
  NameEntry& e = table.slots[free];
  std::memcpy(&e, key.word, 16);
  e.kind = kind;
  e.value = value;
  MarkPresent(table, key.hash);
  ++table.count;
  return true;
}

bool InsertName(NameTable& table, std::string_view name, uint8_t kind, uint16_t value) {
  return InsertName(table, KeyOf(name), kind, value);
}

bool LookupName(const NameTable& table, const NameKey& key, uint8_t& kind, uint16_t& value) {
  if (table.slots.empty() || !MayBePresent(table, key.hash)) return false;
  const NameEntry* e = FindRecord(table, key);
  if (!e) return false;
  kind = e->kind;
  value = e->value;
  return true;
}

bool LookupName(const NameTable& table, std::string_view name, uint8_t& kind,
                uint16_t& value) {
  return LookupName(table, KeyOf(name), kind, value);
}

NameEntry* FindName(NameTable& table, std::string_view name) {
  // The table is the caller's to change; only the search is done on it as const.
  return const_cast<NameEntry*>(FindRecord(table, KeyOf(name)));
}

void PrefetchName(const NameTable& table, const NameKey& key) {
  if (!table.slots.empty()) __builtin_prefetch(&table.slots[HomeSlot(table, key.hash)]);
}

void FreeNameTable(NameTable& table) {
  table.slots.clear();
  table.slots.shrink_to_fit();
  table.present.clear();
  table.present.shrink_to_fit();
  table.count = 0;
  table.slotBits = 0;
}

size_t NameCount(const NameTable& table) { return table.count; }

std::vector<int32_t> NamesInOrder(const NameTable& table) {
  // A name as two numbers that compare like its bytes: the first eight bytes, the first
  // the highest, then the ninth byte and the length above the slot number. The zero fill
  // sorts a shorter name before its extensions, and the length tells a name from the
  // same name with zero bytes added.
  struct Sorted {
    uint64_t high, low;
  };
  std::vector<Sorted> sorted;
  sorted.reserve(table.count);
  for (size_t n = 0; n < table.slots.size(); ++n) {
    const NameEntry& e = table.slots[n];
    if (!e.used) continue;
    uint64_t high;
    std::memcpy(&high, e.name, 8);
    if constexpr (Little) high = __builtin_bswap64(high);
    const uint64_t low = (uint64_t(uint8_t(e.name[8])) << 8 | e.length) << 32 | n;
    sorted.push_back({high, low});
  }
  std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  });
  std::vector<int32_t> order;
  order.reserve(sorted.size());
  for (const Sorted& s : sorted) order.push_back(int32_t(uint32_t(s.low)));
  return order;
}

}  // namespace tuko
