// Kind 361, the hanging child, and kind 311, the rising puff.
#include "game/section07/hanging_child.h"

#include "game/section07/addresses.h"
#include "game/section07/hook_sites.h"
#include "level_steps.h"

using namespace game::section07;
using namespace game::stage_overlays;

namespace hanging_child {

constexpr float kReleasedScale = 0.5f;
constexpr float kPuffRise = 5.0f;
constexpr float kUp = 270.0f;
constexpr std::uint32_t kPuffSound = 255;

}  // namespace hanging_child

void velm_s7_kind361_follow_parent(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    // A replay leaves the first tick's mark and animation alone.
    if (!velm_native_enemy_original_replay_active() && k.first_run()) {
        k.start_animation(k.object.address(), 0);
    }
    if (k.work.parent == -1) {
        k.enter(kStateDefeated);
        return;
    }
    const velm_object_record parent{k.mem(), game::section03::object_record_address(k.work.parent)};
    k.object.x = parent.x.get();
    k.object.y = parent.y.get();
    k.object.z = parent.z.get();
    k.object.rotation_y = parent.rotation_y.get();
}

void velm_s7_kind361_shrink(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto scale = k.work.value_float[4];
    if (k.first_run()) {
        scale = hanging_child::kReleasedScale;
    }
    k.set_scale(scale);
    scale = k.equation(site::kChildShrinkSite, static_cast<float>(scale - k.constant(kKind361Shrink)));
    if (k.constant(kKind361LastScale) >= scale) {
        k.destroy();
    }
}

void velm_s7_kind361_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s7_kind361_behaviour, kRomAddress, velm_s7_kind361_behaviour)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s7_kind361_follow_parent);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_s7_kind361_shrink);
    }
}

void velm_s7_kind311_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hanging_child;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s7_kind311_behaviour, kRomAddress, velm_s7_kind311_behaviour)) {
        return;
    }
    const auto scale = k.work.value_float[4];
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = kPuffRise;
        k.work.pitch = kUp;
        scale = 1.0f;
        k.start_animation(k.object.address(), 0);
        k.call().arg(k.object.address()).arg(0u).call_at(game::section00::fn::velm_object_part_copy_model_data);
        show_script(k, 2, kKind311Slot2Script);
        show_script(k, 3, kKind311Slot3Script);
        play_in_slot(k, 0, kPuffSound);
    }
    set_velocities(k);
    if (static_cast<double>(scale.get()) > k.constant(kKind311Shrink)) {
        k.set_scale(scale);
        scale = k.equation(site::kPuffShrinkSite, static_cast<float>(scale - k.constant(kKind311Shrink)));
    } else {
        k.destroy();
    }
}
