// A falling projectile cut into slices ends every tick on the game's own step: speed and height.
#include "native/preview/projectile_gravity.h"

#include "preview_fixture.h"

#include "native/per_tick_hooks.h"

#include <bit>

namespace preview_test {
namespace {

constexpr std::uint32_t kShot = 4;

class ProjectileGravity : public PreviewFixture {
protected:
    ProjectileGravity() {
        const GuestMemory mem = ram.mem();
        record_ = projectile_record(kShot);
        work_ = kWorkBase + 0x9000;
        mem.set_s32(record_ + 0x94, 1);
        mem.set_u32(record_ + 0x98, work_);
        mem.set_u32(record_ + 0x74, kModelBase + 0x9000);
        mem.set_s16(work_ + 0x20, 84);
        mem.set_u32(0x801FA8B8 + 8 * 84, 0x801CC5D4);
        register_model(kModelBase + 0x9000, 300);
        begin();
    }

    // One tick in slices as the game's fall step and position step would run them: the speed is
    // stored clamped at -50, then the position step takes the displacement published for it.
    // Answers the end speed and the displacements summed as the game's float position adds them.
    std::pair<float, float> fall(float speed, float gravity, const std::vector<std::uint64_t>& cuts) {
        const GuestMemory mem = ram.mem();
        mem.set_f32(work_ + 0x14, speed);
        std::uint64_t offset = 0;
        float moved = 0.0f;
        for (const std::uint64_t duration : cuts) {
            const velm::native_time::ContinuousSimulationScope scope{{duration, kThreeFieldTick, 7, offset}};
            preview_state().projectiles_pass = true;
            ctx.r[reg::a0] = guest_sext32(work_);
            ctx.f[0].fl = mem.f32(work_ + 0x14);
            ctx.f[2].fl = gravity;
            const float next = std::max(native_preview_projectile_gravity(ram.rdram(), &ctx), -50.0f);
            mem.set_f32(work_ + 0x14, next);
            moved += velm::native_time::velm_native_slice_increment(next, static_cast<std::int32_t>(work_ + 0x14));
            preview_state().projectiles_pass = false;
            offset += duration;
        }
        return {mem.f32(work_ + 0x14), moved};
    }

    std::uint32_t record_ = 0;
    std::uint32_t work_ = 0;
};

TEST_F(ProjectileGravity, SlicesOfATickSumToTheGamesStep) {
    struct FallCase {
        const char* name;
        float speed;
        float gravity;
        std::vector<std::uint64_t> cuts;
        float end_speed;  // max(speed - gravity, -50), by hand: also the tick's displacement
    };
    const FallCase cases[] = {
        {"rising", 10.0f, 4.0f, {1'000'000'000, 1'000'000'000, 1'000'000'000}, 6.0f},
        {"turning over", 2.0f, 4.0f, {500'000'000, 2'500'000'000}, -2.0f},
        {"reaching the terminal speed", -48.0f, 4.0f, {1'500'000'000, 1'500'000'000}, -50.0f},
        {"beyond the terminal speed", -55.0f, 4.0f, {700'000'000, 2'300'000'000}, -50.0f},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [speed, moved] = fall(c.speed, c.gravity, c.cuts);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(speed), std::bit_cast<std::uint32_t>(c.end_speed));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(moved), std::bit_cast<std::uint32_t>(c.end_speed));
    }
}

TEST_F(ProjectileGravity, OutsideASliceTheGameSubtractsGravity) {
    ctx.r[reg::a0] = guest_sext32(work_);
    ctx.f[0].fl = 3.0f;
    ctx.f[2].fl = 4.5f;
    EXPECT_EQ(native_preview_projectile_gravity(ram.rdram(), &ctx), -1.5f);
}

}  // namespace
}  // namespace preview_test
