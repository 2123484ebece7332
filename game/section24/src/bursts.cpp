// The burst's spawn: the first free slot of 90-99, else slot 99 taken over. The game sets up a
// live slot 99 afresh over what it holds; here it is released first, so the resources of the burst
// it replaces are not lost. The burst stands at the target (70.0 higher for a multiple of 31, whose
// target stands on the ground) at three times its size.
#include "game/section24/bursts.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section23/recorded_objects.h"
#include "recorded.h"

#include <bit>

namespace s0 = game::section00;
namespace mips = formats::mips;
using namespace game::section24;

namespace bursts {

constexpr std::int32_t kFrame = 48;
constexpr std::uint32_t kFind = 0x28;
constexpr std::uint32_t kFound = 0x58;
constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kAnimationList = 2;
constexpr std::uint32_t kImageList = 3;
constexpr std::uint32_t kSpritePart = 2;
constexpr std::int32_t kLiftedDivisor = 31;
constexpr std::int32_t kScaleOffset = static_cast<std::int32_t>(RecordedObject::kScale);

void load_images(RecordedRoutine& r, const Gpr& burst) {
    Gpr image = r.let(reg::s0, moved(r.gpr(0)));
    const std::uint32_t loop = r.address() - fn::velm_s24_spawn_burst;
    while (true) {
        r.at(loop);
        const Gpr offset = r.let(reg::t0, image << 2);
        const Gpr items = r.let(reg::at, r.lui(reg::at, mips::high(kBurstImageItems)) + offset);
        load_entry(r, burst, kImageList, image, r.lw(reg::t1, mips::low(kBurstImageItems), items));
        image = image + 1;
        const bool more = image.u32() < kBurstImageCount;
        r.unreported_result(reg::at, more ? 1 : 0);  // slti at, s0, 16
        if (!r.branch(more, loop)) {
            return;
        }
    }
}

// The burst's place: the target's, y lifted for a multiple of 31 (div, mfhi, bne over the three
// words of the lift); three times the size.
void place(RecordedRoutine& r, const Gpr& burst, const Gpr& target, const Gpr& target_slot) {
    r.swc1(r.lwc1(4, kXOffset, target), kXOffset, burst);
    const Single y = r.lwc1(6, kYOffset, target);
    // In t3, not at: the lift's constant passes through at before the next reported word.
    const Gpr divisor = r.li(reg::t3, kLiftedDivisor);
    r.nop();  // div zero, s2, t3
    const Gpr remainder = r.unreported_result(reg::t2, static_cast<std::uint32_t>(target_slot.s32() % divisor.s32()));
    const std::uint32_t stored = r.address() - fn::velm_s24_spawn_burst + 8 + 12;
    if (!r.branch(remainder.u32() != 0, stored)) {
        r.let(6, y + float_constant(r, 8, kBurstLift));
        block(r, fn::velm_s24_spawn_burst, stored);
    }
    r.swc1(r.single(6), kYOffset, burst);
    r.swc1(r.lwc1(4, kZOffset, target), kZOffset, burst);
    const Single scale = float_constant(r, 10, kBurstScale);
    for (std::int32_t axis = 0; axis < 3; ++axis) {
        r.swc1(scale, kScaleOffset + 4 * axis, burst);
    }
}

}  // namespace bursts

void velm_s24_spawn_burst(std::uint8_t* rdram, guest_context* ctx) {
    using namespace bursts;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_spawn_burst);
    static constexpr SavedRegister kSaved[] = {
        {reg::ra, 44}, {reg::s3, 28}, {reg::s2, 40}, {reg::s1, 36}, {reg::s0, 32}};
    open_frame(r, kFrame, kSaved);
    const Gpr target_slot = r.let(reg::s2, moved(r.gpr(reg::a0)));
    Gpr burst = r.gpr(reg::s1);
    if (!game::section23::find_free_slot(r, reg::s0, reg::s1, reg::t6, kFirstBurst, kBurstEnd, kFind, kFound)) {
        Gpr slot = r.gpr(reg::s0);
        slot = slot - 1;
        burst = burst - static_cast<std::int32_t>(s0::objects::kRecordSize);
        game::section23::release_object(r, burst);
        block(r, fn::velm_s24_spawn_burst, kFound);
    }
    r.at(kFound);
    r.sw(r.li(reg::t7, 1), kStateOffset, burst);
    const Gpr target = game::section23::object_of(r, target_slot, reg::s3);
    make_list(r, burst, kModelList, 1);
    make_list(r, burst, kAnimationList, 1);
    make_list(r, burst, kImageList, kBurstImageCount);
    load_entry(r, burst, kModelList, r.gpr(0), r.li(reg::t9, kBurstModelItem));
    load_entry(r, burst, kAnimationList, r.gpr(0), r.li(reg::t9, kBurstAnimationItem));
    load_images(r, burst);
    r.let(reg::a0, moved(burst));
    r.let(reg::a1, moved(r.gpr(0)));
    r.call(s0::fn::velm_object_part_create_model, get_function(s0::fn::velm_object_part_create_model),
           CallFlag::dropped, [&] { r.let(reg::a2, moved(r.gpr(0))); });
    r.let(reg::a0, moved(burst));
    r.li(reg::a1, static_cast<std::int32_t>(kSpritePart));
    const Gpr script = r.lui(reg::a2, mips::high(kBurstSpriteScript));
    r.call(s0::fn::velm_object_part_start_sprite_anim, get_function(s0::fn::velm_object_part_start_sprite_anim),
           CallFlag::dropped, [&] { r.let(reg::a2, script + mips::low(kBurstSpriteScript)); });
    r.let(reg::a0, moved(burst));
    r.let(reg::a1, moved(r.gpr(0)));
    r.call(s0::fn::velm_object_part_set_animation, get_function(s0::fn::velm_object_part_set_animation),
           CallFlag::dropped, [&] { r.let(reg::a2, moved(r.gpr(0))); });
    place(r, burst, target, target_slot);
    close_frame(r, kFrame, kSaved);
}

// The model's animation 3.0 frames a tick and the sprite's step; released in the tick the model's
// animation ends. Only the model sample follows the ended test: the burst's object is not sampled.
void velm_s24_burst_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace bursts;
    constexpr std::int32_t kStepFrame = 24;
    constexpr std::uint32_t kReturn = 0x6C;
    constexpr float kAnimationStep = 3.0f;
    static constexpr SavedRegister kSaved[] = {{reg::ra, 20}, {reg::s0, 16}};
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_burst_step);
    open_frame(r, kStepFrame, kSaved);
    const Gpr burst = game::section23::object_of(r, r.gpr(reg::a0), reg::s0);
    const Gpr state = r.lw(reg::t9, kStateOffset, burst);
    if (!r.branch(state.u32() == 0, kReturn, [&] { r.let(reg::a0, moved(burst)); })) {
        r.let(reg::a1, moved(r.gpr(0)));
        r.call(s0::fn::velm_object_part_advance_anim, get_function(s0::fn::velm_object_part_advance_anim),
               CallFlag::dropped, [&] { r.lui(reg::a2, std::bit_cast<std::uint32_t>(kAnimationStep)); });
        r.let(reg::a0, moved(burst));
        r.call(s0::fn::velm_object_part_sprite_anim_step, get_function(s0::fn::velm_object_part_sprite_anim_step),
               CallFlag::dropped, [&] { r.li(reg::a1, static_cast<std::int32_t>(kSpritePart)); });
        r.let(reg::a0, moved(burst));
        const bool ended = game::section23::part0_animation_ended(r, burst, false);
        if (!r.branch(!ended, kReturn, [&] { r.let(reg::a0, moved(burst)); })) {
            constexpr std::uint32_t kReleaseAll = 0xFFFF;
            r.call(s0::fn::velm_object_release_resources, get_function(s0::fn::velm_object_release_resources),
                   CallFlag::dropped, [&] { r.unreported_result(reg::a1, kReleaseAll); });
            block(r, fn::velm_s24_burst_step, kReturn);
        }
    }
    r.at(kReturn);
    close_frame(r, kStepFrame, kSaved);
}
