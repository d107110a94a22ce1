// Code in the formats other 68HC11 tools read and write, beside TUKO's own KBF:
// Motorola S-records (S19) and Intel HEX. An image is a run of bytes at a load address;
// it comes from a KBF file's header count, or from the records of an S19 or HEX file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codefile/code_buffer.h"

namespace tuko {

struct CodeImage {
  uint16_t LoadAddress = 0;
  std::vector<uint8_t> bytes;
};

// The image of a KBF file read into a buffer: the header's count of bytes from the load
// address, not the last record's padding. False with a message when the records cannot
// hold the count or the image runs past $FFFF.
bool ImageOfCodeFile(const CodeBuffer& buffer, CodeImage& image, std::string& error);

// The image as S19 (S1 records of up to 32 data bytes, then S9 with the load address as
// the start) and as Intel HEX (type 00 records of up to 16 bytes, then type 01). Lines
// end in CR LF.
std::string SRecordText(const CodeImage& image);
std::string IntelHexText(const CodeImage& image);

// What went wrong reading an S19 or HEX file, and on which line (0: the whole file).
struct InterchangeError {
  int line = 0;
  std::string message;
};

// Reads S-records (S0 to S9) or Intel HEX (types 00 to 05, addresses above $FFFF refused),
// told apart by the first record; any record length, hex digits in either case. The image
// runs from the lowest address written to the highest, a gap filled with $FF; `notes`
// names each gap. False on a bad check sum, a malformed line, an address past $FFFF, two
// records that write one address with different bytes, or no data at all.
bool ReadInterchange(std::string_view text, CodeImage& image, std::vector<std::string>& notes,
                     InterchangeError& error);

// A code buffer that holds the image, as one read from its KBF file would.
void CodeBufferOfImage(const CodeImage& image, CodeBuffer& buffer);

// An S19 or HEX file read into an image (`name` as the user gave it). False with one
// line in `error`: "TOOL: Datei NAME existiert nicht", or the fault as compilers report
// one, "NAME:LINE: message" (just "NAME: message" for the whole file).
bool ReadInterchangeFile(const std::string& path, const std::string& name, const char* tool,
                         CodeImage& image, std::vector<std::string>& notes, std::string& error);

}  // namespace tuko
