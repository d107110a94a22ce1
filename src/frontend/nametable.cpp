// The name table: a height-balanced binary search tree over an array of entries.
#include "frontend/nametable.h"

#include <algorithm>
#include <cstring>

namespace tuko {
namespace {

struct Key {
  char name[NameMax] = {};
  uint8_t length = 0;
};

Key MakeKey(std::string_view name) {
  Key key;
  key.length = uint8_t(std::min(name.size(), NameMax));
  std::memcpy(key.name, name.data(), key.length);
  return key;
}

// Byte order of the names: the zero fill sorts a shorter name before its extensions.
int Compare(const Key& key, const NameEntry& entry) {
  int c = std::memcmp(key.name, entry.name, NameMax);
  if (c != 0) return c;
  return int(key.length) - int(entry.length);
}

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

// Recursion only as deep as the balanced tree is high (under 50 levels).
int32_t Insert(NameTable& t, int32_t n, const Key& key, uint8_t kind, uint16_t value,
               bool& added) {
  if (n < 0) {
    NameEntry e;
    std::memcpy(e.name, key.name, NameMax);
    e.length = key.length;
    e.kind = kind;
    e.value = value;
    t.entries.push_back(e);
    added = true;
    return int32_t(t.entries.size() - 1);
  }
  int c = Compare(key, t.entries[n]);
  if (c == 0) return n;
  if (c < 0) {
    int32_t child = Insert(t, t.entries[n].left, key, kind, value, added);
    t.entries[n].left = child;
  } else {
    int32_t child = Insert(t, t.entries[n].right, key, kind, value, added);
    t.entries[n].right = child;
  }
  return added ? Balance(t, n) : n;
}

int32_t Find(const NameTable& t, std::string_view name) {
  const Key key = MakeKey(name);
  int32_t n = t.root;
  while (n >= 0) {
    int c = Compare(key, t.entries[n]);
    if (c == 0) return n;
    n = c < 0 ? t.entries[n].left : t.entries[n].right;
  }
  return -1;
}

}  // namespace

bool InsertName(NameTable& table, std::string_view name, uint8_t kind, uint16_t value) {
  bool added = false;
  table.root = Insert(table, table.root, MakeKey(name), kind, value, added);
  return added;
}

bool LookupName(const NameTable& table, std::string_view name, uint8_t& kind,
                uint16_t& value) {
  int32_t n = Find(table, name);
  if (n < 0) return false;
  kind = table.entries[n].kind;
  value = table.entries[n].value;
  return true;
}

NameEntry* FindName(NameTable& table, std::string_view name) {
  int32_t n = Find(table, name);
  return n < 0 ? nullptr : &table.entries[n];
}

void FreeNameTable(NameTable& table) {
  table.entries.clear();
  table.entries.shrink_to_fit();
  table.root = -1;
}

}  // namespace tuko
