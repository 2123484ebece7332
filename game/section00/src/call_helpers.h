#pragma once
// Readings of the guest calling convention the section's files share.

#include "runtime/guest_call.h"

#include <cstdint>

namespace game::section00 {

// The stack pointer as the called function finds it: the caller's argument home area is at +0,
// its stack arguments from +16.
inline std::uint32_t guest_sp(const guest_context* ctx) { return static_cast<std::uint32_t>(ctx->r[reg::sp]); }

}  // namespace game::section00
