// Kind 280, the shooting stand.
#include "game/section31/shooting_stand.h"

#include "game/section31/addresses.h"
#include "game/stage_overlays/enemy_frame.h"

using namespace game::section31;
using namespace game::stage_overlays;

namespace shooting_stand {

constexpr float kReach = 600.0f;
constexpr std::int16_t kMostShots = 4;
constexpr std::int16_t kWaitFrames = 90;
constexpr float kMuzzleHeight = 15.0f;
constexpr float kEffectFrame = 15.0f;
enum Animation : std::uint32_t { kIdle = 0, kFiring = 1, kDefeat = 2 };

}  // namespace shooting_stand

void velm_s31_k280_fire(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shooting_stand;
    const EnemyKind k{rdram, ctx};
    const auto wait = k.work.counter[0];
    const auto shots = k.work.counter[1];
    const auto firing = k.work.counter[2];
    if (k.first_run()) {
        k.stop();
        wait = kWaitFrames;
        firing = 0;
        shots = 0;
        k.start_animation(k.object.address(), kIdle);
    }
    if (k.player_within_flat(kReach) && shots < kMostShots) {
        if (wait < kWaitFrames) {
            wait = static_cast<std::int16_t>(wait + 1);
        } else if (k.animation_ended()) {
            if (firing == 0) {
                k.start_held_animation(kFiring);
                k.create_group(kKind280ShotList, {k.object.x, k.object.y + kMuzzleHeight, k.object.z},
                               k.object.rotation_y);
                firing = 1;
            } else if (firing == 1) {
                k.start_animation(k.object.address(), kIdle);
                firing = 0;
                wait = 0;
                shots = static_cast<std::int16_t>(shots + 1);
            }
        }
    }
    k.object.y = k.ground_height();
}

void velm_s31_k280_death(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shooting_stand;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), kDefeat);
    }
    if (k.frame_reached(kEffectFrame, frame_site(kSectionNumber, kKind280DefeatFrameTest))) {
        k.play_script_once(2, kKind280DefeatScript);
    }
    if (k.animation_ended()) {
        k.stop();
        k.destroy();
    }
}

void velm_s31_k280_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s31_k280_update, kRomAddress, velm_s31_k280_update)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s31_k280_fire);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_s31_k280_death);
    }
}
