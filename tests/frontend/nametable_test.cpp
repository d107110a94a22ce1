#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "frontend/nametable.h"

namespace tuko {
namespace {

std::vector<std::string> InOrder(const NameTable& t) {
  std::vector<std::string> names;
  VisitNames(t, [&](const NameEntry& e) { names.emplace_back(e.Name()); });
  return names;
}

TEST(NameTable, FirstDefinitionStays) {
  NameTable t;
  EXPECT_TRUE(InsertName(t, "LOOP", 48, 0x1234));
  EXPECT_FALSE(InsertName(t, "LOOP", 50, 0x9999));
  uint8_t kind;
  uint16_t value;
  ASSERT_TRUE(LookupName(t, "LOOP", kind, value));
  EXPECT_EQ(kind, 48);
  EXPECT_EQ(value, 0x1234);
  EXPECT_FALSE(LookupName(t, "LOO", kind, value));
  EXPECT_FALSE(LookupName(t, "LOOPS", kind, value));
}

TEST(NameTable, NamesAreCutToNineCharacters) {
  NameTable t;
  InsertName(t, "COUNTERVALUE", 50, 7);
  uint8_t kind;
  uint16_t value;
  EXPECT_TRUE(LookupName(t, "COUNTERVA", kind, value));
  EXPECT_TRUE(LookupName(t, "COUNTERVAXYZ", kind, value));
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(LookupName(t, "COUNTERV", kind, value));
  EXPECT_EQ(InOrder(t), std::vector<std::string>{"COUNTERVA"});
}

TEST(NameTable, ListsInByteOrderOfTheNames) {
  NameTable t;
  for (const char* n : {"B", "A1", "A", "a", "AB", "Z9", "\x84X", "_"}) InsertName(t, n, 48, 0);
  EXPECT_EQ(InOrder(t),
            (std::vector<std::string>{"A", "A1", "AB", "B", "Z9", "_", "a", "\x84X"}));
}

// Through many doublings of the index every name stays found, and the listing gives
// them all in order.
TEST(NameTable, HundredThousandOrderedNames) {
  NameTable t;
  const int n = 100000;
  char name[16];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(name, sizeof name, "L%05d", i);
    ASSERT_TRUE(InsertName(t, name, 48, uint16_t(i)));
  }
  uint8_t kind;
  uint16_t value;
  for (int i = 1; i <= n; ++i) {
    std::snprintf(name, sizeof name, "L%05d", i);
    ASSERT_TRUE(LookupName(t, name, kind, value)) << name;
    ASSERT_EQ(value, uint16_t(i));
  }
  std::vector<std::string> names = InOrder(t);
  ASSERT_EQ(names.size(), size_t(n));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  FreeNameTable(t);
  EXPECT_TRUE(InOrder(t).empty());
  EXPECT_FALSE(LookupName(t, "L00001", kind, value));
}

TEST(NameTable, RandomOrderAndFindName) {
  NameTable t;
  std::vector<std::string> names;
  char name[16];
  for (int i = 0; i < 2000; ++i) {
    std::snprintf(name, sizeof name, "N%d", i * 7919 % 10007);
    names.push_back(name);
  }
  std::mt19937 rng(5);
  std::shuffle(names.begin(), names.end(), rng);
  for (const auto& n : names) InsertName(t, n, 49, 1);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(InOrder(t), names);
  NameEntry* e = FindName(t, names[10]);
  ASSERT_NE(e, nullptr);
  e->value = 0xBEEF;
  uint8_t kind;
  uint16_t value;
  ASSERT_TRUE(LookupName(t, names[10], kind, value));
  EXPECT_EQ(value, 0xBEEF);
  EXPECT_EQ(FindName(t, "NOPE"), nullptr);
}

// Lookups go through the hash index, the listing through the sorted entries: both must
// know the same names. Short random names over a small alphabet give many shared
// prefixes, names that differ only in the cut ninth character, zero bytes and bytes
// above 127.
TEST(NameTable, IndexAndListingAgreeOnRandomNames) {
  std::mt19937 rng(11);
  const char alphabet[] = {'A', 'B', 'Z', '0', '9', '_', '\0', '\x84', '\xFF'};
  auto randomName = [&] {
    std::string n(1 + rng() % 12, 'A');
    for (char& c : n) c = alphabet[rng() % sizeof alphabet];
    return n;
  };
  NameTable t;
  std::map<std::string, uint16_t> expected;  // cut to nine, first value stays
  for (int i = 0; i < 60000; ++i) {
    std::string n = randomName();
    std::string cut = n.substr(0, NameMax);
    bool fresh = !expected.count(cut);
    if (fresh) expected[cut] = uint16_t(i);
    ASSERT_EQ(InsertName(t, n, 48, uint16_t(i)), fresh) << i;
  }
  uint8_t kind;
  uint16_t value;
  for (int i = 0; i < 60000; ++i) {
    std::string n = randomName();
    auto it = expected.find(n.substr(0, NameMax));
    ASSERT_EQ(LookupName(t, n, kind, value), it != expected.end()) << i;
    if (it != expected.end()) {
      ASSERT_EQ(value, it->second);
    }
  }
  std::vector<std::string> listed = InOrder(t), names;
  for (const auto& [name, v] : expected) names.push_back(name);
  EXPECT_EQ(listed, names);  // std::string orders by unsigned bytes, as the listing must
}

}  // namespace
}  // namespace tuko
