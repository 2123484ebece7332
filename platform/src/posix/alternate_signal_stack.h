#pragma once
// The fatal-signal handler's stack, shared by the handler's set-up and the pooled threads, which
// bring one of their own.

#include <cstddef>

namespace platform::posix_detail {

// Enough for the handler's frame and a describer's; the page below it stays unmapped as a guard.
inline constexpr std::size_t kAlternateStackSize = 64 * 1024;

// Makes `stack` (kAlternateStackSize bytes, which its owner keeps mapped until the calling thread
// has ended) the calling thread's signal stack; use_alternate_signal_stack then keeps it.
void use_lent_alternate_signal_stack(void* stack);

}  // namespace platform::posix_detail
