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

// The shapes of names the packed key must keep apart, each a family numbered from 0:
// names of every length up to twelve (those past nine cut), names that share their
// first eight bytes and differ in the ninth, names that are extensions of each other,
// zero bytes inside a name and the empty name.
struct NameFamily {
  const char* what;
  std::string (*make)(int n);
};

// The decimal digits of n, lowest first, filled with "X" or cut to `length`.
std::string Digits(int n, size_t length) {
  std::string s;
  do {
    s += char('0' + n % 10);
    n /= 10;
  } while (n > 0);
  s.resize(std::max(length, s.size()), 'X');
  return s.substr(0, length);
}

const NameFamily Families[] = {
    {"every length 1 to 12", [](int n) { return Digits(n / 12, 1 + n % 12); }},
    {"same first eight bytes",
     [](int n) { return "SAMEPREF" + std::string(1, char(n % 256)) + Digits(n / 256, 2); }},
    {"extensions of each other",
     [](int n) {
       std::string word;
       for (int k = 0; k < 10; ++k) word += char('A' + (n / 10 + k * (1 + n / 260)) % 26);
       return word.substr(0, 1 + n % 10);
     }},
    {"zero bytes and the empty name",
     [](int n) {  // 27k + r, + 9 and + 18 (r < 9) differ only in their trailing zero bytes
       const int d = n / 27;
       return std::string(n % 9, '\0') + Digits(d, d % 4) + std::string(n / 9 % 3, '\0');
     }},
};

// Through every doubling of the table, every name inserted so far is found with its
// first value, and the cut forms of the names not yet inserted are not.
TEST(NameTable, GrowthKeepsEveryNameOfEveryShape) {
  const int total = 5000;
  for (const NameFamily& family : Families) {
    SCOPED_TRACE(family.what);
    NameTable t;
    std::map<std::string, uint16_t> expected;
    std::vector<std::string> all;
    for (int n = 0; n < total; ++n) all.push_back(family.make(n));
    int inserted = 0;
    uint8_t kind;
    uint16_t value;
    for (int stage = 1; stage <= total; stage *= 2) {
      for (; inserted < stage; ++inserted) {
        const std::string cut = all[inserted].substr(0, NameMax);
        const bool fresh = !expected.count(cut);
        if (fresh) expected[cut] = uint16_t(inserted);
        ASSERT_EQ(InsertName(t, all[inserted], uint8_t(inserted), uint16_t(inserted)), fresh)
            << inserted;
      }
      ASSERT_EQ(NameCount(t), expected.size());
      for (const std::string& name : all) {
        auto it = expected.find(name.substr(0, NameMax));
        ASSERT_EQ(LookupName(t, name, kind, value), it != expected.end()) << stage;
        if (it != expected.end()) {
          ASSERT_EQ(value, it->second);
          ASSERT_EQ(kind, uint8_t(it->second));
        }
      }
    }
    std::vector<std::string> names;
    for (const auto& [name, v] : expected) names.push_back(name);
    EXPECT_EQ(InOrder(t), names);
  }
}

// A change made through FindName is a change of the record itself: it survives the
// doublings that move the records.
TEST(NameTable, ChangedValuesMoveWithTheirRecords) {
  NameTable t;
  InsertName(t, "FIRST", KindLabel, 1);
  NameEntry* e = FindName(t, "FIRST");
  ASSERT_NE(e, nullptr);
  e->value = 0xABCD;
  e->kind = KindRealVar;
  char name[16];
  for (int i = 0; i < 3000; ++i) {
    std::snprintf(name, sizeof name, "M%d", i);
    InsertName(t, name, KindLabel, uint16_t(i));
  }
  uint8_t kind;
  uint16_t value;
  ASSERT_TRUE(LookupName(t, "FIRST", kind, value));
  EXPECT_EQ(kind, KindRealVar);
  EXPECT_EQ(value, 0xABCD);
}

// A key made once serves as the name itself: inserted by key, found by name, and the
// other way round, for every shape of name; a duplicate is refused either way. A key
// made from the name kept as a ShortName finds the same.
TEST(NameTable, KeysAgreeWithNames) {
  for (const NameFamily& family : Families) {
    SCOPED_TRACE(family.what);
    NameTable byKey, byName;
    for (int n = 0; n < 600; ++n) {
      const std::string name = family.make(n);
      const NameKey key = MakeNameKey(name);
      PrefetchName(byKey, key);
      const bool fresh = InsertName(byName, name, 48, uint16_t(n));
      ASSERT_EQ(InsertName(byKey, key, 48, uint16_t(n)), fresh) << n;
      ASSERT_FALSE(InsertName(byKey, name, 49, 0)) << n;
      ASSERT_FALSE(InsertName(byName, key, 49, 0)) << n;
    }
    uint8_t kind1, kind2;
    uint16_t value1, value2;
    for (int n = 0; n < 1200; ++n) {
      const std::string name = family.make(n);
      const NameKey key = MakeNameKey(name);
      const bool found = LookupName(byName, name, kind1, value1);
      ASSERT_EQ(LookupName(byKey, key, kind2, value2), found) << n;
      ASSERT_EQ(LookupName(byKey, MakeNameKey(ShortName(name)), kind2, value2), found) << n;
      ASSERT_EQ(LookupName(byName, key, kind2, value2), found) << n;
      if (found) {
        ASSERT_EQ(value2, value1);
        ASSERT_EQ(kind2, kind1);
      }
    }
    EXPECT_EQ(InOrder(byKey), InOrder(byName));
  }
  NameTable t;
  EXPECT_TRUE(InsertName(t, MakeNameKey("COUNTERVALUE"), 50, 3));
  EXPECT_FALSE(InsertName(t, MakeNameKey("COUNTERVAXYZ"), 50, 4));
  uint8_t kind;
  uint16_t value;
  ASSERT_TRUE(LookupName(t, MakeNameKey("COUNTERVA"), kind, value));
  EXPECT_EQ(value, 3);
  EXPECT_FALSE(LookupName(t, MakeNameKey("COUNTERV"), kind, value));
}

// The empty name is a name like any other: not found before it is inserted, though the
// free slots are all zero too.
TEST(NameTable, EmptyNameIsNoFreeSlot) {
  NameTable t;
  uint8_t kind;
  uint16_t value;
  InsertName(t, "A", 48, 1);
  EXPECT_FALSE(LookupName(t, "", kind, value));
  EXPECT_EQ(FindName(t, ""), nullptr);
  EXPECT_TRUE(InsertName(t, "", 49, 2));
  EXPECT_FALSE(InsertName(t, "", 50, 3));
  ASSERT_TRUE(LookupName(t, "", kind, value));
  EXPECT_EQ(kind, 49);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(InOrder(t), (std::vector<std::string>{"", "A"}));
}

// A freed table is empty and takes names again.
// Names numbered in the ways labels are numbered, the ninth character included: no two
// of them share a hash. A hash that let a ninth character cancel out against an earlier
// one gave whole families one slot and searches a hundred slots long.
TEST(NameTable, NumberedNamesHaveHashesOfTheirOwn) {
  const char* formats[] = {"SUB_%04d_X", "A%08d", "L%06d", "%08X", "V%d_%d"};
  for (const char* format : formats) {
    std::map<uint64_t, std::string> seen;
    for (int n = 0; n < 60000; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, format, n, n % 7);
      const std::string cut = std::string(name).substr(0, NameMax);
      const auto [at, fresh] = seen.emplace(MakeNameKey(cut).hash, cut);
      ASSERT_TRUE(fresh || at->second == cut) << format << ": " << cut << " and " << at->second;
    }
  }
}

TEST(NameTable, FreedTableStartsAgain) {
  NameTable t;
  uint8_t kind;
  uint16_t value;
  EXPECT_FALSE(LookupName(t, MakeNameKey("A"), kind, value));
  PrefetchName(t, MakeNameKey("A"));
  for (const char* n : {"A", "B", "C"}) InsertName(t, n, 48, 1);
  FreeNameTable(t);
  EXPECT_EQ(NameCount(t), 0u);
  EXPECT_FALSE(LookupName(t, "A", kind, value));
  EXPECT_TRUE(InsertName(t, "A", 48, 2));
  ASSERT_TRUE(LookupName(t, "A", kind, value));
  EXPECT_EQ(value, 2);
  EXPECT_EQ(InOrder(t), std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace tuko
