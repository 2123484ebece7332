// The steps section 32's walkers share.
#include "walker_steps.h"

#include "game/section03/object_creation.h"
#include "runtime/guest_arith.h"

#include <cmath>

using namespace game::stage_overlays;

namespace game::section32 {

namespace walker_steps {

constexpr std::uint32_t kProbeMode = 1;
constexpr float kReach = 70.0f;
constexpr float kWalkingTurnSpeed = 10.0f;

}  // namespace walker_steps

void walk_distance(const EnemyKind& k) {
    const auto distance = k.work.counter[kDistance];
    distance = static_cast<std::int16_t>(guest_trunc_w(static_cast<float>(distance) + k.work.speed));
}

void start_turn(const EnemyKind& k) {
    k.work.value_float[kTurned] = 0.0f;
    k.work.heading = k.object.rotation_y;
    k.work.value_float[kTurnFrom] = k.object.rotation_y;
    k.work.counter[kTurnStep] = static_cast<std::int16_t>(k.random_below(2) != 0 ? -10 : 10);
    if (k.work.counter[kTurnMode] == kTurnStanding) {
        k.work.counter[kTurnLimit] = static_cast<std::int16_t>(120 + k.random_below(60));
        k.work.speed = 0.0f;
    } else if (k.work.counter[kTurnMode] == kTurnWalking) {
        k.work.counter[kTurnLimit] = static_cast<std::int16_t>(k.random_below(180));
        k.work.speed = walker_steps::kWalkingTurnSpeed;
    }
}

void turn_step(const EnemyKind& k, const TurnSites& s) {
    const auto turned = k.work.value_float[kTurned];
    const std::int16_t step = k.work.counter[kTurnStep];
    turned = k.equation(s.turned, turned + static_cast<float>(step));
    k.work.heading = k.equation(s.heading, k.wrap(k.work.heading, static_cast<float>(step)));
    k.object.rotation_y = k.equation(s.yaw, k.work.heading);
}

bool turn_complete(const EnemyKind& k) {
    const auto turned = k.work.value_float[kTurned];
    const std::int16_t step = k.work.counter[kTurnStep];
    const std::int16_t limit = k.work.counter[kTurnLimit];
    if (std::fabs(static_cast<float>(turned)) < static_cast<float>(limit)) {
        return false;
    }
    turned = step > 0 ? static_cast<float>(limit) : static_cast<float>(std::abs(limit - 360));
    k.work.heading = k.wrap(k.work.value_float[kTurnFrom], turned);
    return true;
}

void handle_block(const EnemyKind& k, FramePoint offset, bool enter_turn) {
    if (!k.move_blocked(walker_steps::kProbeMode, walker_steps::kReach, offset)) {
        k.work.counter[kBlockLatch] = 0;
        return;
    }
    if (k.work.counter[kBlockLatch] != 0) {
        return;
    }
    k.work.first_call = 0;
    k.work.counter[kBlockLatch] = 1;
    k.work.counter[kTurnMode] = kTurnStanding;
    if (enter_turn) {
        k.object.state = kStateFirst;
    }
}

void place_on_ground(const EnemyKind& k) { k.object.y = k.ground_height(); }

FramePoint own_place(const EnemyKind& k) {
    return k.point_in_frame(k.object.rotation_y, {k.object.x, k.object.y, k.object.z}, {0.0f, 0.0f, 0.0f});
}

void hold_child(const EnemyKind& k, std::uint32_t list) {
    if (k.work.child[0] != -1) {
        return;
    }
    const FramePoint at = own_place(k);
    const std::uint32_t child = k.call()
                                    .arg(k.object.address())
                                    .arg(0u)
                                    .arg(list)
                                    .arg_float_bits(at.x)
                                    .arg_float_bits(at.y)
                                    .arg_float_bits(at.z)
                                    .arg_float_bits(0.0f)
                                    .call_at(game::section03::fn::velm_object_create_child)
                                    .v0();
    if (child != 0) {
        k.turn_axes(child);
    }
}

void release_child(const EnemyKind& k) {
    if (k.work.child[0] != -1) {
        k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
    }
}

}  // namespace game::section32
