#pragma once
// The fields of the game's 204-byte object record that the native programs read and write, named
// once for all of them.

#include "runtime/guest_memory.h"

#include <cstdint>

namespace velm::native_object_record {

inline constexpr std::uint32_t kObjectSize = 204;
inline constexpr std::uint32_t kFirstPart = 0x74;  // the part slots, a word each
// What a released part slot holds.
inline constexpr std::uint32_t kReleasedModel = 0xFFFFFFFF;
inline constexpr std::uint32_t kState = 0x94;
inline constexpr std::uint32_t kWorkBlock = 0x98;
// The work block's byte that is 1 while the object is frozen.
inline constexpr std::uint32_t kFrozenOffset = 0xC9;
inline bool work_frozen(const GuestMemory& mem, std::uint32_t work) { return mem.u8(work + kFrozenOffset) == 1; }
// A part's record, which the slots point at.
inline constexpr std::uint32_t kPartRecordSize = 0x7C;

}  // namespace velm::native_object_record
