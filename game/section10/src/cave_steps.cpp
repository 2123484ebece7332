// The cave kinds' shared steps.
#include "cave_steps.h"

#include "game/section10/cave_shots.h"

#include <bit>

namespace game::section10 {

namespace cave_steps_file {
constexpr game::stage_overlays::FramePoint kMuzzle{0.0f, 80.0f, 80.0f};
constexpr float kShrunkSize = std::bit_cast<float>(0x3DCCCCCDu);
constexpr float kGrownSize = 5.0f;
constexpr std::uint32_t kWakeSound = 244;
constexpr float kSpinStep = 39.0f;
constexpr std::int16_t kSpinTicks = 25;
constexpr float kMostTurn = 10.0f;
}  // namespace cave_steps_file

void wake(const game::stage_overlays::EnemyKind& k) {
    using namespace cave_steps_file;
    k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(game::section03::fn::velm_object_work_set_byte_2c);
    k.enter(2);
    k.work.hit_flash = 1;
    if (k.object.scale_x < 1.0f) {
        k.work.shadow_size = kShrunkSize;
        k.play_sound(kWakeSound);
    } else {
        k.work.shadow_size = kGrownSize;
    }
}

std::uint32_t fire_from(const game::stage_overlays::EnemyKind& k,
                        const game::stage_overlays::EnemyKind::AxisTurn* turns, std::uint32_t count) {
    using namespace cave_steps_file;
    const game::stage_overlays::FramePoint at =
        k.point_through(turns, count, {k.object.x, k.object.y, k.object.z}, kMuzzle);
    const std::uint32_t shot = k.create_group(kShotList, at, k.object.rotation_y);
    if (shot != 0) {
        // The axes turn before the shot joins the group, the other way round from fire_shot.
        k.turn_axes(shot);
        k.call().arg(k.object.address()).arg(shot).call_at(game::section03::fn::velm_object_group_join);
    }
    return shot;
}

void spin_out(const game::stage_overlays::EnemyKind& k, const GuestField<float>& angle, std::uint32_t site) {
    using namespace cave_steps_file;
    const auto ticks = k.work.counter[0];
    if (k.first_run()) {
        k.stop();
        k.start_animation(k.object.address(), 3);
        ticks = 0;
    }
    angle = k.equation(site, k.wrap(angle, kSpinStep));
    ticks = static_cast<std::int16_t>(ticks + 1);
    if (ticks == kSpinTicks) {
        k.destroy();
    }
}

bool turn_body_limited(const game::stage_overlays::EnemyKind& k, const GuestField<float>& memory,
                       const LimitedTurnSites& sites) {
    using namespace cave_steps_file;
    const float target = k.wrap(k.angle_to_player(), -k.object.rotation_y);
    k.object.rotation_z = target;
    float d = target - memory;
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    memory = k.equation(sites.first, d);
    d = memory;
    bool aligned = false;
    if (d > kMostTurn) {
        k.object.rotation_z = target - d + kMostTurn;
    } else if (d < -kMostTurn) {
        k.object.rotation_z = target - d - kMostTurn;
    } else {
        aligned = true;
    }
    k.object.rotation_z = k.equation(sites.angle, k.wrap(k.object.rotation_z, 0.0f));
    memory = k.equation(sites.memory, k.object.rotation_z);
    return aligned;
}

}  // namespace game::section10
