/*
 * Derives 101 table addresses from the configured base; with $8000, entry 100 is $812C.
 */
#include "codefile/runtime_entries.h"

namespace tuko {

void ComputeRuntimeEntries(const BoardConfig& config, RuntimeEntries& entries) {
  for (int n = 0; n < RuntimeEntryCount; ++n) entries[n] = uint16_t(config.RuntimeBase + 3 * n);
}

}  // namespace tuko
