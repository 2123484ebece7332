#pragma once
// The recording layer (game/minigame_recording.h) under section 24's ROM address: every routine
// the minigame's UPDATE reaches reports its instruction stream through it.

#include "game/minigame_recording.h"
#include "game/recorded_steps.h"
#include "game/section00/resource_manager.h"
#include "game/section24/addresses.h"
#include "runtime/guest_context.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace game::section24 {

using game::recording::block;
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

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

// The tag of the float stores the recorder interpolates as the actor's motion.
inline constexpr StoreTag kMotionStore{3, 0};

// The object record's fields the recorded routines reach, as load and store offsets.
using RecordedObject = game::section00::objects::velm_object_record;
inline constexpr std::int32_t kStateOffset = static_cast<std::int32_t>(RecordedObject::kState);
inline constexpr std::int32_t kYawOffset = static_cast<std::int32_t>(RecordedObject::kRotationY);
inline constexpr std::int32_t kXOffset = static_cast<std::int32_t>(RecordedObject::kWorldPosition);
inline constexpr std::int32_t kYOffset = static_cast<std::int32_t>(RecordedObject::kWorldPositionY);
inline constexpr std::int32_t kZOffset = static_cast<std::int32_t>(RecordedObject::kWorldPositionZ);

inline std::int32_t address_word(std::uint32_t address) { return static_cast<std::int32_t>(address); }

// The resource calls that give an object its models: velm_s0_8002E5D0 (move a0, object; li a1,
// kind; jal with li a2, count in the delay slot) reserves a list of a resource kind, and
// velm_s0_8002E214 (the item to the fifth argument's stack word; move a0; li a1; move a2, entry;
// jal with a3 = ROM table 0 in the delay slot) loads an item into an entry.
constexpr std::int32_t kFifthArgument = 16;
inline void make_list(RecordedRoutine& r, const Gpr& object, std::uint32_t kind, std::uint32_t count) {
    namespace s0 = game::section00;
    r.let(reg::a0, moved(object));
    r.li(reg::a1, static_cast<std::int32_t>(kind));
    r.call(s0::fn::velm_s0_8002E5D0, get_function(s0::fn::velm_s0_8002E5D0), CallFlag::dropped,
           [&] { r.li(reg::a2, static_cast<std::int32_t>(count)); });
}
inline void load_entry(RecordedRoutine& r, const Gpr& object, std::uint32_t kind, const Gpr& entry, const Gpr& item) {
    namespace s0 = game::section00;
    r.sw(item, kFifthArgument, r.gpr(reg::sp));
    r.let(reg::a0, moved(object));
    r.li(reg::a1, static_cast<std::int32_t>(kind));
    r.let(reg::a2, moved(entry));
    r.call(s0::fn::velm_s0_8002E214, get_function(s0::fn::velm_s0_8002E214), CallFlag::dropped,
           [&] { r.let(reg::a3, moved(r.gpr(0))); });
}
// move a0, object; move a1, zero; jal `part_function` with a2 = `value` in the delay slot: a call
// on part slot 0 with one word (a mode, an entry, 0.0 as a zero word).
inline void on_part0(RecordedRoutine& r, const Gpr& object, std::uint32_t part_function, std::uint32_t value) {
    r.let(reg::a0, moved(object));
    r.let(reg::a1, moved(r.gpr(0)));
    r.call(part_function, get_function(part_function), CallFlag::dropped, [&] {
        if (value == 0) {
            r.let(reg::a2, moved(r.gpr(0)));
        } else {
            r.li(reg::a2, static_cast<std::int32_t>(value));
        }
    });
}
// div slot, divisor; mfhi: the remainder, unreported, as the recorder follows no division.
inline Gpr remainder_of(RecordedRoutine& r, const Gpr& slot, const Gpr& divisor, unsigned into) {
    r.nop();  // div zero, slot, divisor
    return r.unreported_result(into, static_cast<std::uint32_t>(slot.s32() % divisor.s32()));
}

}  // namespace game::section24
