// A failure inside the preview ends the preview, not the program: the session's frame logs it,
// settles what the preview wrote and leaves the scene to the game's own road.
#include "native/preview/preview_boundary.h"

#include "preview_fixture.h"

#include "native/simulation_scope.h"

#include "osemu/threads.h"
#include "runtime/native_hooks.h"

#include <bit>

namespace preview_test {
namespace {

class PreviewBoundary : public PreviewFixture {
protected:
    PreviewBoundary() { install_gameplay_preview_hooks(); }
    ~PreviewBoundary() override { uninstall_gameplay_preview_hooks(); }

    bool gate() const { return ::native_gameplay_preview_accepts_frame(ram.rdram()); }
};

TEST_F(PreviewBoundary, AFailureInASliceDropsThePreviewForTheScene) {
    ram.mem().set_u8(kPadConnected, 1);
    ram.mem().set_u16(kPadRecords, 0x0020);
    ASSERT_TRUE(gate());
    ::native_gameplay_preview_begin(ram.rdram(), kStart, 3);
    ram.mem().set_u16(kHeldButtons, 0x1234);
    int slices = 0;
    driver.objects = [&](std::uint8_t*, guest_context*) {
        ++slices;
        throw std::invalid_argument("Unreviewed pickup state");
    };
    EXPECT_NO_THROW(::native_gameplay_preview_update(ram.rdram(), &ctx, kStart + 30'000'000));
    EXPECT_EQ(slices, 1);
    EXPECT_EQ(log_lines(),
              std::vector<std::string>{"Gameplay preview stopped for this scene: Unreviewed pickup state"});
    EXPECT_EQ(native_gameplay_preview_last_time(), std::nullopt);
    EXPECT_EQ(ram.mem().u16(kHeldButtons), 0x1234);
    EXPECT_EQ(velm::native_time::native_time_current_slice(), nullptr);

    EXPECT_FALSE(gate());
    // Another load of the world section is another scene.
    ++scene_generation();
    EXPECT_TRUE(gate());
}

// The runtime ends the game's thread at a quit or a reset by unwinding it from its next OS call,
// which can lie inside a slice: the ending passes the boundary, the preview is not dropped and no
// failure is logged.
TEST_F(PreviewBoundary, TheEndOfTheGamesThreadPassesThroughAsNoFailure) {
    ram.mem().set_u8(kPadConnected, 1);
    ram.mem().set_u16(kPadRecords, 0x0020);
    ASSERT_TRUE(gate());
    ::native_gameplay_preview_begin(ram.rdram(), kStart, 3);
    driver.objects = [&](std::uint8_t*, guest_context*) { throw osemu::thread_terminated{}; };
    EXPECT_THROW(::native_gameplay_preview_update(ram.rdram(), &ctx, kStart + 30'000'000), osemu::thread_terminated);
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
    EXPECT_EQ(native_gameplay_preview_last_time(), std::nullopt);
    EXPECT_EQ(velm::native_time::native_time_current_slice(), nullptr);
    EXPECT_TRUE(gate());
}

TEST_F(PreviewBoundary, TheSlotsReachThePreview) {
    ::native_gameplay_preview_begin(ram.rdram(), kStart, 2);
    std::int64_t time = 0;
    EXPECT_FALSE(::native_gameplay_preview_command_time(time));
    bool in_player_update = false;
    driver.player = [&](std::uint8_t*, guest_context*) {
        EXPECT_TRUE(::native_gameplay_preview_command_time(time));
        in_player_update = ::velm_native_preview_in_player_update();
    };
    ::native_gameplay_preview_update(ram.rdram(), &ctx, kStart + 10'000'000);
    EXPECT_EQ(time, kStart);
    EXPECT_TRUE(in_player_update);
    EXPECT_FALSE(::velm_native_preview_in_player_update());
    ::native_gameplay_preview_flush_shadows(nullptr);
    EXPECT_EQ(native_gameplay_preview_last_time(), std::nullopt);
}

TEST_F(PreviewBoundary, TheReachingGrabsSlotsReachThePreview) {
    EXPECT_FALSE(::velm_native_kind105_skip_body());
    {
        const velm::native_time::ContinuousSimulationScope scope{{1'000'000'000, kThreeFieldTick, 0, 0}};
        EXPECT_TRUE(::velm_native_reach_deferred());
        preview_state().kind105_routine_pass = true;
        EXPECT_FALSE(::velm_native_reach_deferred());
        EXPECT_TRUE(::velm_native_in_native_flight_update());
        preview_state().kind105_routine_pass = false;
    }
    // Frames 3 and 6 of the reach switch's jump table name the cases of 31 and 80.
    ram.mem().set_u32(0x80210898 + 4 * 3, 0x801D06C0);
    ram.mem().set_u32(0x80210898 + 4 * 6, 0x801D06B0);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(::velm_native_reach_value(ram.rdram(), 4.5f)), 0x425E0000u);  // 55.5
    EXPECT_FALSE(::velm_native_grab_target_valid(ram.rdram(), kWorkBase));
}

}  // namespace
}  // namespace preview_test
