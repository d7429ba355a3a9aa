#pragma once
// How much memory the process may still take, where it is limited: a phone,
// a small VM, a shell's ulimit -v (an address-space or data limit). Files
// are refused rather than read or decoded when taking them would leave the
// GL driver too little for its own work: a software driver that cannot get
// memory aborts the program from inside a draw call.
#include <cstddef>
#include <string>

namespace eng {

// The room kept for the GL driver and the game's own small allocations.
inline constexpr size_t kMemoryReserve = size_t{64} << 20;

// Bytes the process may still take before its tightest limit (RLIMIT_AS,
// RLIMIT_DATA) is reached; SIZE_MAX when neither is set.
size_t memoryLeft();

// Whether `bytes` more can be taken while kMemoryReserve stays free. When
// not, `why` says so ("not enough memory: 50 MiB wanted, 31 MiB left of ...").
bool roomFor(size_t bytes, std::string& why);

}  // namespace eng
