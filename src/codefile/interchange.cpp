// S19 and Intel HEX: writing an image as their records, and reading their records back
// into an image.
#include "codefile/interchange.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"

namespace tuko {

namespace {

// Converts between a CodeImage and the text of S19 or Intel HEX records, with a CodeBuffer as the
// link to KBF files. When reading, ReadInterchange takes the format from the first record and
// passes the lines on to SRecord or HexRecord; these check a record and give its data to Store,
// which enters it in the 64 KiB table of Collected. Once the last line is read, the range written
// becomes the image, and its gaps are filled with $FF. The first fault ends the reading, and Fail
// records its line, or 0 when the fault concerns the text as a whole.
constexpr uint32_t AddressSpace = 0x10000;
constexpr size_t SRecordBytes = 32, HexRecordBytes = 16;
constexpr uint8_t HexData = 0x00, HexEnd = 0x01, HexSegment = 0x02, HexStartSegment = 0x03,
                  HexLinear = 0x04, HexStartLinear = 0x05;

const char* const Digits = "0123456789ABCDEF";

void PutByte(std::string& out, uint8_t byte) {
  out += Digits[byte >> 4];
  out += Digits[byte & 15];
}

// Pads to four digits but never cuts: $10000 prints with five, so messages can name addresses
// beyond the 64 KiB.
std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "$%04llX", static_cast<unsigned long long>(value));
  return text;
}

std::string HexByte(uint8_t byte) {
  std::string text = "$";
  PutByte(text, byte);
  return text;
}

// One S-record: its type, the count of the bytes that follow, a 16-bit address, the data
// and the ones' complement of the sum of them all.
void PutSRecord(std::string& out, char type, uint16_t address, const uint8_t* data, size_t n) {
  // The count covers the two address bytes, the data and the check sum: 32 data bytes give 35,
  // written as 23. The type is not part of the sum.
  uint8_t count = uint8_t(n + 3);
  uint8_t sum = uint8_t(count + (address >> 8) + (address & 0xFF));
  out += 'S';
  out += type;
  PutByte(out, count);
  PutByte(out, uint8_t(address >> 8));
  PutByte(out, uint8_t(address));
  for (size_t i = 0; i < n; ++i) {
    PutByte(out, data[i]);
    sum = uint8_t(sum + data[i]);
  }
  // An S9 for $8000 has count 3, so the sum is $03 + $80 = $83 and the check sum $7C. A reader
  // that adds all bytes, this one included, gets $FF.
  PutByte(out, uint8_t(~sum));
  out += "\r\n";
}

// One Intel HEX record: length, address, type, data and the two's complement of their sum.
void PutHexRecord(std::string& out, uint8_t type, uint16_t address, const uint8_t* data,
                  size_t n) {
  uint8_t sum = uint8_t(n + (address >> 8) + (address & 0xFF) + type);
  out += ':';
  PutByte(out, uint8_t(n));
  PutByte(out, uint8_t(address >> 8));
  PutByte(out, uint8_t(address));
  PutByte(out, type);
  for (size_t i = 0; i < n; ++i) {
    PutByte(out, data[i]);
    sum = uint8_t(sum + data[i]);
  }
  // Brings the sum of the whole record to 0 modulo 256. The end record sums to 1 and so closes
  // with FF: ":00000001FF".
  PutByte(out, uint8_t(-sum));
  out += "\r\n";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of a record after its mark, two hex digits each.
bool DecodeBytes(std::string_view digits, std::vector<uint8_t>& bytes) {
  // An odd number of digits is refused here, so digits[i + 1] below stays within the text.
  if (digits.size() % 2 != 0) return false;
  for (size_t i = 0; i < digits.size(); i += 2) {
    int high = HexDigit(digits[i]), low = HexDigit(digits[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(uint8_t(high << 4 | low));
  }
  return true;
}

// What the records have written so far: every address of the 64 KiB, by the line that
// wrote it first.
struct Collected {
  // Sixteen signed bits, so that -1 stays distinct from every byte value, $FF included.
  std::vector<int16_t> byte = std::vector<int16_t>(AddressSpace, -1);  // -1: not written
  std::vector<int> line = std::vector<int>(AddressSpace, 0);
  // Starts with low above high, which stands for "no data yet"; ReadInterchange tests for exactly
  // that.
  uint32_t low = AddressSpace, high = 0;
};

bool Fail(InterchangeError& error, int line, std::string message) {
  error.line = line;
  error.message = std::move(message);
  return false;
}

bool Store(Collected& c, InterchangeError& error, int line, uint64_t address,
           const uint8_t* data, size_t n) {
  // A record without data must not widen the range, and address + n - 1 below relies on n being at
  // least 1.
  if (n == 0) return true;
  // The sum is formed in 64 bits, so a 32-bit address near its top cannot wrap round to a low one.
  // The message names the first address outside: 16 bytes at $FFF8 report $10000.
  if (address + n > AddressSpace)
    return Fail(error, line, "Adresse " + Hex(std::max<uint64_t>(address, AddressSpace)) +
                                 " liegt hinter $FFFF");
  for (size_t i = 0; i < n; ++i) {
    uint32_t at = uint32_t(address + i);
    // Writing an address twice is accepted when the value is the same; a different value is an
    // error that names both lines.
    if (c.byte[at] >= 0 && c.byte[at] != data[i])
      return Fail(error, line,
                  Hex(at) + " erh\x84lt hier " + HexByte(data[i]) + ", in Zeile " +
                      std::to_string(c.line[at]) + " aber " + HexByte(uint8_t(c.byte[at])));
    if (c.byte[at] < 0) c.line[at] = line;
    c.byte[at] = data[i];
  }
  c.low = std::min(c.low, uint32_t(address));
  c.high = std::max(c.high, uint32_t(address + n - 1));
  return true;
}

// Address bytes of an S-record by its type; 0 for a type that does not exist.
int SAddressBytes(char type) {
  switch (type) {
    case '0': case '1': case '5': case '9': return 2;
    case '2': case '6': case '8': return 3;
    case '3': case '7': return 4;
    default: return 0;
  }
}

uint64_t BigEndian(const uint8_t* bytes, int n) {
  uint64_t value = 0;
  for (int i = 0; i < n; ++i) value = value << 8 | bytes[i];
  return value;
}

// "S", the type, the count, the address, the data and the check sum. S1 to S3 carry
// data; S0 (header), S5 and S6 (record counts) are checked and passed over; S7 to S9
// end the file.
bool SRecord(Collected& c, InterchangeError& error, int line, std::string_view text,
             bool& ended) {
  // A lone "S" gets the type ' ', which has no address bytes. The test below then stops before
  // substr(2), which would throw on a text of one character.
  char type = text.size() > 1 ? text[1] : ' ';
  int addressBytes = SAddressBytes(type);
  std::vector<uint8_t> b;
  if (addressBytes == 0 || !DecodeBytes(text.substr(2), b) ||
      b.size() < size_t(2 + addressBytes))
    return Fail(error, line, "fehlerhafter S-Satz");
  // The count leaves itself out, hence one less than the bytes decoded.
  if (b[0] != b.size() - 1)
    return Fail(error, line, "L\x84nge " + HexByte(b[0]) + " passt nicht zum Satz");
  uint8_t sum = 0;
  for (uint8_t byte : b) sum = uint8_t(sum + byte);
  if (sum != 0xFF) return Fail(error, line, "falsche Pr\x81" "fsumme");
  uint64_t address = BigEndian(&b[1], addressBytes);
  const uint8_t* data = &b[size_t(1 + addressBytes)];
  // Takes off the count, the address and the check sum: an S1 of 36 bytes leaves 32 of data.
  size_t n = b.size() - size_t(2 + addressBytes);
  if (type >= '1' && type <= '3') return Store(c, error, line, address, data, n);
  if (type >= '7') ended = true;
  return true;
}

// ":", length, address, type, data and check sum. Type 00 carries data, 01 ends the
// file, 02 and 04 set the upper address bits (only a zero keeps the data in 64 KiB),
// 03 and 05 name a start address and are passed over.
bool HexRecord(Collected& c, InterchangeError& error, int line, std::string_view text,
               uint64_t& base, bool& ended) {
  std::vector<uint8_t> b;
  // Five bytes is the shortest record: length, two of address, type and check sum.
  if (!DecodeBytes(text.substr(1), b) || b.size() < 5)
    return Fail(error, line, "fehlerhafter HEX-Satz");
  if (b[0] != b.size() - 5)
    return Fail(error, line, "L\x84nge " + HexByte(b[0]) + " passt nicht zum Satz");
  uint8_t sum = 0;
  for (uint8_t byte : b) sum = uint8_t(sum + byte);
  if (sum != 0) return Fail(error, line, "falsche Pr\x81" "fsumme");
  uint16_t address = uint16_t(b[1] << 8 | b[2]);
  uint8_t type = b[3];
  const uint8_t* data = &b[4];
  size_t n = b[0];
  switch (type) {
    // The 64-bit sum does not wrap at the end of a segment; data running past $FFFF is refused by
    // Store.
    case HexData: return Store(c, error, line, base + address, data, n);
    case HexEnd: ended = true; return true;
    case HexSegment:
    case HexLinear:
      if (n != 2) return Fail(error, line, "fehlerhafter HEX-Satz");
      // The base holds for the data records that follow, until the next record of this kind. A
      // segment of $0800 gives $8000, still inside the 64 KiB; a linear value of 1 gives $10000,
      // and Store then refuses any data.
      base = BigEndian(data, 2) << (type == HexSegment ? 4 : 16);
      return true;
    case HexStartSegment:
    case HexStartLinear:
      if (n != 4) return Fail(error, line, "fehlerhafter HEX-Satz");
      return true;
    default:
      return Fail(error, line, "unbekannte Satzart " + HexByte(type));
  }
}

}  // namespace

bool ImageOfCodeFile(const CodeBuffer& buffer, CodeImage& image, std::string& error) {
  uint32_t count = buffer.ByteCount, held = HeldBytes(buffer);
  // A smaller count is fine: the surplus is the fill of the last record and is left out of the
  // image.
  if (count > held) {
    error = "der Kopf nennt " + std::to_string(count) + " Bytes, die Datei enth\x84lt " +
            std::to_string(held);
    return false;
  }
  // Code may end exactly at $FFFF: $8000 + $8000 bytes gives $10000 and passes. A count of 0
  // passes too, so count - 1 in the message cannot underflow.
  if (buffer.LoadAddress + count > AddressSpace) {
    error = "der Code " + Hex(buffer.LoadAddress) + ".." + Hex(buffer.LoadAddress + count - 1) +
            " l\x84uft \x81" "ber $FFFF hinaus";
    return false;
  }
  image.LoadAddress = buffer.LoadAddress;
  image.bytes.resize(count);
  for (uint32_t i = 0; i < count; ++i) image.bytes[i] = ImageByte(buffer, i);
  return true;
}

// The image must end at or below $FFFF, as ImageOfCodeFile ensures, because the record addresses
// are cut to 16 bits. An empty image yields just the S9 record, which carries the load address.
std::string SRecordText(const CodeImage& image) {
  std::string out;
  const std::vector<uint8_t>& bytes = image.bytes;
  for (size_t at = 0; at < bytes.size(); at += SRecordBytes)
    PutSRecord(out, '1', uint16_t(image.LoadAddress + at), &bytes[at],
               std::min(SRecordBytes, bytes.size() - at));
  PutSRecord(out, '9', image.LoadAddress, nullptr, 0);
  return out;
}

std::string IntelHexText(const CodeImage& image) {
  std::string out;
  const std::vector<uint8_t>& bytes = image.bytes;
  for (size_t at = 0; at < bytes.size(); at += HexRecordBytes)
    PutHexRecord(out, HexData, uint16_t(image.LoadAddress + at), &bytes[at],
                 std::min(HexRecordBytes, bytes.size() - at));
  PutHexRecord(out, HexEnd, 0, nullptr, 0);
  return out;
}

// On failure, image and notes are left as they were, since both are first changed after the last
// check.
bool ReadInterchange(std::string_view text, CodeImage& image, std::vector<std::string>& notes,
                     InterchangeError& error) {
  Collected c;
  char format = 0;  // 'S' or ':', from the first record
  bool ended = false;
  uint64_t base = 0;
  int line = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view record = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Blank lines are counted too, so the number in a message matches the line in the file.
    ++line;
    while (!record.empty() && (record.back() == '\r' || record.back() == ' ' ||
                               record.back() == '\t'))
      record.remove_suffix(1);
    if (record.empty()) continue;
    // Comes after the skip of blank lines, so empty lines behind the end record do no harm.
    if (ended) return Fail(error, line, "Satz nach dem Endesatz");
    char mark = record[0] == 's' ? 'S' : record[0];
    if (format == 0 && (mark == 'S' || mark == ':')) format = mark;
    // Also catches a change of format: once the first record was an S-record, a line starting with
    // ":" is refused.
    if (mark != format)
      return Fail(error, line, format == 0 ? "weder S-Satz noch HEX-Satz" : "fehlerhafte Zeile");
    bool ok = format == 'S' ? SRecord(c, error, line, record, ended)
                            : HexRecord(c, error, line, record, base, ended);
    if (!ok) return false;
  }
  if (format == 0) return Fail(error, 0, "die Datei ist leer");
  if (c.low > c.high) return Fail(error, 0, "die Datei enth\x84lt keine Daten");
  // The KBF header keeps the byte count in 16 bits, where 65536 would be stored as 0. Gaps count
  // as well, since they are filled.
  if (c.high - c.low + 1 >= AddressSpace)
    return Fail(error, 0, "65536 Bytes passen nicht in den Kopf einer KBF-Datei");
  // A missing end record is only a note; the image is still built.
  if (!ended) notes.push_back("kein Endesatz: ist die Datei vollst\x84ndig?");

  image.LoadAddress = uint16_t(c.low);
  image.bytes.clear();
  for (uint32_t at = c.low; at <= c.high;) {
    if (c.byte[at] >= 0) {
      image.bytes.push_back(uint8_t(c.byte[at++]));
      continue;
    }
    // The search for the gap's end needs no bound, because the byte at c.high is written. With
    // data at $8000..$800F and from $8020 on, 16 bytes of $FF are inserted and the note names
    // $8010..$801F.
    uint32_t from = at;
    while (c.byte[at] < 0) ++at;
    image.bytes.insert(image.bytes.end(), at - from, 0xFF);
    notes.push_back("L\x81" "cke " + Hex(from) + ".." + Hex(at - 1) + " mit $FF gef\x81llt");
  }
  return true;
}

void CodeBufferOfImage(const CodeImage& image, CodeBuffer& buffer) {
  ResetCodeBuffer(buffer);
  buffer.LoadAddress = image.LoadAddress;
  for (uint8_t byte : image.bytes) {
    // After the reset FillIndex equals CodeBlockSize, so the first byte creates the first block.
    // Storing directly instead of through EmitByte means OnEepromWarning is not called.
    if (buffer.FillIndex == CodeBlockSize) AppendBlock(buffer);
    buffer.last->data[buffer.FillIndex++] = byte;
  }
  buffer.ByteCount = uint32_t(image.bytes.size());
}

bool ReadInterchangeFile(const std::string& path, const std::string& name, const char* tool,
                         CodeImage& image, std::vector<std::string>& notes, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    error = std::string(tool) + ": Datei " + name + " existiert nicht";
    return false;
  }
  InterchangeError fault;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!ReadInterchange(text, image, notes, fault)) {
    error = name + (fault.line > 0 ? ":" + std::to_string(fault.line) : "") + ": " + fault.message;
    return false;
  }
  return true;
}

}  // namespace tuko
