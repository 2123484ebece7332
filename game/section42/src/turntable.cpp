// Object kinds 525, 527 and 528, the turntable, its buttons and its top.
#include "game/section42/turntable.h"

#include "game/section42/addresses.h"
#include "game/section42/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section42;
using namespace game::stage_overlays;

namespace turntable {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kButtonRing = 60.0f;
constexpr float kButtonDrop = 20.0f;
constexpr float kPressedDrop = 40.0f;
constexpr float kQuarterTurn = 90.0f;
constexpr float kHalfTurn = 180.0f;
constexpr float kCatch = 10.0f;
constexpr float kStep = 3.0f;
constexpr std::uint32_t kTouchSound = 224;
constexpr std::uint32_t kTurnSound = 242;
constexpr std::int16_t kMarks = 6;
// Buttons 2 and 3 wait as marks 4 and 5 for flags 71 and 69; active, a button's mark is its index.
constexpr std::int16_t kWaitingForSecondStage = 4;
constexpr std::int16_t kWaitingForFirstStage = 5;
constexpr std::int16_t kWakeShift = 2;

float orientation(const EnemyKind& k, std::int32_t i) {
    return static_cast<float>(k.mem().s16(kOrientations + 2 * static_cast<std::uint32_t>(i)));
}

// The button's mark: its index for buttons 0 and 1, waiting marks for 2 and 3.
std::int16_t first_mark(std::uint32_t i) { return static_cast<std::int16_t>(i < 2 ? i : i + kWakeShift); }

void start_mark_script(const EnemyKind& k, std::int16_t mark) {
    if (mark >= 0 && mark < kMarks) {
        k.start_sprite_anim(2, kButtonScripts + kButtonScriptSize * static_cast<std::uint32_t>(mark));
    }
}

std::uint32_t create_child(const EnemyKind& k, std::uint32_t table, std::uint32_t i, std::uint32_t list, FramePoint at,
                           float rotation) {
    return k.call()
        .arg(table)
        .arg(i)
        .arg(list)
        .arg_float_bits(at.x)
        .arg_float_bits(at.y)
        .arg_float_bits(at.z)
        .arg_float_bits(rotation)
        .call_at(fn3::velm_object_create_child)
        .v0();
}

// 3 degrees the shorter way; a half turn turns downward from 0 and upward from 180.
float step_toward(float y, float t, std::int16_t target) {
    if (y == 0.0f && target == 180) {
        return -kStep;
    }
    if (y == kHalfTurn && target == 0) {
        return kStep;
    }
    const float e = t - y;
    if (e >= kHalfTurn || (e >= -kHalfTurn && e < 0.0f)) {
        return -kStep;
    }
    return kStep;
}

}  // namespace turntable

// The buttons lie by the turntable's place alone: button i toward 90i + 180 degrees, turned to 90i;
// the top at its centre. A child that cannot be made leaves its place empty.
void velm_s42_kind525_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace turntable;
    const EnemyKind k{rdram, ctx};
    const std::uint32_t table = spawn_group_at_spawn_point(rdram, ctx, kTurntableList, false);
    if (table == 0) {
        return;
    }
    const velm_object_record t{k.mem(), table};
    const velm_object_work tw{k.mem(), t.work};
    for (std::uint32_t i = 0; i <= kTopChild; ++i) {
        if (tw.child[i] != game::section03::kNoSlot) {
            continue;
        }
        if (i == kTopChild) {
            create_child(k, table, i, kTopList, {t.x, t.y, t.z}, t.rotation_y);
            continue;
        }
        const float a = k.wrap(kQuarterTurn * static_cast<float>(i), kHalfTurn);
        const auto r = static_cast<float>(static_cast<double>(a) * k.constant(kDegreesToRadians));
        const float x = kButtonRing * k.sin(r) + t.x;
        const float z = kButtonRing * k.call().f12(r).call_at(fn0::velm_cosf).f0() + t.z;
        const float y = t.y - kButtonDrop;
        const std::uint32_t button = create_child(k, table, i, kButtonList, {x, y, z}, k.wrap(a, kHalfTurn));
        if (button != 0) {
            velm_object_work{k.mem(), velm_object_record{k.mem(), button}.work}.counter[8] = first_mark(i);
        }
    }
}

// The player touching an active button chooses its orientation, with two sounds; the top, the
// turntable itself and a waiting button change nothing.
void velm_s42_kind525_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace turntable;
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() != kContactTouched) {
        return;
    }
    const std::int32_t part = k.mem().s32(game::section03::kHitPart);
    if (part < 0 || part >= static_cast<std::int32_t>(kButtons)) {
        return;
    }
    const std::uint32_t button = EnemyKind::pool_record(k.work.child[static_cast<std::uint32_t>(part)]);
    if (button == 0 ||
        velm_object_work{k.mem(), velm_object_record{k.mem(), button}.work}.counter[8] >= kFirstInactiveMark) {
        return;
    }
    k.play_sound(kTouchSound);
    k.play_sound(kTurnSound);
    k.work.counter[0] = static_cast<std::int16_t>(part);
}

// A gap that is no multiple of 3 is never closed: the yaw keeps stepping back and forth across it.
void velm_s42_kind525_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace turntable;
    const EnemyKind k{rdram, ctx};
    const GuestField<std::int16_t> chosen = k.work.counter[0];
    if (k.work.first_call == 0) {
        const float b = k.wrap(k.angle_to_player(), kQuarterTurn);
        for (std::int16_t i = 0; i < static_cast<std::int16_t>(kButtons); ++i) {
            const float d = k.wrap(orientation(k, i), -b);
            if (d > 360.0f - kCatch || d < kCatch) {
                chosen = i;
                k.object.rotation_y = orientation(k, i);
                break;
            }
        }
        k.work.first_call = 1;
    }
    const std::int16_t i = chosen;
    if (i < 0 || i >= static_cast<std::int16_t>(kButtons)) {
        return;
    }
    const std::int16_t target = k.mem().s16(kOrientations + 2 * static_cast<std::uint32_t>(i));
    const float t = static_cast<float>(target);
    const float y = k.object.rotation_y;
    if (y == t) {
        return;
    }
    k.object.rotation_y = k.equation(site::kTurntableYawSite, k.wrap(y, step_toward(y, t, target)));
}

void velm_s42_kind525_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s42_kind525_behaviour, kRomAddress, velm_s42_kind525_behaviour)) {
        return;
    }
    run_state_routine(k, {{kStateFirst, velm_s42_kind525_state1}});
}

// A waiting button wakes in the frame its flag is found set; the button of the orientation chosen
// sits 40 below the turntable, the others 20.
void velm_s42_kind527_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace turntable;
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s42_kind527_behaviour, kRomAddress, velm_s42_kind527_behaviour)) {
        return;
    }
    const GuestField<std::int16_t> mark = k.work.counter[8];
    if (k.first_run()) {
        start_mark_script(k, mark);
    }
    if ((mark == kWaitingForFirstStage && k.flag_set(kFirstStageFlag)) ||
        (mark == kWaitingForSecondStage && k.flag_set(kSecondStageFlag))) {
        mark = static_cast<std::int16_t>(mark - kWakeShift);
        start_mark_script(k, mark);
    }
    const std::uint32_t table = EnemyKind::pool_record(k.work.parent);
    if (table == 0) {
        return;
    }
    const velm_object_record t{k.mem(), table};
    const bool pressed = velm_object_work{k.mem(), t.work}.counter[0] == mark;
    k.object.y = t.y - (pressed ? kPressedDrop : kButtonDrop);
}

void velm_s42_kind528_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s42_kind528_behaviour, kRomAddress, velm_s42_kind528_behaviour)) {
        return;
    }
    const std::uint32_t table = EnemyKind::pool_record(k.work.parent);
    if (table != 0) {
        k.object.rotation_y = velm_object_record{k.mem(), table}.rotation_y;
    }
}
