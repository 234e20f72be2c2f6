#pragma once

#include <optional>

// The largest resident memory this process has used so far, in bytes; empty where the system
// does not tell.
std::optional<double> peak_memory_bytes();
