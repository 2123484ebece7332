#pragma once
// The recording layer (game/minigame_recording.h) under section 24's ROM address: every routine
// the minigame's UPDATE reaches reports its instruction stream through it.

#include "game/minigame_recording.h"
#include "game/section00/resource_manager.h"
#include "game/section24/addresses.h"
#include "runtime/guest_context.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace game::section24 {

using game::recording::CallFlag;
using game::recording::Double;
using game::recording::float_constant;
using game::recording::FloatWord;
using game::recording::Gpr;
using game::recording::RecordedRoutine;
using game::recording::Single;
using game::recording::StoreTag;

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

// The tag of the float stores the recorder interpolates as the actor's motion.
inline constexpr StoreTag kMotionStore{3, 0};

// The object record's fields the recorded routines reach, as load and store offsets.
using RecordedObject = game::section00::objects::velm_object_record;
inline constexpr std::int32_t kStateOffset = static_cast<std::int32_t>(RecordedObject::kState);
inline constexpr std::int32_t kYawOffset = static_cast<std::int32_t>(RecordedObject::kRotation + 4);
inline constexpr std::int32_t kXOffset = static_cast<std::int32_t>(RecordedObject::kWorldPosition);
inline constexpr std::int32_t kYOffset = static_cast<std::int32_t>(RecordedObject::kWorldPosition + 4);
inline constexpr std::int32_t kZOffset = static_cast<std::int32_t>(RecordedObject::kWorldPosition + 8);

// A block the stream also reaches by falling through: it must start where the block before it
// ended, so that every guest address holds one instruction whichever path reaches it.
inline void block(const RecordedRoutine& r, std::uint32_t routine, std::uint32_t offset) {
    if (r.address() != routine + offset) {
        throw std::logic_error("A block of " + std::to_string(routine) + " expected at +" + std::to_string(offset) +
                               " begins at +" + std::to_string(r.address() - routine));
    }
}

inline std::int32_t address_word(std::uint32_t address) { return static_cast<std::int32_t>(address); }

}  // namespace game::section24
