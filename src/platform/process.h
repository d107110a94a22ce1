// Running another program and waiting for it.
#pragma once

#include <string>

namespace tuko {

// Runs `program` (searched on PATH) with `argument` as its one argument, without a
// shell, and waits for it. False, with the reason in `error`, when it could not be
// started.
bool RunProgram(const std::string& program, const std::string& argument, std::string& error);

}  // namespace tuko

namespace tuko {

// Hands the heap's free memory back to the system (before a child program runs).
void ReleaseHeapMemory();
// For a short-lived program whose tables grow by doubling: large blocks come from the
// heap and freed ones stay there to be used again, instead of each new block being
// fresh pages from the system, every one a page fault when first touched.
void KeepHeapMemory();

}  // namespace tuko
