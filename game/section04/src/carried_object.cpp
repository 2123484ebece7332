// Kind 268, what kind 267 carries: it rides at its holder until released, then flies at the
// player and ends on its first contact, obstacle or floor.
#include "game/section03/object_orientation.h"
#include "game/section04/addresses.h"
#include "game/section04/hoppers.h"
#include "thrower_steps.h"

using namespace game::section04;
using namespace game::stage_overlays;

namespace carried_object {

constexpr FramePoint kHeldAt{0.0f, 96.0f, 205.0f};
constexpr float kFlightSpeed = 25.0f;
constexpr std::uint32_t kProbeMode = 3;
constexpr float kProbeAhead = 50.0f;
constexpr float kFloorBelow = 50.0f;

struct Fields {
    explicit Fields(const EnemyKind& k) : launched(k.work.counter[1]), ended(k.work.counter[2]) {}
    GuestField<std::int16_t> launched;
    GuestField<std::int16_t> ended;
};

void ride(const EnemyKind& k) {
    const velm_object_record holder{k.mem(), game::section03::object_record_address(k.work.parent)};
    const FramePoint at = k.point_in_frame(holder.rotation_y, {holder.x, holder.y, holder.z}, kHeldAt);
    k.object.x = at.x;
    k.object.y = at.y;
    k.object.z = at.z;
    k.work.heading = holder.rotation_y;
    k.object.rotation_y = holder.rotation_y;
}

void launch(const EnemyKind& k, const Fields& f) {
    k.start_animation(k.object.address(), 1);
    k.work.speed = kFlightSpeed;
    f.launched = 1;
    k.work.pitch = limited_throw_pitch(k.folded_pitch_to_player());
    k.work.hit_flash = 1;
    k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(game::section03::fn::velm_object_work_set_byte_2c);
}

void fly(const EnemyKind& k, const Fields& f) {
    if (f.launched == 1 && k.has_contact()) {
        f.ended = 1;
    }
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
    if (f.launched == 1) {
        if (k.move_blocked(kProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f})) {
            f.ended = 1;
        }
        if (k.floor_within(kFloorBelow)) {
            f.ended = 1;
        }
    }
    if (f.ended == 1) {
        k.enter(kStateDefeated);
    }
}

}  // namespace carried_object

void velm_s4_kind268_carried(std::uint8_t* rdram, guest_context* ctx) {
    using namespace carried_object;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        f.ended = 0;
        f.launched = 0;
        k.work.hit_flash = 0;
        k.start_animation(k.object.address(), 0);
    }
    // A replay of the routine runs the hold or the launch whatever the flag says, and no flight.
    if (velm_native_enemy_original_replay_active() || f.launched == 0) {
        if (k.work.parent != -1) {
            ride(k);
        } else {
            launch(k, f);
        }
    }
    if (!velm_native_enemy_original_replay_active()) {
        fly(k, f);
    }
}

void velm_s4_kind268_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s4_kind268_behaviour, kRomAddress, velm_s4_kind268_behaviour)) {
        return;
    }
    if (k.object.state == kCarriedFirst) {
        k.call().call(velm_s4_kind268_carried);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_clear_and_destroy);
    }
}
