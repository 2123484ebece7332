// Section 6's enemy pair, kinds 357 and 358: standing on the ground under their next position,
// and kind 357's remains when it is shot down.
#include "game/section06/enemy_pair.h"

#include "game/section06/addresses.h"
#include "game/stage_overlays/shared_stage_objects.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section06;
using game::stage_overlays::kStateDefeated;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::StageObject;

namespace {

constexpr std::int16_t kFlagVariant = 1;
constexpr std::uint32_t kPairVariant = 8;  // work +0x44

// The remains of the pair at `at` facing `yaw`, their sprite started when they were created.
void leave_remains(const StageObject& k, game::stage_overlays::FramePoint at, float yaw) {
    const std::uint32_t remains = k.create_group(kEnemyRemainsList, at, yaw);
    if (remains != 0) {
        k.start_sprite_anim(remains, kSpriteSlot, kEnemyRemainsScript);
    }
}

}  // namespace

void velm_s6_8023E1E4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const game::section03::velm_spawn_context spawn{k.mem(), game::section03::kSpawnContext};
    const std::int16_t variant = spawn.parameter5;
    const game::stage_overlays::FramePoint at{static_cast<float>(spawn.x), static_cast<float>(spawn.y),
                                              static_cast<float>(spawn.z)};
    const float yaw = static_cast<float>(spawn.parameter[0]);
    if (variant == kFlagVariant && k.flag_set(kEnemyDownFlag)) {
        leave_remains(k, at, yaw);
        return;
    }
    const std::uint32_t created = k.create_group(kEnemyPairList, at, yaw);
    if (created != 0) {
        k.start_sprite_anim(created, kSpriteSlot, kEnemyPairScript);
        const game::section00::velm_object_record r{k.mem(), created};
        game::section03::velm_object_work{k.mem(), r.work}.counter[kPairVariant] = variant;
    }
}

void velm_s6_8023E440(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    leave_remains(k, {k.object.x, k.object.y, k.object.z}, k.object.rotation_y);
    if (k.work.counter[kPairVariant] == kFlagVariant) {
        k.set_flag(kEnemyDownFlag);
    }
    k.destroy();
}

void velm_s6_8023E4C0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s6_8023E4C0, kRomAddress, velm_s6_8023E4C0)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s6_8023E3AC);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_s6_8023E440);
    }
}

void velm_s6_8023E13C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s6_8023E13C, kRomAddress, velm_s6_8023E13C)) {
        return;
    }
    if (k.first_run()) {
        k.stop();
    }
    k.set_scale(1.0f);
    k.object.y = k.ground_height();
}
