// A failure inside the preview ends the preview, not the program: the session's frame logs it,
// settles what the preview wrote and leaves the scene to the game's own road.
#include "native/preview/preview_boundary.h"

#include "preview_fixture.h"

#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/world_module.h"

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

}  // namespace
}  // namespace preview_test
