// The board's run-time entry table: entry n lies at RuntimeBase + 3n.
#pragma once

#include <array>
#include <cstdint>

#include "core/records.h"

namespace tuko {

constexpr int RuntimeEntryCount = 101;
using RuntimeEntries = std::array<uint16_t, RuntimeEntryCount>;

void ComputeRuntimeEntries(const BoardConfig& config, RuntimeEntries& entries);

}  // namespace tuko
