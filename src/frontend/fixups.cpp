// Fixup resolution and the symbol listing.
#include "frontend/fixups.h"

#include "platform/printer.h"
#include "core/records.h"

namespace tuko {
namespace {

const char HexDigits[] = "0123456789ABCDEF";

// One listed entry: the name filled to 10 characters, "$", the value, three blanks.
std::string SymbolField(const NameEntry& entry) {
  std::string field(entry.Name());
  // A name holds at most 9 characters, so at least one blank stands before the "$". Each field
  // comes out 18 wide and the columns line up.
  field.resize(10, ' ');
  return field + "$" + HexWord(entry.value) + "   ";
}

// Prints the entries of the kinds accepted, four a line; a started line at the end.
bool ListGroup(const NameTable& names, bool (*accept)(uint8_t)) {
  Printer& printer = ThePrinter();
  bool ok = true;
  std::string line;
  int count = 0;
  VisitNames(names, [&](const NameEntry& entry) {
    if (!accept(entry.kind)) return;
    line += SymbolField(entry);
    if (++count == 4) {
      // The write stands before "&& ok" so that later lines are still printed after one has
      // failed; the failure stays in ok.
      ok = printer.WriteLine(line) && ok;
      line.clear();
      count = 0;
    }
  });
  // A group with no accepted entry, or with an exact multiple of four, leaves nothing over and
  // prints no extra line.
  if (count > 0) ok = printer.WriteLine(line) && ok;
  return ok;
}

// A message with a name in it.
std::string Framed(std::string_view before, const ShortName& name, std::string_view after) {
  std::string text(before);
  text += name.View();
  text += after;
  return text;
}

bool IsLabel(uint8_t kind) { return kind == KindLabel; }
// This range test relies on the variable kinds having adjacent codes.
bool IsVariable(uint8_t kind) { return kind >= KindIntegerVar && kind <= KindStringVar; }

}  // namespace

void AddFixup(FixupList& list, const ShortName& name, uint16_t location, uint8_t kind,
              const CodeBuffer& buffer, const FixupOrigin& origin) {
  // True for the empty list as well (0 == 0), so the first entry allocates its block. With 1024
  // entries in one block the next opens a second, and 1024 % 1024 puts it at index 0.
  if (list.count == list.blocks.size() * FixupBlockSize)
    list.blocks.push_back(std::make_unique_for_overwrite<Fixup[]>(FixupBlockSize));
  const CodeMark mark = MarkPosition(buffer);
  list.blocks.back()[list.count % FixupBlockSize] =
      Fixup{mark.block, origin.mainLine, origin.fileLine, name, location,
            uint16_t(mark.offset), kind, origin.inInclude};
  ++list.count;
}

// ok is only ever cleared here, so the caller must set it beforehand.
void ResolveFixups(const NameTable& names, FixupList& list, CodeBuffer& buffer,
                   std::string& messageLine, bool& ok, FixupOrigin* failedAt) {
  const Fixup* f = nullptr;
  // Reads f through the reference capture, so it may run only once the loop has set f.
  auto fail = [&](const std::string& text) {
    messageLine = Cut(text, MessageMax);
    ok = false;
    if (failedAt) *failedAt = f->Origin();
  };
  // The names' slots lie all over a big table: each is fetched some fixups ahead, and
  // its key kept for the lookup.
  constexpr size_t Ahead = 8;
  // A ring of keys: entry i and entry i - 8 share a slot.
  NameKey keys[Ahead];
  auto fetch = [&](size_t i) {
    keys[i % Ahead] = MakeNameKey(FixupAt(list, i).name);
    PrefetchName(names, keys[i % Ahead]);
  };
  // Primes the ring with the newest entries: for a count of 20 these are 19 down to 12, and the
  // main loop then fetches 11 while it handles 19.
  for (size_t i = list.count; i-- > 0 && i + Ahead >= list.count;) fetch(i);
  for (size_t i = list.count; i-- > 0;) {
    // Copied before the fetch below, which overwrites this very slot.
    const NameKey key = keys[i % Ahead];
    if (i >= Ahead) fetch(i - Ahead);
    f = &FixupAt(list, i);
    uint8_t kind;
    uint16_t address;
    if (!LookupName(names, key, kind, address)) {
      fail(Framed("", f->name, " nicht deklariert"));
      // The placeholder bytes stay as they were emitted.
      continue;
    }
    switch (f->kind) {
      case FixupDirect:
        if (address < 256) PatchByte(buffer, f->Mark(), uint8_t(address));
        else fail(Framed("Adresse von ", f->name, " nicht DIR"));
        break;
      case FixupIndexed:
        if (address < 256) PatchByte(buffer, f->Mark(), uint8_t(address));
        else fail(Framed("Adresse von ", f->name, " nicht IND,X bzw IND,Y"));
        break;
      case FixupExtended:
        PatchWord(buffer, f->Mark(), address);
        break;
      case FixupBranch: {
        // Addresses wrap, so the distance is taken modulo 65536, as for a known target.
        int offset = int16_t(uint16_t(address - f->location - 1));
        if (offset >= -128 && offset <= 126) PatchByte(buffer, f->Mark(), uint8_t(offset & 0xFF));
        else fail(Framed("Branch auf ", f->name, " zu lang"));
        break;
      }
      default:
        break;
    }
  }
  FreeFixups(list);
}

void FreeFixups(FixupList& list) {
  list.blocks.clear();
  list.blocks.shrink_to_fit();
  list.count = 0;
}

bool ListSymbols(const NameTable& names) {
  Printer& printer = ThePrinter();
  // The heading stops at its first failed write, but the groups below are tried regardless.
  bool ok = printer.WriteLine("") && printer.WriteLine("") && printer.WriteLine("Sprunglabel:");
  ok = ListGroup(names, IsLabel) && ok;
  ok = printer.WriteLine("") && printer.WriteLine("Variable:") && ok;
  ok = ListGroup(names, IsVariable) && ok;
  return ok;
}

std::string HexWord(uint16_t value) {
  return {HexDigits[value >> 12], HexDigits[(value >> 8) & 15], HexDigits[(value >> 4) & 15],
          HexDigits[value & 15]};
}

void HexByteField(uint8_t value, std::string& line) {
  line += HexDigits[value >> 4];
  line += HexDigits[value & 15];
  line += ' ';
  // A line of 130 characters keeps just the first new digit.
  if (line.size() > ListLineMax) line.resize(ListLineMax);
}

}  // namespace tuko
