// Section 39's small kinds: the part that rides the creature whole (473), the part that only ends
// (474), the grower that rides in and shrinks out (475), the exit to area 354 (476) and the part
// shown only in camera mode 2 (477); and the spawn of the hidden group.
#include "game/section39/subordinates.h"

#include "game/section00/progress_record.h"
#include "game/section03/area_changes.h"
#include "game/section03/player_parts.h"
#include "game/section39/addresses.h"
#include "game/section39/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"

using namespace game::section39;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace {

// The grower's states.
constexpr std::int32_t kGrowing = 1;
constexpr std::uint32_t kGrowSound = 238;
constexpr float kGrowStart = 0.05f;
constexpr float kGrownScale = 0.6f;
constexpr float kShrinkStart = 0.7f;
// The exit: its first uniform scale, the animation time its shrink waits for, its next area.
constexpr float kExitScale = 0.6f;
constexpr float kExitShowEnds = 400.0f;
constexpr std::uint32_t kExitArea = 354;
constexpr std::uint32_t kExitTransition = 1;
// The camera modes that show and hide kind 477's part.
constexpr std::uint8_t kShowingCameraMode = 2;
constexpr std::uint8_t kHidingCameraMode = 6;

void set_part_hidden(const EnemyKind& k, std::uint32_t record, std::uint32_t hidden) {
    k.call().arg(record).arg(0u).arg(hidden).call_at(fn0::velm_object_part_set_hidden);
}

// `scale` eased toward `target` by the double at `rate`, stored to the scale x, z and y at the
// sites given.
void ease_scale(const EnemyKind& k, double target, std::uint32_t rate, const std::uint32_t (&sites)[3]) {
    const double s = k.object.scale_x;
    const float eased = static_cast<float>((target - s) * k.constant(rate) + s);
    k.object.scale_x = k.equation(sites[0], eased);
    k.object.scale_z = k.equation(sites[1], eased);
    k.object.scale_y = k.equation(sites[2], eased);
}

}  // namespace

void velm_s39_follower_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s39_follower_update, kRomAddress, velm_s39_follower_update)) {
        return;
    }
    const std::uint32_t parent = EnemyKind::pool_record(k.work.parent);
    if (parent == 0) {
        k.destroy();
        return;
    }
    const velm_object_record p{k.mem(), parent};
    k.object.x = p.x;
    k.object.y = p.y;
    k.object.z = p.z;
    k.object.rotation_y = p.rotation_y;
    k.object.rotation_x = p.rotation_x;
}

void velm_s39_passive_part_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s39_passive_part_update, kRomAddress, velm_s39_passive_part_update)) {
        return;
    }
    if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_destroy_with_drop);
    }
}

void velm_s39_grower_grow(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::uint32_t parent = EnemyKind::pool_record(k.work.parent);
    if (parent == 0) {
        return;
    }
    const velm_object_record p{k.mem(), parent};
    k.object.x = p.x;
    k.object.y = p.y;
    k.object.z = p.z;
    if (k.first_run()) {
        k.work.counter[1] = 0;
        k.work.counter[0] = 0;
        k.object.scale_x = kGrowStart;
        k.object.scale_y = kGrowStart;
        k.object.scale_z = kGrowStart;
        k.play_sound(kGrowSound);
    }
    if (static_cast<double>(k.object.scale_x) < k.constant(kGrowLimit)) {
        ease_scale(k, k.constant(kGrowTarget), kGrowRate,
                   {site::kGrowScaleXSite, site::kGrowScaleZSite, site::kGrowScaleYSite});
    } else {
        k.object.scale_z = kGrownScale;
        k.object.scale_y = kGrownScale;
        k.object.scale_x = kGrownScale;
    }
}

void velm_s39_grower_shrink(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto& uniform = k.work.target_scale;
    if (k.first_run()) {
        uniform = kShrinkStart;
    }
    const float v = uniform;
    if (static_cast<double>(v) > k.constant(kShrinkLimit)) {
        const float shrunk = static_cast<float>(static_cast<double>(v) - k.constant(kGrowerShrinkStep));
        uniform = k.equation(site::kShrinkUniformSite, shrunk);
        k.set_scale(shrunk);
        ease_scale(k, k.constant(kShrinkScaleTarget), kShrinkLimit,
                   {site::kShrinkScaleXSite, site::kShrinkScaleZSite, site::kShrinkScaleYSite});
        return;
    }
    k.destroy();
}

void velm_s39_grower_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s39_grower_update, kRomAddress, velm_s39_grower_update)) {
        return;
    }
    if (k.object.state == kGrowing) {
        k.call().call(velm_s39_grower_grow);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_s39_grower_shrink);
    }
}

void velm_s39_area_exit_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s39_area_exit_update, kRomAddress, velm_s39_area_exit_update)) {
        return;
    }
    const auto& uniform = k.work.target_scale;
    if (k.first_run()) {
        uniform = kExitScale;
        k.start_animation(k.object.address(), 0);
        k.start_sprite_anim(kPartSlotSprites, kExitScript);
        k.work.counter[0] = 0;
    }
    if (k.animation_time() < kExitShowEnds) {
        return;
    }
    const float v = static_cast<float>(static_cast<double>(uniform.get()) - k.constant(kExitShrinkStep));
    uniform = k.equation(site::kExitShrinkSite, v);
    k.set_scale(v);
    if (static_cast<double>(v) < k.constant(kExitEndLimit)) {
        k.destroy();
        if (k.call().call_at(fn3::velm_party_count_alive).v0() != 0) {
            k.call().arg(kExitArea).arg(kExitTransition).call_at(fn3::velm_world_request_area_number);
        }
    }
}

void velm_s39_hidden_group_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kHiddenGroupList, false);
    if (created == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(created).arg(0u).arg(1u).call_at(fn0::velm_object_part_set_hidden);
    GuestCall{rdram, ctx}
        .arg(created)
        .arg(kPartSlotSprites)
        .arg(kHiddenGroupScript)
        .call_at(fn0::velm_object_part_start_sprite_anim);
}

void velm_s39_camera_mode_part_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s39_camera_mode_part_update, kRomAddress, velm_s39_camera_mode_part_update)) {
        return;
    }
    const std::uint8_t mode = game::section00::velm_game_state{k.mem()}.camera_mode;
    if (k.work.first_call == 0 && mode == kShowingCameraMode) {
        set_part_hidden(k, k.object.address(), 0);
        k.work.first_call = 1;
    } else if (k.work.first_call == 1 && mode == kHidingCameraMode) {
        set_part_hidden(k, k.object.address(), 1);
        k.work.first_call = 0;
    }
}
