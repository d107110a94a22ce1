// The name table: a height-balanced binary search tree over an array of entries, and a
// hash index over the same entries for lookups.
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

Key MakeKey(std::string_view name) {
  uint8_t bytes[NameMax] = {};
  size_t length = std::min(name.size(), NameMax);
  std::memcpy(bytes, name.data(), length);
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

// Every byte of the name reaches every bit of the hash: its low bits pick the slot,
// its high bits are the slot's check.
uint64_t Hash(const Key& key) {
  uint64_t h = key.high ^ uint64_t(key.low) << 40;
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return h;
}

// The entry of a key of hash h, or -1.
int32_t FindEntry(const NameTable& t, const Key& key, uint64_t h) {
  if (t.index.empty()) return -1;
  uint32_t check = uint32_t(h >> 32);
  size_t mask = t.index.size() - 1;
  for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
    const NameSlot& slot = t.index[i];
    if (slot.entry < 0) return -1;
    if (slot.check == check && Same(KeyOf(t.entries[slot.entry]), key)) return slot.entry;
  }
}

int32_t FindEntry(const NameTable& t, const Key& key) { return FindEntry(t, key, Hash(key)); }

// Enters entry n, whose name has the hash h, into the index.
void IndexEntry(NameTable& t, int32_t n, uint64_t h) {
  size_t mask = t.index.size() - 1;
  size_t i = size_t(h) & mask;
  while (t.index[i].entry >= 0) i = (i + 1) & mask;
  t.index[i] = NameSlot{uint32_t(h >> 32), n};
}

// Keeps the index at most half full, so a probe ends after a slot or two.
void MakeRoom(NameTable& t) {
  if (2 * (t.entries.size() + 1) <= t.index.size()) return;
  t.index.assign(std::max<size_t>(64, 2 * t.index.size()), NameSlot{});
  for (size_t n = 0; n < t.entries.size(); ++n)
    IndexEntry(t, int32_t(n), Hash(KeyOf(t.entries[n])));
}

// ---- Tree ------------------------------------------------------------------------

int Height(const NameTable& t, int32_t n) { return n < 0 ? 0 : t.entries[n].height; }

void Update(NameTable& t, int32_t n) {
  NameEntry& e = t.entries[n];
  e.height = int8_t(1 + std::max(Height(t, e.left), Height(t, e.right)));
}

int32_t RotateRight(NameTable& t, int32_t n) {
  int32_t l = t.entries[n].left;
  t.entries[n].left = t.entries[l].right;
  t.entries[l].right = n;
  Update(t, n);
  Update(t, l);
  return l;
}

int32_t RotateLeft(NameTable& t, int32_t n) {
  int32_t r = t.entries[n].right;
  t.entries[n].right = t.entries[r].left;
  t.entries[r].left = n;
  Update(t, n);
  Update(t, r);
  return r;
}

int32_t Balance(NameTable& t, int32_t n) {
  Update(t, n);
  int diff = Height(t, t.entries[n].left) - Height(t, t.entries[n].right);
  if (diff > 1) {
    int32_t l = t.entries[n].left;
    if (Height(t, t.entries[l].left) < Height(t, t.entries[l].right))
      t.entries[n].left = RotateLeft(t, l);
    return RotateRight(t, n);
  }
  if (diff < -1) {
    int32_t r = t.entries[n].right;
    if (Height(t, t.entries[r].right) < Height(t, t.entries[r].left))
      t.entries[n].right = RotateRight(t, r);
    return RotateLeft(t, n);
  }
  return n;
}

// Hangs the new entry `fresh` (whose name is not yet in the tree) where the search for
// its name ends, then balances the path back up. Above the first subtree whose height
// stays the same nothing changes, so the balancing stops there.
void Insert(NameTable& t, const Key& key, int32_t fresh) {
  int32_t path[64];  // a balanced tree of 2^31 entries is under 45 levels high
  bool wentLeft[64];  // the way taken below each entry of the path
  int depth = 0;
  for (int32_t n = t.root; n >= 0; ++depth) {
    path[depth] = n;
    wentLeft[depth] = Less(key, KeyOf(t.entries[n]));
    n = wentLeft[depth] ? t.entries[n].left : t.entries[n].right;
  }
  int32_t child = fresh;
  bool grew = true;
  while (depth > 0) {
    int32_t n = path[--depth];
    if (wentLeft[depth]) t.entries[n].left = child;
    else t.entries[n].right = child;
    if (!grew) return;  // the links above are unchanged
    int before = t.entries[n].height;
    child = Balance(t, n);
    grew = t.entries[child].height > before;
  }
  t.root = child;
}

}  // namespace

bool InsertName(NameTable& table, std::string_view name, uint8_t kind, uint16_t value) {
  const Key key = MakeKey(name);
  const uint64_t hash = Hash(key);
  if (FindEntry(table, key, hash) >= 0) return false;
  MakeRoom(table);
  NameEntry e;
  e.length = uint8_t(std::min(name.size(), NameMax));
  std::memcpy(e.name, name.data(), e.length);
  std::memset(e.name + e.length, 0, NameMax - e.length);
  e.kind = kind;
  e.value = value;
  table.entries.push_back(e);
  int32_t fresh = int32_t(table.entries.size() - 1);
  IndexEntry(table, fresh, hash);
  Insert(table, key, fresh);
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

void FreeNameTable(NameTable& table) {
  table.entries.clear();
  table.entries.shrink_to_fit();
  table.index.clear();
  table.index.shrink_to_fit();
  table.root = -1;
}

}  // namespace tuko
