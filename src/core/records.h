// The records that live for the whole run, owned by the shell and handed to the
// subsystems by reference.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tuko {

constexpr size_t FileNameMax = 79;
constexpr size_t MessageMax = 76;

// Keeps at most `max` characters, as TUKO's fixed-capacity string fields do.
inline std::string Cut(std::string_view text, size_t max) {
  return std::string(text.substr(0, max));
}

// Six message lines, shown in the box on rows 10 to 17 and emptied by ShowMessages.
struct MessageLines {
  std::array<std::string, 6> line;  // line[0] is message line 1

  // Stores a text in line n (1..6), cut to 76 characters.
  void Set(int n, std::string_view text) { line[n - 1] = Cut(text, MessageMax); }
  const std::string& Get(int n) const { return line[n - 1]; }
  void Clear() { for (auto& l : line) l.clear(); }
  bool Empty() const {
    for (auto& l : line) if (!l.empty()) return false;
    return true;
  }
};

// The chosen source text and code file.
struct FileSelection {
  std::string TextName;   // upper case, as shown
  std::string CodeName;   // upper case, as shown
  // The real paths behind the names, so every action uses the file that was chosen.
  std::string TextPath;
  std::string CodePath;
  bool TextChosen = false;
  bool CodeChosen = false;
  int32_t ErrorLine = 1;  // source line of the first error of the last translation
};

struct BoardConfig {
  uint8_t ComPort = 1;
  uint16_t CodeStart = 0xA000;
  uint16_t RuntimeBase = 0x8000;
  uint16_t DelayCount = 18;
  int32_t CrystalHz = 8000000;
  std::string ConfFile;
  std::string EepromProgFile;
  std::string BootFile;
  std::string SysFile;
  std::string MemoryKind = "RAM";
  std::string EditorCommand;
  std::string PortPath;      // PORT: a serial device path overriding ComPort
  std::string PrinterPath;   // PRINTER or DRUCKER: where listings go
};

}  // namespace tuko
