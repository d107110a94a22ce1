// TUKOINFO.KTF: key = value lines that fill the BoardConfig.
#include "shell/config.h"

#include "platform/clock.h"

namespace tuko {
namespace {

constexpr int32_t DefaultCrystalHz = 8000000;

// A value is a number when, after leading blanks, it is an optional sign and decimal
// digits or "$" and hexadecimal digits, and nothing else, within 32 signed bits.
bool ParseNumber(const std::string& value, int64_t& number) {
  size_t i = value.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  bool negative = false;
  if (value[i] == '+' || value[i] == '-') negative = value[i++] == '-';
  int base = 10;
  if (i < value.size() && value[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= value.size()) return false;
  int64_t n = 0;
  for (; i < value.size(); ++i) {
    char c = value[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    n = n * base + digit;
    if (n > int64_t(1) << 31) return false;
  }
  if (negative) n = -n;
  if (n > INT32_MAX || n < INT32_MIN) return false;
  number = n;
  return true;
}

struct NumberKey {
  const char* name;
  int64_t min, max;
};

// The numeric keys and the range of the field each one fills.
const NumberKey NumberKeys[] = {
    {"COM", 0, 255},      {"RUNTIME", 0, 65535}, {"CODE", 0, 65535},
    {"DELAY", 0, 65535},  {"SPEED", INT32_MIN, INT32_MAX},
};

bool ApplyNumber(const std::string& key, int64_t n, BoardConfig& config) {
  for (const NumberKey& k : NumberKeys) {
    if (key != k.name) continue;
    if (n < k.min || n > k.max) return false;
    if (key == "COM") config.ComPort = uint8_t(n);
    else if (key == "RUNTIME") config.RuntimeBase = uint16_t(n);
    else if (key == "CODE") config.CodeStart = uint16_t(n);
    else if (key == "DELAY") config.DelayCount = uint16_t(n);
    else config.CrystalHz = int32_t(n);
    return true;
  }
  return false;
}

// Text keys. Paths and programs keep the case they were written in; MEMORY is
// compared in upper case.
bool ApplyText(const std::string& key, const std::string& value, BoardConfig& config,
               std::string& prefix) {
  if (key == "MEMORY") config.MemoryKind = Cut(UpperCase(value), FileNameMax);
  else if (key == "EDITOR") config.EditorCommand = Cut(value, FileNameMax);
  else if (key == "PFAD" || key == "PATH") prefix = Cut(value, 255);
  else if (key == "PORT") config.PortPath = Cut(value, FileNameMax);
  else if (key == "PRINTER" || key == "DRUCKER") config.PrinterPath = Cut(value, FileNameMax);
  else if (key == "EEPR256" || key == "EEPR256S") {}  // accepted, no lasting effect
  else return false;
  return true;
}

}  // namespace

void ReadConfigFile(TextReader& file, BoardConfig& config, std::string& prefix,
                    MessageLines& lines) {
  while (!file.AtEnd()) {
    std::string key;
    int c = file.Get();
    while (c >= 0 && c != ' ' && c != '=' && c != '\r') {
      if (key.size() < 255) key += UpperCase(std::string(1, char(c)));
      c = file.Get();
    }
    // A line without "=" is joined with the next one that has one.
    while (c >= 0 && c != '=') c = file.Get();
    std::string value;
    if (!file.AtEnd()) {
      for (c = file.Get(); c >= 0 && c != '\r'; c = file.Get())
        if (value.size() < 255) value += char(c);
      if (c == '\r') file.Get();  // its LF
    }
    int64_t number = 0;
    bool isNumber = ParseNumber(UpperCase(value), number);
    value.erase(0, value.find_first_not_of(' ') == std::string::npos
                       ? value.size()
                       : value.find_first_not_of(' '));
    if (key.empty() || key == "REM") continue;
    bool known = isNumber ? ApplyNumber(key, number, config) : ApplyText(key, value, config, prefix);
    if (!known) lines.Set(5, "unbekannter Befehl <" + key + "> in TUKOINFO");
  }
}

void LoadConfiguration(BoardConfig& config, MessageLines& lines, const std::string& programDir,
                       uint16_t (*calibrate)()) {
  config = BoardConfig{};
  config.DelayCount = calibrate();
  std::string prefix = programDir;
  TextReader file;
  if (file.Open(ResolvePath(prefix + "TUKOINFO.KTF"))) {
    ReadConfigFile(file, config, prefix, lines);
    file.Close();
  }
  if (config.CrystalHz <= 0) {
    lines.Set(5, "ung\x81ltige Quarzfrequenz <" + std::to_string(config.CrystalHz) +
                     "> in TUKOINFO, 8000000 angenommen");
    config.CrystalHz = DefaultCrystalHz;
  }
  // A slower crystal gets a longer pause; a pause too long for 16 bits stays the longest.
  int64_t delay = int64_t(config.DelayCount) * DefaultCrystalHz / config.CrystalHz;
  config.DelayCount = uint16_t(delay > 65535 ? 65535 : delay);
  // A directory written without its closing separator still names the directory.
  if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\') prefix += '/';
  config.ConfFile = prefix + "Conf6811.KBF";
  config.BootFile = prefix + "Boot6811.KBF";
  config.SysFile = prefix + "SYS6811.KBF";
  config.EepromProgFile = prefix + (config.MemoryKind == "EEPR256S" ? "EEPR256S.KBF" : "EEPR256.KBF");
}

void LoadConfiguration(BoardConfig& config, MessageLines& lines) {
  LoadConfiguration(config, lines, ProgramDirectory());
}

uint16_t CalibrateDelay() { return CalibrateDelayWith({ReadTimeOfDay, PauseMs}); }

uint16_t CalibrateDelayWith(const CalibrationClock& clock) {
  TimeOfDay t = clock.now();
  int t1 = t.seconds * 100 + t.hundredths;
  clock.pause(500);
  t = clock.now();
  int t2 = t.seconds * 100 + t.hundredths;
  if (t2 < t1) t2 += 6000;
  if (t2 == t1) return 18;
  return uint16_t(900u / unsigned(t2 - t1));
}

}  // namespace tuko
