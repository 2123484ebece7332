// The flash effect's increments inside a slice: the share of the tick from its capture.
#include "native/preview/flash_motion.h"

#include "../native/throws_message.h"
#include "preview_fixture.h"

#include "game/section03/object_motion.h"

#include <bit>

namespace preview_test {
namespace {

constexpr std::uint32_t kFlashSlot = 9;

class FlashMotion : public PreviewFixture {
protected:
    FlashMotion() {
        begin();
        object_ = make_running_flash(kFlashSlot);
        work_ = s3::velm_object_record{ram.mem(), object_}.work;
    }

    int site(std::uint32_t key) { return native_preview_flash_motion(ram.rdram(), &ctx, key); }
    float f0() const { return ctx.f[0].fl; }

    std::uint32_t object_ = 0;
    std::uint32_t work_ = 0;
};

TEST_F(FlashMotion, TheAngleTurnsByTheShareOfTheTickAndWrapsOnce) {
    const velm::native_time::ContinuousSimulationScope scope{{1'500'000'000, kThreeFieldTick, 3, 0}};
    EXPECT_EQ(site(0x801ED664), 0);
    EXPECT_EQ(site(0x801ED6B0), 1);
    // 350 + 30 × 0.5 = 365, wrapped once.
    EXPECT_EQ(f0(), 5.0f);
    EXPECT_EQ(site(0x801ED76C), 1);
    EXPECT_EQ(f0(), 4.5f);  // 2 + 5 × 0.5
}

TEST_F(FlashMotion, ACaptureInALaterSliceOfTheTickKeepsTheFirstStart) {
    {
        const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 3, 0}};
        site(0x801ED664);
        site(0x801ED884);
    }
    const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 3, 1'000'000'000}};
    site(0x801ED664);
    EXPECT_EQ(flash_motion_tables().records[kFlashSlot].start, 0u);
    site(0x801ED6B0);
    // K = 2/3: 350 + 20 = 370, wrapped.
    EXPECT_EQ(f0(), 10.0f);
}

TEST_F(FlashMotion, AFallingFlashHopsDownFiveUnitsPerTickWhateverTheGravity) {
    const velm::native_time::ContinuousSimulationScope scope{{1'500'000'000, kThreeFieldTick, 3, 0}};
    site(0x801ED664);
    EXPECT_EQ(site(0x801E8E10), 1);
    EXPECT_EQ(f0(), 97.5f);
    EXPECT_EQ(ctx.f[2].fl, 0.0f);
}

TEST_F(FlashMotion, TheSpeedEndsTheTickOnTheGamesFallStep) {
    ram.mem().set_f32(work_ + 0x14, 10.0f);
    test_support::add_guest_function(s3::fn::velm_object_fall_and_land, [](std::uint8_t* rdram, guest_context* c) {
        const GuestMemory m{rdram};
        const std::uint32_t work = m.u32(static_cast<std::uint32_t>(c->r[reg::a0]) + 0x98);
        // A floor close below: the game's step lands the flash with the distance down to it.
        m.set_f32(work + 0x14, -1.25f);
        c->r[reg::v0] = 1;
    });
    const velm::native_time::ContinuousSimulationScope scope{{kThreeFieldTick, kThreeFieldTick, 3, 0}};
    site(0x801ED664);
    EXPECT_EQ(site(0x801ED7F4), 1);
    EXPECT_EQ(ram.mem().f32(work_ + 0x14), -1.25f);
    EXPECT_EQ(ram.mem().f32(object_ + 0xA0), 100.0f);
}

TEST_F(FlashMotion, AFlashRetiredBeforeTheTicksEndIsRefused) {
    const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 3, 0}};
    site(0x801ED664);
    ram.mem().set_s32(object_ + 0x94, 0);
    ram.mem().set_u32(object_ + 0x98, 0);
    ram.mem().set_u32(object_ + 0x74, 0xFFFFFFFF);
    EXPECT_THROW_MESSAGE(site(0x801ED884), std::logic_error, "Unreviewed flash retirement continuation");
}

TEST_F(FlashMotion, SitesAfterAnotherTicksCaptureAreStale) {
    {
        const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 3, 0}};
        site(0x801ED664);
    }
    const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 4, 0}};
    EXPECT_THROW_MESSAGE(site(0x801ED6B0), std::logic_error, "Stale flash motion period");
    EXPECT_EQ(site(0x801E8E10), 0);
    ram.mem().set_u32(s3::object_kind_address(130) + 4, 0x801ED89C);
    EXPECT_THROW_MESSAGE(site(0x801ED664), std::logic_error, "Invalid flash motion identity");
}

}  // namespace
}  // namespace preview_test
