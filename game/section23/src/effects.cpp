// The effects' steps: 3.0 animation frames a tick, and the release in the step that finds the
// animation ended, so an ended effect is never drawn again.
#include "game/section23/effects.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section23/addresses.h"
#include "recorded.h"

#include <bit>

namespace s0 = game::section00;
using namespace game::section23;

namespace effects {

constexpr float kAnimationStep = 3.0f;
constexpr std::uint32_t kSpritePart = 2;

// The step of effect slot a0; `sprite` also steps the sprite animation of part 2 (a burst).
void step(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine, bool sprite) {
    RecordedRoutine r = recorded(rdram, ctx, routine);
    constexpr std::int32_t kFrame = 24;
    static constexpr SavedRegister kSaved[] = {{reg::ra, 20}, {reg::s0, 16}};
    // The sprite step's three words stand before the ended test.
    const std::uint32_t kReturn = sprite ? 0x6C : 0x60;
    enter(r, kFrame, kSaved);
    const Gpr effect = object_of(r, r.gpr(reg::a0), reg::s0);
    const Gpr state = r.lw(reg::t9, kStateOffset, effect);
    if (!r.branch(state.u32() == 0, kReturn, [&] { r.let(reg::a0, moved(effect)); })) {
        r.let(reg::a1, moved(r.gpr(0)));
        r.call(s0::fn::velm_object_part_advance_anim, get_function(s0::fn::velm_object_part_advance_anim),
               CallFlag::dropped, [&] { r.lui(reg::a2, std::bit_cast<std::uint32_t>(kAnimationStep)); });
        if (sprite) {
            r.let(reg::a0, moved(effect));
            r.call(s0::fn::velm_object_part_sprite_anim_step, get_function(s0::fn::velm_object_part_sprite_anim_step),
                   CallFlag::dropped, [&] { r.li(reg::a1, static_cast<std::int32_t>(kSpritePart)); });
        }
        r.let(reg::a0, moved(effect));
        const bool ended = part0_animation_ended(r, effect);
        if (!r.branch(!ended, kReturn, [&] { r.let(reg::a0, moved(effect)); })) {
            constexpr std::uint32_t kReleaseAll = 0xFFFF;
            r.call(s0::fn::velm_object_release_resources, get_function(s0::fn::velm_object_release_resources),
                   CallFlag::dropped, [&] { r.unreported_result(reg::a1, kReleaseAll); });
        }
    }
    r.at(kReturn);
    leave(r, kFrame, kSaved);
}

}  // namespace effects

void velm_s23_burst_step(std::uint8_t* rdram, guest_context* ctx) {
    effects::step(rdram, ctx, fn::velm_s23_burst_step, true);
}

void velm_s23_hit_effect_step(std::uint8_t* rdram, guest_context* ctx) {
    effects::step(rdram, ctx, fn::velm_s23_hit_effect_step, false);
}
