// The disassembler. Page 1 is decoded from the rows of the MC68HC11 opcode map; the
// prebyte pages $18, $1A and $CD list their few codes.
#include "monitor/disassembler.h"

#include <cstdio>

namespace tuko {

namespace {

enum class Mode : uint8_t {
  Illegal,   // not recognised: the page's ILL text, no operand
  Inh,
  ByBits,    // immediate, direct, indexed or extended by bits 5 and 4 of the code
  Ind,
  Ext,
  Rel,
  BitDir,    // BSET, BCLR: address, mask
  BitInd,
  BitBrDir,  // BRSET, BRCLR: address, mask, target
  BitBrInd,
  Bkpt,      // =bkpt: one immediate byte
};

struct Decoded {
  const char* name;
  Mode mode;
};

constexpr Decoded Ill{"", Mode::Illegal};

// $00-$0F, $10-$1F and $30-$3F of the map. The prebytes $18 and $1A are taken before.
const Decoded Row0[16] = {
    {"TEST", Mode::Inh}, {"NOP", Mode::Inh}, {"IDIV", Mode::Inh}, {"FDIV", Mode::Inh},
    {"LSRD", Mode::Inh}, {"ASLD", Mode::Inh}, {"TAP", Mode::Inh}, {"TPA", Mode::Inh},
    {"INX", Mode::Inh},  {"DEX", Mode::Inh},  {"CLV", Mode::Inh}, {"SEV", Mode::Inh},
    {"CLC", Mode::Inh},  {"SEC", Mode::Inh},  {"CLI", Mode::Inh}, {"SEI", Mode::Inh}};
const Decoded Row1[16] = {
    {"SBA", Mode::Inh},       {"CBA", Mode::Inh},       {"BRSET", Mode::BitBrDir},
    {"BRCLR", Mode::BitBrDir}, {"BSET", Mode::BitDir},   {"BCLR", Mode::BitDir},
    {"TAB", Mode::Inh},       {"TBA", Mode::Inh},       Ill,
    {"DAA", Mode::Inh},       Ill,                      {"ABA", Mode::Inh},
    {"BSET", Mode::BitInd},   {"BCLR", Mode::BitInd},   {"BRSET", Mode::BitBrInd},
    {"BRCLR", Mode::BitBrInd}};
const char* const Branches[16] = {"BRA", "BRN", "BHI", "BLS", "BCC", "BCS", "BNE", "BEQ",
                                  "BVC", "BVS", "BPL", "BMI", "BGE", "BLT", "BGT", "BLE"};
const char* const Row3[16] = {"TSX",  "INS", "PULA", "PULB", "DES",  "TXS", "PSHA", "PSHB",
                              "PULX", "RTS", "ABX",  "RTI",  "PSHX", "MUL", "WAI",  "SWI"};
// $40-$7F: the read-modify-write operations on A ($4x), B ($5x) and memory ($6x, $7x).
const char* const Modify[16] = {"NEG", "",    "",    "COM", "LSR", "",    "ROR", "ASR",
                                "ASL", "ROL", "DEC", "",    "INC", "TST", "JMP", "CLR"};
const char* const ModifyA[16] = {"NEGA", "",     "",     "COMA", "LSRA", "",     "RORA", "ASRA",
                                 "ASLA", "ROLA", "DECA", "",     "INCA", "TSTA", "",     "CLRA"};
const char* const ModifyB[16] = {"NEGB", "",     "",     "COMB", "LSRB", "",     "RORB", "ASRB",
                                 "ASLB", "ROLB", "DECB", "",     "INCB", "TSTB", "",     "CLRB"};
// $80-$BF on A and the 16-bit X and S operations, $C0-$FF on B and D.
const char* const GroupA[16] = {"SUBA", "CMPA", "SBCA", "SUBD", "ANDA", "BITA", "LDAA", "STAA",
                                "EORA", "ADCA", "ORAA", "ADDA", "CPX",  "JSR",  "LDS",  "STS"};
const char* const GroupB[16] = {"SUBB", "CMPB", "SBCB", "ADDD", "ANDB", "BITB", "LDAB", "STAB",
                                "EORB", "ADCB", "ORAB", "ADDB", "LDD",  "STD",  "LDX",  "STX"};

// Codes of the $80-$FF groups whose immediate slot holds something else; $4B is TUKO's
// breakpoint, $87 and $C7 switch its trace on and off.
struct Special {
  uint8_t code;
  Decoded decoded;
};
const Special Specials[] = {
    {0x4B, {"=bkpt", Mode::Bkpt}}, {0x87, {"=tron", Mode::Inh}}, {0xC7, {"=troff", Mode::Inh}},
    {0x8D, {"BSR", Mode::Rel}},    {0x8F, {"XGDX", Mode::Inh}},  {0xCF, {"STOP", Mode::Inh}},
};

// The prebyte pages: every code they know, with its mode.
const Special Page2[] = {
    {0x08, {"INY", Mode::Inh}},    {0x09, {"DEY", Mode::Inh}},    {0x30, {"TSY", Mode::Inh}},
    {0x35, {"TYS", Mode::Inh}},    {0x38, {"PULY", Mode::Inh}},   {0x3A, {"ABY", Mode::Inh}},
    {0x3C, {"PSHY", Mode::Inh}},   {0x8F, {"XGDY", Mode::Inh}},   {0x8C, {"CPY", Mode::ByBits}},
    {0x9C, {"CPY", Mode::ByBits}}, {0xAC, {"CPY", Mode::ByBits}}, {0xBC, {"CPY", Mode::ByBits}},
    {0xCE, {"LDY", Mode::ByBits}}, {0xDE, {"LDY", Mode::ByBits}}, {0xEE, {"LDY", Mode::ByBits}},
    {0xFE, {"LDY", Mode::ByBits}}, {0xDF, {"STY", Mode::ByBits}}, {0xEF, {"STY", Mode::ByBits}},
    {0xFF, {"STY", Mode::ByBits}},
};
const Special Page3[] = {
    {0x83, {"CPD", Mode::ByBits}}, {0x93, {"CPD", Mode::ByBits}}, {0xA3, {"CPD", Mode::ByBits}},
    {0xB3, {"CPD", Mode::ByBits}}, {0xAC, {"CPY", Mode::ByBits}}, {0xEE, {"LDY", Mode::ByBits}},
    {0xEF, {"STY", Mode::ByBits}},
};
const Special Page4[] = {
    {0xA3, {"CPD", Mode::ByBits}}, {0xAC, {"CPX", Mode::ByBits}},
    {0xEE, {"LDX", Mode::ByBits}}, {0xEF, {"STX", Mode::ByBits}},
};

template <size_t N>
Decoded Lookup(const Special (&list)[N], uint8_t code) {
  for (const Special& s : list)
    if (s.code == code) return s.decoded;
  return Ill;
}

Decoded Named(const char* name, Mode mode) { return name[0] ? Decoded{name, mode} : Ill; }

Decoded Page1(uint8_t code) {
  Decoded special = Lookup(Specials, code);
  if (special.mode != Mode::Illegal) return special;
  int low = code & 0x0F;
  switch (code >> 4) {
    case 0x0: return Row0[low];
    case 0x1: return Row1[low];
    case 0x2: return {Branches[low], Mode::Rel};
    case 0x3: return {Row3[low], Mode::Inh};
    case 0x4: return Named(ModifyA[low], Mode::Inh);
    case 0x5: return Named(ModifyB[low], Mode::Inh);
    case 0x6: case 0x7: return Named(Modify[low], Mode::ByBits);
    default: return {code & 0x40 ? GroupB[low] : GroupA[low], Mode::ByBits};
  }
}

// Page 2 decodes these second bytes as page 1, indexed with Y.
bool AsPage1WithY(uint8_t code) {
  return (code >= 0x1C && code <= 0x1F) || (code >= 0x60 && code <= 0x6F) ||
         (code >= 0xA0 && code <= 0xAB) || (code >= 0xAD && code <= 0xAF) ||
         (code >= 0xE0 && code <= 0xED);
}

std::string Hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

struct Reader {
  DisassemblyLine& line;
  uint16_t& address;
  const ByteSource& source;
};

// The next byte of the instruction, shown in the byte and character texts; false when
// the source has ended, and the line is then marked as cut off.
bool Fetch(Reader& r, uint8_t& byte) {
  int got = r.line.CutOff ? -1 : r.source();
  if (got < 0) {
    r.line.CutOff = true;
    return false;
  }
  byte = uint8_t(got);
  ++r.address;
  r.line.ByteText += " " + Hex(byte, 2);
  r.line.CharText += byte >= 32 && byte <= 128 ? char(byte) : '.';
  return true;
}

bool FetchWord(Reader& r, uint16_t& word) {
  uint8_t high, low;
  if (!Fetch(r, high) || !Fetch(r, low)) return false;
  word = uint16_t(high << 8 | low);
  return true;
}

// "$" and the target of a branch whose offset byte comes next.
bool BranchTarget(Reader& r, std::string& text) {
  uint8_t offset;
  if (!Fetch(r, offset)) return false;
  text += "$" + Hex(uint16_t(r.address + int8_t(offset)), 4);
  return true;
}

bool Operand(Reader& r, uint8_t code, Mode mode) {
  std::string& text = r.line.Operand;
  uint8_t byte, mask;
  uint16_t word;
  if (mode == Mode::ByBits) {
    int bits = (code >> 4) & 3;
    if (bits == 0) {
      int base = code & 0x8F;
      bool wide = base == 0x83 || base == 0x8C || base == 0x8E;
      if (wide ? !FetchWord(r, word) : !Fetch(r, byte)) return false;
      text = wide ? "#$" + Hex(word, 4) : "#$" + Hex(byte, 2);
      return true;
    }
    if (bits == 1) {
      if (!Fetch(r, byte)) return false;
      text = "$" + Hex(byte, 2);
      return true;
    }
    mode = bits == 2 ? Mode::Ind : Mode::Ext;
  }
  switch (mode) {
    case Mode::Illegal:
    case Mode::Inh:
    case Mode::ByBits:
      return true;
    case Mode::Ind:
      if (!Fetch(r, byte)) return false;
      text = "$" + Hex(byte, 2) + "," + r.line.IndexRegister;
      return true;
    case Mode::Ext:
      if (!FetchWord(r, word)) return false;
      text = "$" + Hex(word, 4);
      return true;
    case Mode::Rel:
      return BranchTarget(r, text);
    case Mode::Bkpt:
      if (!Fetch(r, byte)) return false;
      text = "#$" + Hex(byte, 2);
      return true;
    case Mode::BitDir:
    case Mode::BitInd:
    case Mode::BitBrDir:
    case Mode::BitBrInd: {
      bool indexed = mode == Mode::BitInd || mode == Mode::BitBrInd;
      if (!Fetch(r, byte) || !Fetch(r, mask)) return false;
      text = "$" + Hex(byte, 2) + (indexed ? std::string(",") + r.line.IndexRegister : "") +
             " $" + Hex(mask, 2);
      if (mode == Mode::BitDir || mode == Mode::BitInd) return true;
      text += " ";
      return BranchTarget(r, text);
    }
  }
  return true;
}

std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

void DisassembleLine(DisassemblyLine& line, uint16_t& address, const ByteSource& source) {
  line = DisassemblyLine{};
  line.AddressText = Hex(address, 4);
  Reader r{line, address, source};
  uint8_t code;
  if (!Fetch(r, code)) {
    line.Operand = "(abgeschnitten)";
    return;
  }
  Decoded d{};
  const char* illegal = "ILL-P1";
  if (code == 0x18 || code == 0x1A || code == 0xCD) {
    uint8_t prebyte = code;
    illegal = prebyte == 0x18 ? "ILL-P2" : prebyte == 0x1A ? "ILL-P3" : "ILL-P4";
    if (prebyte != 0x1A) line.IndexRegister = 'Y';
    if (!Fetch(r, code)) {
      line.Operand = "(abgeschnitten)";
      return;
    }
    if (prebyte == 0x18 && AsPage1WithY(code)) {
      illegal = "ILL-P1";
      d = Page1(code);
    } else {
      d = prebyte == 0x18 ? Lookup(Page2, code)
          : prebyte == 0x1A ? Lookup(Page3, code) : Lookup(Page4, code);
    }
  } else {
    d = Page1(code);
  }
  line.Mnemonic = d.mode == Mode::Illegal ? illegal : d.name;
  if (!Operand(r, code, d.mode)) line.Operand = "(abgeschnitten)";
}

std::string FormatDisassemblyLine(const DisassemblyLine& line) {
  return line.AddressText + ":" + Padded(line.ByteText, 12) + "   " + Padded(line.Mnemonic, 8) +
         Padded(line.Operand, 20) + "   " + Padded(line.CharText, 5);
}

ByteSource MemoryByteSource(const uint8_t* image, uint32_t size, uint32_t& position) {
  return [image, size, &position]() -> int {
    return position < size ? image[position++] : -1;
  };
}

}  // namespace tuko
