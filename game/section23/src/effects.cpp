// The effects. A spawn takes the first free slot of its range: the model with its animation (and
// for a burst its sprite animation) at the source's place, at twice the source's x scale, with its
// sound. A full range falls back on its last slot, whose effect is released first so that what it
// held is not lost. A step runs the animation 3.0 frames a tick and releases the effect in the
// step that finds it ended, so an ended effect is never drawn again.
#include "game/section23/effects.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section23/addresses.h"
#include "recorded.h"

#include <bit>

namespace s0 = game::section00;
using namespace game::section23;

namespace effects {

constexpr float kAnimationStep = 3.0f;
constexpr std::uint32_t kSpritePart = 2;

namespace mips = formats::mips;

struct Spawn {
    std::uint32_t routine;
    std::uint32_t first, end;  // the effect slots
    std::int32_t model_item, animation_item;
    bool burst;  // the sprite animation with its images, the place ahead of the source, the sound only in play
    std::int32_t sound;
};

constexpr std::int32_t kFrame = 48;
constexpr std::uint32_t kFind = 0x24;
constexpr std::uint32_t kFound = 0x54;
constexpr std::int32_t kItemArgument = 16;  // the fifth argument's stack word
constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kAnimationList = 2;
constexpr std::uint32_t kImageList = 3;
constexpr float kBurstAhead = 100.0f;  // times the source's x scale

// Resource list k of the effect with n entries.
void make_list(RecordedRoutine& r, const Gpr& effect, std::uint32_t k, std::uint32_t n) {
    r.let(reg::a0, moved(effect));
    r.li(reg::a1, static_cast<std::int32_t>(k));
    r.call(s0::fn::velm_s0_8002E5D0, get_function(s0::fn::velm_s0_8002E5D0), CallFlag::dropped,
           [&] { r.li(reg::a2, static_cast<std::int32_t>(n)); });
}

// Entry `entry` of resource list k loaded with the item in `item` (ROM table 0).
void load_entry(RecordedRoutine& r, const Gpr& effect, std::uint32_t k, const Gpr& entry, const Gpr& item) {
    r.sw(item, kItemArgument, r.gpr(reg::sp));
    r.let(reg::a0, moved(effect));
    r.li(reg::a1, static_cast<std::int32_t>(k));
    r.let(reg::a2, moved(entry));
    r.call(s0::fn::velm_s0_8002E214, get_function(s0::fn::velm_s0_8002E214), CallFlag::dropped,
           [&] { r.let(reg::a3, moved(r.gpr(0))); });
}

void spawn(std::uint8_t* rdram, guest_context* ctx, const Spawn& spawn) {
    RecordedRoutine r = recorded(rdram, ctx, spawn.routine);
    static constexpr SavedRegister kSaved[] = {{reg::ra, 44}, {reg::s2, 40}, {reg::s1, 36}, {reg::s0, 32}};
    open_frame(r, kFrame, kSaved);
    const Gpr source_slot = r.let(reg::s2, moved(r.gpr(reg::a0)));
    Gpr slot = r.gpr(reg::s0);
    Gpr effect = r.gpr(reg::s1);
    if (!find_free_slot(r, reg::s0, reg::s1, reg::t6, spawn.first, spawn.end, kFind, kFound)) {
        slot = slot - 1;
        effect = effect - static_cast<std::int32_t>(s0::objects::kRecordSize);
        release_object(r, effect);
    }
    r.at(kFound);
    r.sw(r.li(reg::t7, 1), kStateOffset, effect);
    const Gpr source = object_of(r, source_slot, reg::s2);
    make_list(r, effect, kModelList, 1);
    make_list(r, effect, kAnimationList, 1);
    if (spawn.burst) {
        make_list(r, effect, kImageList, kBurstImageCount);
    }
    load_entry(r, effect, kModelList, r.gpr(0), r.li(reg::t9, spawn.model_item));
    load_entry(r, effect, kAnimationList, r.gpr(0), r.li(reg::t9, spawn.animation_item));
    if (spawn.burst) {
        Gpr image = r.let(reg::s0, moved(r.gpr(0)));
        const std::uint32_t loop = r.address() - spawn.routine;
        while (true) {
            r.at(loop);
            const Gpr offset = r.let(reg::t0, image << 2);
            const Gpr items = r.let(reg::at, r.lui(reg::at, mips::high(kBurstImageItems)) + offset);
            load_entry(r, effect, kImageList, image, r.lw(reg::t1, mips::low(kBurstImageItems), items));
            image = image + 1;
            const bool more = image.u32() < kBurstImageCount;
            r.unreported_result(reg::at, more ? 1 : 0);  // slti at, s0, 16
            if (!r.branch(more, loop)) {
                break;
            }
        }
    }
    r.let(reg::a0, moved(effect));
    r.let(reg::a1, moved(r.gpr(0)));
    r.call(s0::fn::velm_object_part_create_model, get_function(s0::fn::velm_object_part_create_model),
           CallFlag::dropped, [&] { r.let(reg::a2, moved(r.gpr(0))); });
    if (spawn.burst) {
        r.let(reg::a0, moved(effect));
        r.li(reg::a1, static_cast<std::int32_t>(kSpritePart));
        const Gpr script = r.lui(reg::a2, mips::high(kBurstSpriteScript));
        r.call(s0::fn::velm_object_part_start_sprite_anim, get_function(s0::fn::velm_object_part_start_sprite_anim),
               CallFlag::dropped, [&] { r.let(reg::a2, script + mips::low(kBurstSpriteScript)); });
    }
    r.let(reg::a0, moved(effect));
    r.let(reg::a1, moved(r.gpr(0)));
    r.call(s0::fn::velm_object_part_set_animation, get_function(s0::fn::velm_object_part_set_animation),
           CallFlag::dropped, [&] { r.let(reg::a2, moved(r.gpr(0))); });
    const Single x = r.lwc1(4, kXOffset, source);
    if (spawn.burst) {
        const Single scale = r.lwc1(6, kScaleOffset, source);
        const Single ahead = float_constant(r, 8, kBurstAhead);
        const Single reach = r.let(10, scale * ahead);
        r.swc1(r.let(16, x + reach), kXOffset, effect);
    } else {
        r.swc1(x, kXOffset, effect);
    }
    r.swc1(r.lwc1(18, kXOffset + 4, source), kXOffset + 4, effect);
    r.swc1(r.lwc1(4, kZOffset, source), kZOffset, effect);
    const Double wide = r.let(6, to_double(r.lwc1(4, kScaleOffset, source)));
    const Single twice = r.let(10, to_single(r.let(8, wide + wide)));
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        r.swc1(twice, kScaleOffset + 4 * axis, effect);
    }
    bool sound = true;
    if (spawn.burst) {
        const Gpr phase = r.lw(reg::t2, kPhase);
        const Gpr play = r.li(reg::at, kPhasePlay);
        // The sound's three words follow the branch and its delay slot.
        const std::uint32_t after_sound = r.address() - spawn.routine + 20;
        sound = !r.branch(phase.u32() != play.u32(), after_sound);
        if (!sound) {
            r.at(after_sound);
        }
    }
    if (sound) {
        r.li(reg::a0, spawn.sound);
        r.call(s0::fn::velm_sound_play_effect, get_function(s0::fn::velm_sound_play_effect), CallFlag::dropped,
               [&] { r.li(reg::a1, 1); });  // also over a running one
    }
    close_frame(r, kFrame, kSaved);
}

// The step of effect slot a0; `sprite` also steps the sprite animation of part 2 (a burst).
void step(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine, bool sprite) {
    RecordedRoutine r = recorded(rdram, ctx, routine);
    constexpr std::int32_t kFrame = 24;
    static constexpr SavedRegister kSaved[] = {{reg::ra, 20}, {reg::s0, 16}};
    // The sprite step's three words stand before the ended test.
    const std::uint32_t kReturn = sprite ? 0x6C : 0x60;
    open_frame(r, kFrame, kSaved);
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
    close_frame(r, kFrame, kSaved);
}

}  // namespace effects

void velm_s23_spawn_burst(std::uint8_t* rdram, guest_context* ctx) {
    constexpr effects::Spawn kBurst{fn::velm_s23_spawn_burst, 90, 100, kBurstModelItem, kBurstAnimationItem, true, 279};
    effects::spawn(rdram, ctx, kBurst);
}

void velm_s23_spawn_hit_effect(std::uint8_t* rdram, guest_context* ctx) {
    constexpr effects::Spawn kHitEffect{fn::velm_s23_spawn_hit_effect, 120, 130, 2857, 2858, false, 233};
    effects::spawn(rdram, ctx, kHitEffect);
}

void velm_s23_burst_step(std::uint8_t* rdram, guest_context* ctx) {
    effects::step(rdram, ctx, fn::velm_s23_burst_step, true);
}

void velm_s23_hit_effect_step(std::uint8_t* rdram, guest_context* ctx) {
    effects::step(rdram, ctx, fn::velm_s23_hit_effect_step, false);
}
