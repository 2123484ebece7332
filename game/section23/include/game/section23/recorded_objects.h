#pragma once
// The recorded steps over object slots that the minigames of sections 23 and 24 share: the record
// of a slot, the search for a free slot, the release of an object and the test whether its model
// ended its animation.

#include "game/minigame_recording.h"
#include "game/recorded_steps.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_context.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/minigames.h"
#include "runtime/native_hooks/player.h"

#include <cstdint>

namespace game::section23 {

using game::recording::CallFlag;
using game::recording::close_frame;
using game::recording::Gpr;
using game::recording::open_frame;
using game::recording::RecordedRoutine;
using game::recording::SavedRegister;

// The object record's fields the recorded routines reach, as load and store offsets.
using RecordedObject = game::section00::objects::velm_object_record;
inline constexpr std::int32_t kStateOffset = static_cast<std::int32_t>(RecordedObject::kState);
inline constexpr std::int32_t kScaleOffset = static_cast<std::int32_t>(RecordedObject::kScale);
inline constexpr std::int32_t kXOffset = static_cast<std::int32_t>(RecordedObject::kWorldPosition);
inline constexpr std::int32_t kZOffset = static_cast<std::int32_t>(RecordedObject::kWorldPositionZ);

// move a0, object; jal velm_object_release_resources; ori a1, zero, 0xFFFF: every flag bit, which
// frees the slot.
inline void release_object(RecordedRoutine& r, const Gpr& object) {
    constexpr std::uint32_t kReleaseAll = 0xFFFF;
    r.let(reg::a0, moved(object));
    r.call(game::section00::fn::velm_object_release_resources,
           get_function(game::section00::fn::velm_object_release_resources), CallFlag::dropped,
           [&] { r.unreported_result(reg::a1, kReleaseAll); });
}

// move a0, object (in the delay slot before); jal velm_object_part_anim_ended; move a1, zero: the
// test whether the model of part 0 ended its animation, with the object-animation sample before it
// (unless `sample_object` is false) and the model-animation sample after it. Returns the test's
// result.
inline bool part0_animation_ended(RecordedRoutine& r, const Gpr& object, bool sample_object = true) {
    if (sample_object) {
        velm_native_sample_object_model_animation(r.rdram(), r.ctx(), 0);
    }
    const std::uint32_t model = RecordedObject{r.mem(), object.u32()}.part_handle(0);
    r.call(game::section00::fn::velm_object_part_anim_ended,
           get_function(game::section00::fn::velm_object_part_anim_ended), CallFlag::dropped,
           [&] { r.let(reg::a1, moved(r.gpr(0))); });
    NativeHookSite site{r.ctx()};
    const std::uint32_t ended = site.v0;
    site.a0 = model;
    velm_native_sample_model_animation(r.rdram(), r.ctx());
    site.v0 = ended;
    return ended != 0;
}

// The search for the first free object slot of first..end-1: li slot, first; li object, its record;
// at `find`: lw state; beq state, zero, `found`; addiu slot, 1; slti; bne back to `find` with the
// next record in the delay slot. Returns whether a slot was found (going on at `found`); else the
// registers hold `end` and its record.
inline bool find_free_slot(RecordedRoutine& r, unsigned slot_register, unsigned object_register,
                           unsigned state_register, std::uint32_t first, std::uint32_t end, std::uint32_t find,
                           std::uint32_t found) {
    Gpr slot = r.li(slot_register, static_cast<std::int32_t>(first));
    Gpr object = r.li(object_register, static_cast<std::int32_t>(game::section00::objects::record(first)));
    while (true) {
        r.at(find);
        const Gpr state = r.lw(state_register, kStateOffset, object);
        if (r.branch(state.u32() == 0, found)) {
            return true;
        }
        slot = slot + 1;
        const bool more = slot.u32() < end;
        r.unreported_result(reg::at, more ? 1 : 0);  // slti at, slot, end
        if (!r.branch(more, find,
                      [&] { object = object + static_cast<std::int32_t>(game::section00::objects::kRecordSize); })) {
            return false;
        }
    }
}

// The object of a slot: the object array + 204 × slot, as 3 × slot, × 17, × 4 (t6-t8 on the way).
inline Gpr object_of(RecordedRoutine& r, const Gpr& slot, unsigned into) {
    const Gpr twice = r.let(reg::t6, slot << 1);
    const Gpr thrice = r.let(reg::t6, twice + slot);
    const Gpr times48 = r.let(reg::t7, thrice << 4);
    const Gpr times51 = r.let(reg::t7, times48 + thrice);
    const Gpr offset = r.let(reg::t7, times51 << 2);
    const Gpr array = r.let(reg::t8, r.lui(reg::t8, formats::mips::high(game::section00::objects::kArray)) +
                                         formats::mips::low(game::section00::objects::kArray));
    return r.let(into, offset + array);
}

}  // namespace game::section23
