// Kinds 285 and 286, the attached followers.
#include "game/section32/followers.h"

#include "game/section00/sprite_anims.h"
#include "game/section03/object_pool.h"
#include "game/section32/addresses.h"
#include "walker_steps.h"

#include <optional>

using namespace game::section32;
using namespace game::stage_overlays;

namespace followers {

enum State : std::int32_t { kFollow = 1, kDestroy = 2 };
constexpr std::size_t kEnds = 0;  // +0x34, kind 285: the animation ends counted, 0 to 6
constexpr std::int16_t kChildAt = 3;
constexpr std::int16_t kCycleEnds = 7;

bool replaying() { return velm_native_enemy_original_replay_active(); }

// The parent's yaw, or nothing once the parent is gone (an index outside the pool counts as gone).
std::optional<float> parent_yaw(const EnemyKind& k) {
    const std::uint32_t parent = k.pool_record(k.work.parent);
    if (parent == 0) {
        return std::nullopt;
    }
    return static_cast<float>(velm_object_record{k.mem(), parent}.rotation_y);
}

void face_as(const EnemyKind& k, float yaw) {
    k.work.heading = yaw;
    k.object.rotation_y = yaw;
}

void behave(const EnemyKind& k, guest_func routine, std::uint32_t address, guest_func follow) {
    if (k.enemy_layer_ran(address, kRomAddress, routine)) {
        return;
    }
    switch (k.object.state) {
        case kFollow:
            k.call().call(follow);
            break;
        case kDestroy:
            k.call().call(velm_current_object_clear_and_destroy);
            break;
        default:
            break;
    }
}

}  // namespace followers

using namespace followers;

void velm_s32_k285_follow(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (!replaying() && k.first_run()) {
        k.work.counter[kEnds] = 0;
        k.start_animation(k.object.address(), 0);
        k.start_sprite_anim(2, kFollowerScript);
    }
    const std::optional<float> yaw = parent_yaw(k);
    if (!yaw) {
        if (replaying()) {
            return;
        }
        release_child(k);
        k.enter(kDestroy);
        return;
    }
    face_as(k, *yaw);
    if (replaying()) {
        return;
    }
    if (!k.animation_ended_unsampled()) {
        return;
    }
    const auto ends = k.work.counter[kEnds];
    if (ends == kChildAt) {
        hold_child(k, kFollowerChildList);
    }
    ends = static_cast<std::int16_t>(ends + 1);
    if (ends >= kCycleEnds) {
        release_child(k);
        ends = 0;
    }
}

void velm_s32_k285_update(std::uint8_t* rdram, guest_context* ctx) {
    behave(EnemyKind{rdram, ctx}, velm_s32_k285_update, fn::velm_s32_k285_update, velm_s32_k285_follow);
}

void velm_s32_k286_follow(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (!replaying() && k.first_run()) {
        k.start_animation(k.object.address(), 0);
    }
    const std::optional<float> yaw = parent_yaw(k);
    if (!yaw) {
        if (!replaying()) {
            k.enter(kDestroy);
        }
        return;
    }
    face_as(k, *yaw);
}

void velm_s32_k286_update(std::uint8_t* rdram, guest_context* ctx) {
    behave(EnemyKind{rdram, ctx}, velm_s32_k286_update, fn::velm_s32_k286_update, velm_s32_k286_follow);
}
