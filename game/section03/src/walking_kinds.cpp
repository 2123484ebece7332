// The walking body, kind 134.
#include "game/section03/walking_kinds.h"

#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "world_kind_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr float kWalkSpeed = 15.0f;
constexpr std::uint32_t kProbeAheadMode = 3;
constexpr float kProbeAhead = 50.0f;
constexpr std::int16_t kDyingTicks = 60;

}  // namespace

void velm_kind134_contact(std::uint8_t* rdram, guest_context* ctx) { WorldKind{rdram, ctx}.take_hit(kBodyDying); }

void velm_kind134_walk(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    const std::uint32_t body = k.object.address();
    if (k.first_run()) {
        k.work.speed = kWalkSpeed;
        k.work.heading = k.object.rotation_y;
        k.start_animation(body, 0);
    }
    bool hit = k.call().arg(body).call(velm_object_has_contact).v0() != 0;
    k.work.velocity_y = 0.0f;
    k.call().arg(body).call(velm_object_set_velocity_from_heading);
    hit = k.blocked(kProbeAheadMode, kProbeAhead) || hit;
    if (hit) {
        k.enter(kBodyDying);
    }
}

void velm_kind134_dying(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[0] = kDyingTicks;
        k.work.velocity_x = 0.0f;
        k.work.velocity_y = 0.0f;
        k.work.velocity_z = 0.0f;
    }
    if (k.work.counter[0] != 0) {
        k.work.counter[0] = static_cast<std::int16_t>(k.work.counter[0] - 1);
        if (k.work.counter[0] == 0) {
            k.destroy();
            return;
        }
    }
    k.object.rotation_y = k.equation(site::kBodySpinSite, k.wrap(k.object.rotation_y, 2.0f));
}

void velm_kind134_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_kind134_update, velm_kind134_update)) {
        return;
    }
    if (k.object.state == kBodyWalking) {
        k.call().call(velm_kind134_walk);
    } else if (k.object.state == kBodyDying) {
        k.call().call(velm_kind134_dying);
    }
}
