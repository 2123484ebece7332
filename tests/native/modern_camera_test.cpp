// When the modern camera may drive the world camera: ordinary play in the world module with the
// setting on, and each thing that hands the camera back to the game.
#include "native/modern_camera.h"
#include "native/camera_input.h"
#include "native/ordinary_camera.h"
#include "native_session_fixture.h"

#include "game/section03/camera_services.h"
#include "runtime/boot_resets.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace modern_camera_test {

using namespace native_session_test;
using velm::native_camera::native_camera_modern_active;
using velm::native_camera::native_camera_modern_eligible;
using velm::native_camera::native_camera_now_ms;
using velm::native_camera::native_camera_special_view;
using velm::native_camera::native_camera_take_input;

constexpr NativeCameraSettings kOn{1, 0, 0, 0, 120.0f, 0.15f};
constexpr NativeCameraSettings kOff{0, 0, 0, 0, 120.0f, 0.15f};
constexpr std::uint32_t kPlayer = 0x804B1D9C;

class ModernCameraScene : public NativeSessionFixture {
protected:
    void SetUp() override {
        NativeSessionFixture::SetUp();
        velm::native_camera::native_camera_reset();
        velm::native_camera::native_camera_apply_settings(kOn);
        load_world();
        const GuestMemory m = mem();
        // A case before may have set any of these.
        ram_.clear(0x801A44F0, 20 * 8);
        for (const std::uint32_t word :
             {0x80218AD8u, 0x8021D484u, 0x8021D494u, 0x802170ECu, 0x802170F0u, 0x801A9C88u}) {
            m.set_u32(word, 0);
        }
        for (const std::uint32_t byte : {0x80217118u, 0x8021710Du, 0x801B36ECu}) {
            m.set_u8(byte, 0);
        }
        m.set_u32(0x801AA648, 1);
        run_slot(0, 0, 0x801BB730);
        run_slot(1, 1, 0x801BB848);
        m.set_u8(0x801B361A, 4);
        m.set_u32(0x801A9500, 1);
        m.set_u32(0x8021D49C, kPlayer);
        m.set_u32(0x8021D6C0, 0x8021D4D0);
        m.set_u32(kPlayer + 0x94, 1);
    }
    void TearDown() override {
        velm::native_camera::native_camera_set_clock(nullptr);
        velm::native_camera::native_camera_apply_settings(kOff);
        velm::native_camera::native_camera_reset();
        NativeSessionFixture::TearDown();
    }
    void run_slot(std::uint32_t slot, std::uint32_t group, std::uint32_t entry) const {
        mem().set_u32(0x801A44F0 + 20 * slot, 2);
        mem().set_u32(0x801A44FC + 20 * slot, group);
        mem().set_u32(0x801A4500 + 20 * slot, entry);
    }
};

TEST_F(ModernCameraScene, OrdinaryPlayIsEligibleAndEachDepartureHandsTheCameraBack) {
    EXPECT_TRUE(native_camera_modern_eligible(rdram()));
    EXPECT_FALSE(native_camera_modern_eligible(nullptr));
    struct Case {
        const char* name;
        std::function<void(const GuestMemory&)> change;
        bool eligible;
    };
    const Case cases[] = {
        {"mode 3", [](const GuestMemory& m) { m.set_u8(0x801B361A, 3); }, true},
        {"mode 5", [](const GuestMemory& m) { m.set_u8(0x801B361A, 5); }, true},
        {"mode 2", [](const GuestMemory& m) { m.set_u8(0x801B361A, 2); }, false},
        {"mode 6", [](const GuestMemory& m) { m.set_u8(0x801B361A, 6); }, false},
        {"slot 4 ended", [](const GuestMemory& m) { m.set_u32(0x801A44F0 + 80, 5); }, true},
        {"slot 4 running", [](const GuestMemory& m) { m.set_u32(0x801A44F0 + 80, 2); }, false},
        {"another update", [](const GuestMemory& m) { m.set_u32(0x801A4500, 0x801BB734); }, false},
        {"draw in the update group", [](const GuestMemory& m) { m.set_u32(0x801A44FC + 20, 0); }, false},
        {"cutscene", [](const GuestMemory& m) { m.set_u32(0x80218AD8, 1); }, false},
        {"world mode", [](const GuestMemory& m) { m.set_u32(0x8021D484, 1); }, false},
        {"word 0x8021D494", [](const GuestMemory& m) { m.set_u32(0x8021D494, 1); }, false},
        {"area change", [](const GuestMemory& m) { m.set_u32(0x802170EC, 1); }, false},
        {"blank frames", [](const GuestMemory& m) { m.set_u32(0x802170F0, 2); }, false},
        {"framebuffer background", [](const GuestMemory& m) { m.set_u32(0x801A9C88, 1); }, false},
        {"room change", [](const GuestMemory& m) { m.set_u8(0x80217118, 1); }, false},
        {"special view", [](const GuestMemory& m) { m.set_u8(0x8021710D, 1); }, false},
        {"byte 0x801B36EC", [](const GuestMemory& m) { m.set_u8(0x801B36EC, 1); }, false},
        {"update pass off", [](const GuestMemory& m) { m.set_u32(0x801AA648, 0); }, false},
        {"word 0x801A9500", [](const GuestMemory& m) { m.set_u32(0x801A9500, 0); }, false},
        {"player between records", [](const GuestMemory& m) { m.set_u32(0x8021D49C, kPlayer + 4); }, false},
        {"player past the records", [](const GuestMemory& m) { m.set_u32(0x8021D49C, 0x804B1CD0 + 204 * 1536); },
         false},
        {"player parameters past guest RAM", [](const GuestMemory& m) { m.set_u32(0x8021D6C0, 0x807FFFB0); }, false},
        {"player parameters at the end", [](const GuestMemory& m) { m.set_u32(0x8021D6C0, 0x807FFFA8); }, true},
        {"player state 0", [](const GuestMemory& m) { m.set_u32(kPlayer + 0x94, 0); }, false},
        {"player state 66", [](const GuestMemory& m) { m.set_u32(kPlayer + 0x94, 66); }, false},
        {"player state 67", [](const GuestMemory& m) { m.set_u32(kPlayer + 0x94, 67); }, false},
    };
    for (const Case& c : cases) {
        SetUp();
        c.change(mem());
        EXPECT_EQ(native_camera_modern_eligible(rdram()), c.eligible) << c.name;
    }
    SetUp();
    load_menu();
    EXPECT_FALSE(native_camera_modern_eligible(rdram())) << "world module unloaded";
}

TEST_F(ModernCameraScene, TheDispatcherLeavesTheButtonsToTheModernCameraOnlyWhileItDrives) {
    native_camera_take_input(native_camera_now_ms());
    EXPECT_TRUE(native_camera_modern_active(rdram()));
    EXPECT_TRUE(velm::native_camera::native_camera_input_recent());

    mem().set_u8(0x8021710D, 1);
    EXPECT_FALSE(native_camera_modern_active(rdram()));
    EXPECT_TRUE(native_camera_special_view());
    // Letting go closes the input window.
    EXPECT_FALSE(velm::native_camera::native_camera_input_recent());

    mem().set_u8(0x8021710D, 0);
    velm::native_camera::native_camera_apply_settings(kOff);
    EXPECT_FALSE(native_camera_modern_active(rdram()));
    EXPECT_FALSE(native_camera_special_view());
}

TEST_F(ModernCameraScene, ABootLetsGoOfTheCameraAndDropsItsInput) {
    velm::native_camera::install_modern_camera_hooks();
    native_camera_take_input(native_camera_now_ms());
    velm::native_camera::native_camera_accumulate_input(0.5f, 0.0f, 6.0f, 0.0f, 0.0f, 0.0f, true);
    runtime::run_boot_resets(rdram(), &ctx_);
    EXPECT_FALSE(velm::native_camera::native_camera_input_recent());
    const auto taken = native_camera_take_input(native_camera_now_ms());
    EXPECT_EQ(taken.recentre, 0u);
    EXPECT_EQ(taken.mouse_yaw, 0.0f);
}

// Camera 0 with its target 50 above the view point's (100, 0, 200), where the player's focus stands
// already, so the follow does not move it and every word written is known.
class ModernCameraDrive : public ModernCameraScene {
protected:
    void SetUp() override {
        ModernCameraScene::SetUp();
        const GuestMemory m = mem();
        m.set_f32(0x800DAE54, 100.0f);
        m.set_f32(0x800FE878, 0.0f);
        m.set_f32(0x800DD3F0, 200.0f);
        set_vec(kCamera, {0.0f, 50.0f, 0.0f});
        m.set_f32(kCamera + 0x18, 20.0f);   // pitch
        m.set_f32(kCamera + 0x1C, 30.0f);   // yaw
        m.set_u32(kCamera + 0x20, 0x1234);  // roll, which the modern camera clears
        m.set_f32(kCamera + 0x30, 300.0f);  // distance
        set_vec(kPlayer + 0x9C, {100.0f, 10.0f, 200.0f});
        m.set_u32(0x801A39DC, 3);
        m.set_u32(0x800DAE64, 0);  // no collision mesh
        calls_.clear();
        // The game's own camera shake, of 3 with three ticks to go: it lifts the target on odd
        // ticks and lowers it on even ones, one tick a step of the camera outside a slice.
        test_support::add_guest_function(game::section03::fn::velm_camera_shake_update, velm_camera_shake_update);
        m.set_s16(game::section03::camera::kShakeActive, 1);
        m.set_s16(game::section03::camera::kShakeFrames, 3);
        m.set_s16(game::section03::camera::kShakeKind, 1);  // no decay
        m.set_f32(game::section03::camera::kShakeMagnitude, 3.0f);
        // The orbit places the eye 5 behind the target.
        test_support::add_guest_function(0x8002F064, [this](std::uint8_t* r, guest_context*) {
            calls_.push_back("orbit");
            const GuestMemory g{r};
            for (std::uint32_t i = 0; i < 3; ++i) {
                g.set_f32(kCamera + 0x0C + 4 * i, g.f32(kCamera + 4 * i) + (i == 2 ? 5.0f : 0.0f));
            }
            g.set_f32(kCamera + 0x28, 1.0f);  // up
        });
    }
    void set_vec(std::uint32_t address, const std::array<float, 3>& v) const {
        for (std::uint32_t i = 0; i < 3; ++i) {
            mem().set_f32(address + 4 * i, v[i]);
        }
    }
    std::array<float, 3> vec(std::uint32_t address) const {
        return {mem().f32(address), mem().f32(address + 4), mem().f32(address + 8)};
    }
    static constexpr std::uint32_t kCamera = 0x801A99F8;
    std::vector<std::string> calls_;
};

TEST_F(ModernCameraDrive, OnTheModernModesItDrivesCameraZeroInTheGamesFormAndElsewhereLetsGo) {
    velm::native_camera::install_ordinary_camera_hooks();
    int game_routine_runs = 0;
    const guest_func routine =
        test_support::make_guest_function([&](std::uint8_t*, guest_context*) { ++game_routine_runs; });
    guest_context ctx = ctx_;
    ctx.r[4] = static_cast<std::int32_t>(kCamera);
    // The shake's three ticks: up, down, up; the orbit places the eye from the shaken target.
    const std::pair<std::uint32_t, float> steps[] = {{0x801D8FF0u, 53.0f}, {0x801D7294u, 47.0f}, {0x801D5864u, 53.0f}};
    for (const auto& [mode, target_y] : steps) {
        SCOPED_TRACE(mode);
        calls_.clear();
        velm_native_camera_dispatch(rdram(), &ctx, mode, routine);
        EXPECT_EQ(game_routine_runs, 0);
        EXPECT_EQ(calls_, (std::vector<std::string>{"orbit"}));
        EXPECT_EQ(vec(kCamera), (std::array<float, 3>{0.0f, target_y, 0.0f}));
        EXPECT_EQ(vec(kCamera + 0x0C), (std::array<float, 3>{0.0f, target_y, 5.0f}));
        EXPECT_EQ(mem().f32(kCamera + 0x1C), 30.0f);
        EXPECT_EQ(mem().f32(kCamera + 0x18), 20.0f);
        EXPECT_EQ(mem().u32(kCamera + 0x20), 0u);
        EXPECT_EQ(mem().f32(kCamera + 0x30), 300.0f);
        EXPECT_TRUE(velm::native_camera::native_camera_modern_is_active());
    }
    const auto& pose = velm::native_camera::native_modern_camera().last_pose;
    EXPECT_EQ(pose.target, (velm::native_camera::NativeVec3{100.0f, 53.0f, 200.0f}));
    EXPECT_EQ(pose.eye, (velm::native_camera::NativeVec3{100.0f, 53.0f, 205.0f}));
    EXPECT_EQ(mem().s16(game::section03::camera::kShakeFrames), 0);

    velm_native_camera_dispatch(rdram(), &ctx, 0x801D6EAC, routine);  // mode 2's function
    EXPECT_EQ(game_routine_runs, 1);
    EXPECT_FALSE(velm::native_camera::native_camera_modern_is_active());
}

TEST_F(ModernCameraDrive, TheRoomIsProbedThroughTheGamesHeightQueryWhoseResultsComeBack) {
    mem().set_u32(0x800DAE64, 0x80300000);  // a mesh
    for (std::uint32_t i = 0; i < 15; ++i) {
        mem().set_u32(0x800DACB8 + 4 * i, 0xC0DE0000 + i);
    }
    // A wall just short of 50 units from the focus (so the probe at 50 is blocked whatever the
    // direction's rounding): beyond it the query reports a wall hit.
    std::uint32_t probes = 0;
    test_support::add_guest_function(0x80040104, [&](std::uint8_t* r, guest_context* c) {
        ++probes;
        const GuestMemory g{r};
        const double x = c->f[12].d - 100.0;
        const double y = c->f[14].d - 50.0;
        const double z = g.f64(static_cast<std::uint32_t>(c->r[29]) + 0x10) - 200.0;
        g.set_f32(0x800DACB8, -1000.0f);
        g.set_f32(0x800DACD4, 1000.0f);
        g.set_u32(0x800DACF0, std::sqrt(x * x + y * y + z * z) > 49.9 ? 1u : 0u);
    });
    EXPECT_TRUE(velm::native_camera::native_camera_modern_evaluate(rdram(), &ctx_, 0.05, true, false));
    EXPECT_GT(probes, 5u);
    // Clear at 40, blocked at 50; five halvings leave 49.6875 clear, less the margin of 12.
    EXPECT_EQ(mem().f32(kCamera + 0x30), 37.6875f);
    for (std::uint32_t i = 0; i < 15; ++i) {
        EXPECT_EQ(mem().u32(0x800DACB8 + 4 * i), 0xC0DE0000 + i);
    }
}

// The blend's clock, which the test sets.
std::int64_t g_camera_ms = 0;

// The modern camera's last pose looks along +z from 5 behind its target, up straight up; the
// cutscene's camera looks the same way from 25 behind another target, its up leaning. So the blend's
// yaw and pitch stay 0 and every word it writes is exact: the eased share s = (3 - 2t) t^2 of the
// way from the one to the other, t the share of the 200 ms gone.
TEST_F(ModernCameraDrive, EnteringACutsceneBlendsFromTheLastPoseOverTwoHundredMillisecondsAndPutsTheGamesCameraBack) {
    velm::native_camera::native_camera_set_clock([] { return g_camera_ms; });
    g_camera_ms = 1000;
    set_vec(kCamera + 0x24, {0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(velm::native_camera::native_camera_modern_evaluate(rdram(), &ctx_, 0.05, true, false));
    // The cutscene starts and its camera stands elsewhere.
    mem().set_u32(0x80218AD8, 1);
    set_vec(kCamera, {-40.0f, 20.0f, 10.0f});
    set_vec(kCamera + 0x0C, {-40.0f, 20.0f, 35.0f});
    set_vec(kCamera + 0x24, {0.5f, 1.0f, 0.25f});
    velm::native_camera::native_camera_source_tick(rdram());
    const auto& camera = velm::native_camera::native_modern_camera();
    ASSERT_TRUE(camera.blending);
    EXPECT_EQ(camera.blend_start_ms, 1000);

    struct Case {
        std::int64_t ms;
        std::array<float, 3> target, eye, up;
    };
    const Case cases[] = {
        {1000, {0.0f, 53.0f, 0.0f}, {0.0f, 53.0f, 5.0f}, {0.0f, 1.0f, 0.0f}},  // s = 0: the modern camera's own pose
        // t = 1/4, s = 0.15625: the distance 5 + 20 s = 8.125.
        {1050, {-6.25f, 47.84375f, 1.5625f}, {-6.25f, 47.84375f, 9.6875f}, {0.078125f, 1.0f, 0.0390625f}},
        // t = 1/2, s = 1/2: the distance 15.
        {1100, {-20.0f, 36.5f, 5.0f}, {-20.0f, 36.5f, 20.0f}, {0.25f, 1.0f, 0.125f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        g_camera_ms = c.ms;
        velm::native_camera::native_camera_blend_begin(rdram(), &ctx_, 0, 0);
        EXPECT_TRUE(camera.blending);
        EXPECT_EQ(vec(kCamera), c.target);
        EXPECT_EQ(vec(kCamera + 0x0C), c.eye);
        EXPECT_EQ(vec(kCamera + 0x24), c.up);
        velm::native_camera::native_camera_blend_end(rdram(), &ctx_);
        EXPECT_EQ(vec(kCamera), (std::array<float, 3>{-40.0f, 20.0f, 10.0f}));
        EXPECT_EQ(vec(kCamera + 0x0C), (std::array<float, 3>{-40.0f, 20.0f, 35.0f}));
        EXPECT_EQ(vec(kCamera + 0x24), (std::array<float, 3>{0.5f, 1.0f, 0.25f}));
    }

    // At 200 ms the blend is over and the game's camera shows as it is.
    g_camera_ms = 1200;
    velm::native_camera::native_camera_blend_begin(rdram(), &ctx_, 0, 0);
    EXPECT_FALSE(camera.blending);
    EXPECT_EQ(vec(kCamera), (std::array<float, 3>{-40.0f, 20.0f, 10.0f}));
    EXPECT_EQ(vec(kCamera + 0x0C), (std::array<float, 3>{-40.0f, 20.0f, 35.0f}));
}

TEST_F(ModernCameraDrive, WithTheSettingOffTheBlendEndsAndTheGamesCameraShowsAsItIs) {
    ASSERT_TRUE(velm::native_camera::native_camera_modern_evaluate(rdram(), &ctx_, 0.05, true, false));
    mem().set_u32(0x80218AD8, 1);
    set_vec(kCamera, {-40.0f, 20.0f, 10.0f});
    set_vec(kCamera + 0x0C, {-40.0f, 60.0f, 70.0f});
    velm::native_camera::native_camera_source_tick(rdram());
    const auto& camera = velm::native_camera::native_modern_camera();
    ASSERT_TRUE(camera.blending);
    velm::native_camera::native_camera_apply_settings(kOff);
    velm::native_camera::native_camera_blend_begin(rdram(), &ctx_, 0, 0);
    EXPECT_FALSE(camera.blending);
    EXPECT_EQ(vec(kCamera), (std::array<float, 3>{-40.0f, 20.0f, 10.0f}));
    EXPECT_EQ(vec(kCamera + 0x0C), (std::array<float, 3>{-40.0f, 60.0f, 70.0f}));
}

}  // namespace modern_camera_test
