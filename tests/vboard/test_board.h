// A board in normal expanded mode with code placed at $A000, for the CPU tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "vboard/board.h"

namespace tuko::vboard {

constexpr uint16_t TestCode = 0xA000;

inline std::unique_ptr<Board> MakeTestBoard(const char* memory = "RAM") {
  auto b = std::make_unique<Board>();
  InitBoard(*b, BoardSetup{8000000, memory});
  b->ext[0xFFFE] = TestCode >> 8;  // reset vector
  b->ext[0xFFFF] = TestCode & 0xFF;
  ResetBoard(*b, false);
  return b;
}

inline void Load(Board& b, uint16_t at, std::initializer_list<uint8_t> bytes) {
  for (uint8_t v : bytes) Poke(b, at++, v);
}

// Points a vector (low byte of $FFxx) at a handler.
inline void SetVector(Board& b, uint8_t low, uint16_t handler) {
  b.ext[0xFF00 | low] = uint8_t(handler >> 8);
  b.ext[0xFF01 | low] = uint8_t(handler);
}

}  // namespace tuko::vboard
