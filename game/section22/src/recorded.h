#pragma once
// The recording layer (game/minigame_recording.h) under section 22's ROM address, and the steps
// the race's recorded routines share: stack frames, the records and objects of a player, the
// library calls and the joins of a routine's blocks.

#include "game/minigame_recording.h"
#include "game/recorded_steps.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section22/addresses.h"
#include "runtime/guest_context.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace game::section22 {

using game::recording::address_of;
using game::recording::CallFlag;
using game::recording::close_frame;
using game::recording::Double;
using game::recording::float_constant;
using game::recording::FloatWord;
using game::recording::Gpr;
using game::recording::open_frame;
using game::recording::RecordedRoutine;
using game::recording::SavedRegister;
using game::recording::Single;
using game::recording::StoreTag;
namespace mips = formats::mips;

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

// The tags of the float stores the recorder follows between ticks.
inline constexpr StoreTag kMotionTag{1, 0};
inline constexpr StoreTag kAngleTag{2, 0};
inline constexpr StoreTag kCopyTag{3, 0};

// The next instruction starts the block at `offset` of `routine`: the stream moves on to it (the
// words between are nops), never back.
inline void move_to_block(RecordedRoutine& r, std::uint32_t routine, std::uint32_t offset) {
    if (r.address() > routine + offset) {
        throw std::logic_error("The block at +" + std::to_string(offset) + " of the routine at " +
                               std::to_string(routine) + " is reached from +" + std::to_string(r.address() - routine));
    }
    r.at(offset);
}

// dest = the record of player i from i: 84i as ((4i + i) 4 + i) 4 through `scratch`, then the
// first record through `base`.
inline Gpr record_of(RecordedRoutine& r, unsigned dest, const Gpr& i, unsigned scratch = reg::t6,
                     unsigned base = reg::t7) {
    Gpr scaled = r.let(scratch, i << 2);
    scaled = scaled + i;
    scaled = scaled << 2;
    scaled = scaled + i;
    scaled = scaled << 2;
    const Gpr first = address_of(r, base, kPlayers);
    return r.let(dest, scaled + first);
}

// dest = object slot `first` + i from i: 204i as the shifts of 128, 64, 8 and 4 through the
// scratch registers, then the first slot's record.
inline Gpr object_of(RecordedRoutine& r, unsigned dest, const Gpr& i, std::uint32_t first, unsigned scratch = reg::t8,
                     unsigned base = reg::t9) {
    const Gpr times128 = r.let(dest, i << 7);
    r.let(scratch, i << 6);
    Gpr scaled = r.let(dest, times128 + r.gpr(scratch));
    r.let(scratch, i << 3);
    scaled = scaled + r.gpr(scratch);
    r.let(scratch, i << 2);
    scaled = scaled + r.gpr(scratch);
    const Gpr slot = address_of(r, base, game::section00::objects::record(first));
    return r.let(dest, scaled + slot);
}

// f0 = f12 + f14 brought into [0, 360).
inline void wrap360(RecordedRoutine& r) {
    r.call(game::section00::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped);
}

// The object record's fields the recorded routines reach, as load and store offsets.
using RecordedObject = game::section00::objects::velm_object_record;
inline constexpr std::int32_t kObjectX = static_cast<std::int32_t>(RecordedObject::kWorldPosition);
inline constexpr std::int32_t kObjectY = kObjectX + 4;
inline constexpr std::int32_t kObjectZ = kObjectX + 8;
inline constexpr std::int32_t kObjectRotationX = static_cast<std::int32_t>(RecordedObject::kRotation);
inline constexpr std::int32_t kObjectYaw = kObjectRotationX + 4;
inline constexpr std::int32_t kObjectRotationZ = kObjectRotationX + 8;

// The record's fields as offsets.
using P = velm_s22_player_record;
inline constexpr std::int32_t field(std::uint32_t offset) { return static_cast<std::int32_t>(offset); }

}  // namespace game::section22
