// Section 6's kind 496: standing while event flag 15 is clear, then sinking 200 units away.
#include "game/section06/sinking_object.h"

#include "game/section06/addresses.h"
#include "game/section06/enemy_pair.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section06;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::StageObject;

namespace {

// The phase that ends the wait after the flag was seen.
constexpr std::int16_t kWaitEnd = 10;
constexpr float kSinkSpeed = 30.0f;
constexpr std::uint32_t kSoundSlot = 2;
constexpr std::uint32_t kSinkSound = 237;
constexpr std::int32_t kSinkDepth = 200;

}  // namespace

void velm_s6_8023DEB0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.flag_set(kEnemyDownFlag)) {
        return;
    }
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kKind496List, false);
    if (created != 0) {
        k.start_sprite_anim(created, kSpriteSlot, kKind496StandScript);
    }
}

void velm_s6_8023DF60(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[0] = 0;
    }
    if (k.work.counter[0] == 0) {
        if (k.flag_set(kEnemyDownFlag)) {
            k.start_sprite_anim(kSpriteSlot, kKind496FlagScript);
            k.work.counter[0] = 1;
        }
        return;
    }
    k.work.counter[0] = static_cast<std::int16_t>(k.work.counter[0] + 1);
    if (k.work.counter[0] >= kWaitEnd) {
        k.enter(kKind496Sinking);
    }
}

void velm_s6_8023E018(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.pitch = kDownPitch;
        k.work.vertical_speed = kSinkSpeed;
        k.play_sound_in(kSoundSlot, kSinkSound);
    }
    k.set_vertical_velocity_from_pitch();
    if (k.object.y <= static_cast<float>(k.work.home_y - kSinkDepth)) {
        k.stop_sound_in(kSoundSlot);
        k.destroy();
    }
}

void velm_s6_8023E0D8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s6_8023E0D8, kRomAddress, velm_s6_8023E0D8)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s6_8023DF60);
    } else if (k.object.state == kKind496Sinking) {
        k.call().call(velm_s6_8023E018);
    }
}
