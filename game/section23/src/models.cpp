// The fixed models. A target is close to the player's side while it is active with x below 350
// as the last tick left it: then the proximity models show, the figures take their alarm poses in
// time with the proximity models' animation and, during play, the alarm sound is held. The sound
// is started and stopped only on the first frame built after a game tick, so that a further frame
// before the next tick starts it no sooner than the game would.
#include "game/section23/models.h"

#include "game/section00/draw_state.h"
#include "game/section00/frame_build.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section23/addresses.h"
#include "game/section23/model_draw.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/minigames.h"
#include "runtime/native_hooks/screen_layers.h"
#include "target_closeness.h"

#include <bit>

namespace s0 = game::section00;
using namespace game::section23;
using s0::objects::velm_object_record;

namespace models {

constexpr std::int32_t kCentreItem = 2828;
constexpr std::int32_t kProximityItem = 2829;
constexpr std::int32_t kProximityAnimationItem = 2830;
constexpr float kCentreX = 50.0f;
constexpr std::uint32_t kCentreLayer = 24;
constexpr float kCloseX = 350.0f;
constexpr std::uint32_t kAlarmLevel = 64;
constexpr std::int32_t kNoEffect = -1;
// The second alarm pose shows while the proximity animation is within these frames.
constexpr float kSecondPoseFrom = 18.0f;
constexpr float kSecondPoseTo = 30.0f;

constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kAnimationList = 2;
constexpr std::uint32_t kItemTable = 0;
constexpr std::uint32_t kModelPart = 0;
constexpr std::uint32_t kHide = 1;
constexpr std::uint32_t kShow = 0;

// An active object with resource list 1 of one entry holding `item` and its model in part 0.
void create(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slot, std::int32_t item) {
    const std::uint32_t object = s0::objects::record(slot);
    velm_object_record{GuestMemory{rdram}, object}.state = velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(object).arg(kModelList).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(object).arg(kModelList).arg(0u).arg(kItemTable).arg(item).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(object).arg(kModelPart).arg(0u).call(velm_object_part_create_model);
}

// The position of an object from three floats of the section's tables.
void place(GuestMemory mem, std::uint32_t slot, std::uint32_t position) {
    const velm_object_record record{mem, s0::objects::record(slot)};
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        record.world_position(axis) = mem.f32(position + 4 * axis);
    }
}

bool active(GuestMemory mem, std::uint32_t slot) {
    return velm_object_record{mem, s0::objects::record(slot)}.state != 0;
}

void set_hidden(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slot, bool hidden) {
    GuestCall{rdram, ctx}
        .arg(s0::objects::record(slot))
        .arg(kModelPart)
        .arg(hidden ? kHide : kShow)
        .call(velm_object_part_set_hidden);
}

// The model draw of an object, in draw mode 2 unless told; false when the object lies beyond the
// draw distance (and is not drawn).
bool draw(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slot) {
    const std::uint32_t object = s0::objects::record(slot);
    if (!place_within_draw_distance(GuestMemory{rdram}, object)) {
        return false;
    }
    draw_model_part(rdram, ctx, object, false);
    return true;
}

void stop_alarm(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t held = mem.s32(kAlarmSound);
    if (held != kNoEffect) {
        GuestCall{rdram, ctx}.arg(held).call(velm_sound_stop_channel);
        mem.set_s32(kAlarmSound, kNoEffect);
    }
}

// The alarm sound follows the closeness test: started while a target is close during play,
// stopped when none is close or play is over.
void follow_alarm(std::uint8_t* rdram, guest_context* ctx, bool close) {
    const GuestMemory mem{rdram};
    const std::int32_t phase = mem.s32(kPhase);
    if (close && mem.s32(kAlarmSound) == kNoEffect && phase == kPhasePlay) {
        const std::int32_t effect = GuestCall{rdram, ctx}.arg(kAlarmEffect).arg(0u).call(velm_sound_play_effect).s_v0();
        mem.set_s32(kAlarmSound, effect);
        // With no free effect slot nothing plays and the start is tried again on the next frame.
        if (effect != kNoEffect) {
            GuestCall{rdram, ctx}.arg(effect).arg(kAlarmLevel).call(velm_sound_set_channel_param);
        }
    }
    if (!close || phase >= kPhaseGlide) {
        stop_alarm(rdram, ctx);
    }
}

}  // namespace models

void velm_s23_create_centre_model(std::uint8_t* rdram, guest_context* ctx) {
    using namespace models;
    create(rdram, ctx, kCentreSlot, kCentreItem);
    const velm_object_record centre{GuestMemory{rdram}, s0::objects::record(kCentreSlot)};
    centre.x = kCentreX;
    centre.y = 0.0f;
    centre.z = 0.0f;
}

void velm_s23_create_pose_models(std::uint8_t* rdram, guest_context* ctx) {
    using namespace models;
    const GuestMemory mem{rdram};
    for (std::uint32_t slot = kFirstPoseModel; slot < kPoseModelEnd; ++slot) {
        const std::uint32_t k = slot - kFirstPoseModel;
        create(rdram, ctx, slot, mem.s32(kPoseModelItems + 4 * k));
        place(mem, slot, kPoseModelPositions + 12 * k);
    }
    for (const std::uint32_t slot : {161u, 162u, 164u, 165u}) {
        set_hidden(rdram, ctx, slot, true);
    }
    for (const std::uint32_t slot : {160u, 163u}) {
        set_hidden(rdram, ctx, slot, false);
    }
}

void velm_s23_create_proximity_models(std::uint8_t* rdram, guest_context* ctx) {
    using namespace models;
    for (std::uint32_t slot = kFirstProximityModel; slot < kProximityModelEnd; ++slot) {
        const std::uint32_t object = s0::objects::record(slot);
        create(rdram, ctx, slot, kProximityItem);
        GuestCall{rdram, ctx}.arg(object).arg(kAnimationList).arg(1u).call(velm_s0_8002E5D0);
        GuestCall{rdram, ctx}
            .arg(object)
            .arg(kAnimationList)
            .arg(0u)
            .arg(kItemTable)
            .arg(kProximityAnimationItem)
            .call(velm_s0_8002E214);
        GuestCall{rdram, ctx}.arg(object).arg(kModelPart).arg(0u).call(velm_object_part_set_animation);
        place(GuestMemory{rdram}, slot, kProximityModelPositions + 12 * (slot - kFirstProximityModel));
    }
}

// Inside widescreen layer 24, which is closed whether or not the model is drawn.
void velm_s23_draw_centre_model(std::uint8_t* rdram, guest_context* ctx) {
    using namespace models;
    velm_native_widescreen_layer_begin(rdram, ctx, kCentreLayer);
    if (active(GuestMemory{rdram}, kCentreSlot)) {
        GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_mode);
        draw(rdram, ctx, kCentreSlot);
    }
    velm_native_widescreen_layer_end(rdram, ctx, kCentreLayer);
}

// No target close: the rest poses (160, 163); close: the second alarm poses (162, 165) while the
// proximity animation stands within frames 18-30, else the first (161, 164).
void velm_s23_draw_pose_models(std::uint8_t* rdram, guest_context* ctx) {
    using namespace models;
    const GuestMemory mem{rdram};
    const bool close = target_below(rdram, kCloseX);
    for (std::uint32_t slot = kFirstPoseModel; slot < kPoseModelEnd && active(mem, slot); ++slot) {
        std::uint32_t shown = 0;  // the pose shown of each figure of three
        if (close) {
            const float time = GuestCall{rdram, ctx}
                                   .arg(s0::objects::record(kFirstProximityModel))
                                   .arg(kModelPart)
                                   .call(velm_object_part_get_anim_time)
                                   .f0();
            shown = time >= kSecondPoseFrom && time <= kSecondPoseTo ? 2 : 1;
        }
        set_hidden(rdram, ctx, slot, (slot - kFirstPoseModel) % 3 != shown);
        GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
        if (!draw(rdram, ctx, slot)) {
            break;
        }
    }
}

// Shown while a target is close, and (hidden) from the end glide on; nothing is drawn while play
// runs or before with no target close.
void velm_s23_draw_proximity_models(std::uint8_t* rdram, guest_context* ctx) {
    using namespace models;
    const GuestMemory mem{rdram};
    const bool close = target_below(rdram, kCloseX);
    if (s0::first_frame_since_tick(mem)) {
        follow_alarm(rdram, ctx, close);
    }
    const bool over = mem.s32(kPhase) >= kPhaseGlide;
    if (!close && !over) {
        return;
    }
    for (std::uint32_t slot = kFirstProximityModel; slot < kProximityModelEnd && active(mem, slot); ++slot) {
        GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
        if (over) {
            set_hidden(rdram, ctx, slot, true);
        }
        if (!draw(rdram, ctx, slot)) {
            break;
        }
    }
}

// Each active proximity model's animation runs 3.0 frames a tick; the walk ends at the first free
// slot.
void velm_s23_proximity_models_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace models;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_proximity_models_step);
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kLoop = 0x1C;
    constexpr std::uint32_t kReturn = 0x44;
    constexpr float kAnimationStep = 3.0f;
    static constexpr SavedRegister kSaved[] = {{reg::ra, 28}, {reg::s1, 24}, {reg::s0, 20}};
    open_frame(r, kFrame, kSaved);
    Gpr slot = r.li(reg::s0, static_cast<std::int32_t>(kFirstProximityModel));
    Gpr model = r.li(reg::s1, static_cast<std::int32_t>(s0::objects::record(kFirstProximityModel)));
    while (true) {
        r.at(kLoop);
        const Gpr state = r.lw(reg::t6, kStateOffset, model);
        if (r.branch(state.u32() == 0, kReturn, [&] { r.let(reg::a0, moved(model)); })) {
            break;
        }
        r.let(reg::a1, moved(r.gpr(0)));
        r.call(s0::fn::velm_object_part_advance_anim, get_function(s0::fn::velm_object_part_advance_anim),
               CallFlag::dropped, [&] { r.lui(reg::a2, std::bit_cast<std::uint32_t>(kAnimationStep)); });
        slot = slot + 1;
        const bool more = slot.u32() < kProximityModelEnd;
        r.unreported_result(reg::at, more ? 1 : 0);  // slti at, s0, end
        if (!r.branch(more, kLoop, [&] { model = model + static_cast<std::int32_t>(s0::objects::kRecordSize); })) {
            break;
        }
    }
    r.at(kReturn);
    close_frame(r, kFrame, kSaved);
}
