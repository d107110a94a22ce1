// A fake board on a pty, placeholder target-side files in a temporary directory, and an
// in-memory screen: what the board-link tests run against.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boardlink/boot.h"
#include "fakeboard/fakeboard.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "support/temp_dir.h"

namespace tuko::test {

// A KBF file: the header (load address and byte count, low byte first) and the image in
// 128-byte records, the last one padded with `pad`.
inline std::string KbfFile(uint16_t load, const std::vector<uint8_t>& image, int count = -1,
                           uint8_t pad = 0xEE) {
  std::string f(128, '\0');
  uint16_t n = uint16_t(count < 0 ? image.size() : size_t(count));
  f[0] = char(load & 0xFF), f[1] = char(load >> 8), f[2] = char(n & 0xFF), f[3] = char(n >> 8);
  for (uint8_t b : image) f += char(b);
  while ((f.size() % 128) != 0) f += char(pad);
  return f;
}

// A placeholder image: bytes that differ from their neighbours.
inline std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> v(size);
  for (size_t i = 0; i < size; ++i) v[i] = uint8_t(seed + i * 7 + (i >> 8));
  return v;
}

constexpr uint16_t SysLoad = 0x8000;

class BoardTest : public ::testing::Test {
 protected:
  BoardTest() : screen(keys) {
    bootImage = Pattern(256, 0x11);
    sysImage = Pattern(600, 0x40);
    dir.Write("Boot6811.KBF", KbfFile(0x0000, bootImage));
    dir.Write("SYS6811.KBF", KbfFile(SysLoad, sysImage));
    config.BootFile = dir.Path("Boot6811.KBF");
    config.SysFile = dir.Path("SYS6811.KBF");
  }

  // Starts the board; the configuration's PORT then leads to it.
  fake::FakeBoardRunner& Start(fake::FakeFaults faults = {}, bool pace = false,
                               int64_t crystalHz = 8000000) {
    fake::FakeBoard b;
    b.faults = faults;
    b.pace = pace;
    b.crystalHz = crystalHz;
    b.blockRole = role;
    runner = std::make_unique<fake::FakeBoardRunner>(b);
    EXPECT_FALSE(runner->Path().empty());
    config.PortPath = runner->Path();
    return *runner;
  }
  // Stops the board and returns what it recorded.
  const fake::FakeBoard& Stopped() {
    runner->Stop();
    return runner->Board();
  }

  // Waits until the board has taken everything sent. The pty queues bytes, and the fake
  // board tells their rate from the line's setting when it reads them, so bytes still
  // queued when the PC changes its rate would be read at the wrong one.
  void TakenAll() {
    size_t seen = size_t(-1);
    for (int i = 0; i < 100 && runner->ReceivedCount() != seen; ++i) {
      seen = runner->ReceivedCount();
      PauseMs(50);
    }
  }
  // Stops the board once it has taken everything sent.
  const fake::FakeBoard& Settled() {
    TakenAll();
    return Stopped();
  }

  TempDir dir;
  MemoryBackend keys;
  Screen screen;
  BoardConfig config;
  MessageLines lines;
  fake::BlockRole role = fake::BlockRole::Loader;  // what the board runs after the download
  std::unique_ptr<fake::FakeBoardRunner> runner;
  std::vector<uint8_t> bootImage, sysImage;
};

}  // namespace tuko::test
