// The camera's set-up dispatcher, its mode table and the per-frame control.
#include "game/section03/camera_control.h"
#include "camera_fixture.h"
#include "game/section00/controller_tables.h"
#include "game/section00/progress_record.h"
#include "game/section03/addresses.h"
#include "game/section03/camera_arena.h"
#include "game/section03/camera_follow.h"
#include "game/section03/camera_views.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/stage_setup.h"
#include "osemu/os_records.h"
#include "runtime/guest_function_lookup.h"
#include "runtime/native_hooks/camera.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace camera_control_test {

using namespace section03_test;
using namespace game::section03;
using namespace game::section03::camera;
using game::section00::velm_game_state;
namespace globals = game::section03::velm_world_globals;

constexpr std::uint32_t kWorkAreaFirst = 0x802181EC;
constexpr std::uint32_t kWorkAreaEnd = 0x80218328;
constexpr std::uint32_t kSentinel = 0x5A5A5A5A;
constexpr std::uint32_t kNewPress = game::section00::kCurrentPadNewlyPressed;
constexpr std::uint16_t kR = osemu::kContButtonR;
constexpr std::uint16_t kCUp = osemu::kContButtonCUp;
constexpr std::uint16_t kCDown = osemu::kContButtonCDown;
constexpr std::uint32_t kRoom = 0x80710000;

// What the dispatch was handed on its last call.
struct Dispatched {
    std::uint32_t camera = 0;
    std::uint32_t address = 0;
    guest_func routine = nullptr;
    int calls = 0;
};
Dispatched dispatched;
std::vector<std::uint32_t> marked_screens;

class CameraControlTest : public CameraTest {
protected:
    CameraControlTest() {
        dispatched = {};
        marked_screens.clear();
        velm_native_ui_mark_screen.install([](std::uint8_t*, std::uint32_t bit) { marked_screens.push_back(bit); });
        mem.set_u32(globals::kCurrentRoom, kRoom);
        const velm_room_record room{mem, kRoom};
        room.camera_x = -40;
        room.camera_y = 250;
        room.camera_z = 75;
        room.camera_pitch = 35;
        room.camera_yaw = 300;
        room.camera_distance = 640;
        player().x = 120.0f;
        player().y = 30.0f;
        player().z = -80.0f;
        player().rotation_y = 70.0f;
    }
    ~CameraControlTest() override {
        velm_native_ui_mark_screen.uninstall();
        velm_native_camera_dispatch.uninstall();
        velm_native_preview_hook.uninstall();
        velm_native_modern_camera_active.uninstall();
    }

    void set_mode(std::uint8_t mode) { velm_game_state{mem}.camera_set_up = mode; }
    std::uint8_t mode() const { return velm_game_state{mem}.camera_set_up; }
    void fill_work_area() {
        for (std::uint32_t at = kWorkAreaFirst; at < kWorkAreaEnd; at += 4) {
            mem.set_u32(at, kSentinel);
        }
    }
    // Records the dispatch instead of running the mode routine.
    static void record_dispatch() {
        velm_native_camera_dispatch.install([](std::uint8_t*, guest_context* c, std::uint32_t address, guest_func f) {
            dispatched.camera = static_cast<std::uint32_t>(c->r[reg::a0]);
            dispatched.address = address;
            dispatched.routine = f;
            ++dispatched.calls;
        });
    }
    void frame(std::uint16_t pressed = 0) {
        mem.set_u16(kNewPress, pressed);
        call(velm_s3_801DBD58);
    }
};

// The halfwords of the shake's and the distance approach's words, which every set-up clears.
bool cleared_by_set_up(std::uint32_t halfword) {
    for (const std::uint32_t word : {kShakeMagnitude, kShakeDecay, kApproachTarget}) {
        if ((halfword & ~3u) == word) {
            return true;
        }
    }
    for (const std::uint32_t half : {kShakeActive, kShakeFrames, kShakeKind, kApproachActive, kApproachTicks}) {
        if (halfword == half) {
            return true;
        }
    }
    return false;
}

TEST_F(CameraControlTest, ASetUpWithoutAModesSetUpLeavesTheDefaultsAndTouchesNoModeWord) {
    for (const std::uint8_t m : {0, 1, 16, 255}) {
        SCOPED_TRACE(int{m});
        fill_work_area();
        place_camera(3.0f, 4.0f, 5.0f, 6.0f);
        camera().target_x = 1.0f;
        camera().target_z = 2.0f;
        camera().cleared_with_yaw = 7.0f;
        mem.set_f32(globals::kFieldOfView, 20.0f);
        set_mode(m);
        call(velm_s3_801DB8F8);
        EXPECT_EQ((std::vector<float>{camera().target_x, camera().target_y, camera().target_z, camera().pitch,
                                      camera().yaw, camera().cleared_with_yaw, camera().distance}),
                  (std::vector<float>{0.0f, 100.0f, 0.0f, 18.0f, 0.0f, 0.0f, 700.0f}));
        EXPECT_EQ(mem.s32(kSavedLookMode), -1);
        EXPECT_EQ(mem.f32(globals::kFieldOfView), 45.0f);
        for (std::uint32_t at = kWorkAreaFirst; at < kWorkAreaEnd; at += 2) {
            EXPECT_EQ(mem.u16(at), cleared_by_set_up(at) ? 0u : 0x5A5Au) << std::hex << at;
        }
        EXPECT_EQ(mode(), m);
    }
}

TEST_F(CameraControlTest, ModesThreeAndFourEachSetUpTheWordsOfBoth) {
    for (const std::uint8_t m : {3, 4}) {
        SCOPED_TRACE(int{m});
        fill_work_area();
        set_mode(m);
        call(velm_s3_801DB8F8);
        EXPECT_EQ(mem.s16(kMode3WallState), 0);
        EXPECT_EQ(mem.f32(kMode3PreviousDistance), 700.0f);
        EXPECT_EQ(mem.s16(kMode4Words.swing_counter), 0);
        EXPECT_EQ(mem.f32(kMode4Words.previous_distance), 700.0f);
        EXPECT_EQ(mem.f32(kMode4Words.previous_z), -80.0f);
        // The routine the dispatcher calls last leaves its pose.
        EXPECT_EQ(camera().pitch, m == 3 ? 0.0f : 15.0f);
    }
}

TEST_F(CameraControlTest, TheSetUpDispatcherRunsTheSetUpOfEachMode) {
    struct Case {
        std::uint8_t mode;
        std::uint32_t word;  // a word only that mode's set-up writes
        std::uint32_t expected;
    };
    const auto f = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    const Case cases[] = {
        {2, kLookYawStep, f(-11.0f)},  // to yaw 70 - 180 from 0: -110 in ten steps
        {5, kMode5Words.previous_x, f(120.0f)}, {6, kSidePreviousX, f(120.0f)},
        {8, kFixedEyePoint[1], f(250.0f)},      {9, kCentrePitchGoal, f(30.0f)},
        {10, kMode10PreviousY, f(30.0f)},       {11, kMode11SetupWords[1], f(-1300.0f)},
        {12, kMode12PreviousY, f(30.0f)},       {13, kMode13PreviousDistance, f(700.0f)},
        {14, kMode14PreviousYaw, f(180.0f)},    {15, kMode15EyeHeight, f(250.0f)},
    };
    for (const Case& c : cases) {
        fill_work_area();
        set_mode(c.mode);
        call(velm_s3_801DB8F8);
        EXPECT_EQ(mem.u32(c.word), c.expected) << int{c.mode};
    }
    set_mode(7);
    call(velm_s3_801DB8F8);
    EXPECT_EQ((std::vector<float>{camera().target_x, camera().target_y, camera().target_z, camera().pitch, camera().yaw,
                                  camera().distance}),
              (std::vector<float>{-40.0f, 250.0f, 75.0f, 35.0f, 300.0f, 640.0f}))
        << "mode 7 takes the room's pose";
}

TEST_F(CameraControlTest, TheModeTableHandsEachModesRoutineToTheDispatch) {
    // The game's mode routines by mode byte; 0 and 1 share one.
    const std::uint32_t routines[16] = {0x801DB7C8, 0x801DB7C8, 0x801D6EAC, 0x801D8FF0, 0x801D7294, 0x801D5864,
                                        0x801D8578, 0x801DB720, 0x801D9B00, 0x801D8A24, 0x801D9C94, 0x801DA06C,
                                        0x801DAB58, 0x801DA588, 0x801DAF50, 0x801DB3D0};
    record_dispatch();
    for (std::uint8_t m = 0; m < 16; ++m) {
        dispatched = {};
        marked_screens.clear();
        set_mode(m);
        params().flight_mode = m == 3 ? 1 : 0;  // keeps modes 3 and 4 as they are
        frame();
        EXPECT_EQ(dispatched.calls, 1) << int{m};
        EXPECT_EQ(dispatched.camera, kWorldCamera);
        EXPECT_EQ(dispatched.address, routines[m]) << int{m};
        EXPECT_EQ(dispatched.routine, get_function(routines[m])) << int{m};
        EXPECT_EQ(marked_screens, std::vector<std::uint32_t>{0x4000});
    }
    for (const std::uint8_t m : {16, 255}) {
        dispatched = {};
        set_mode(m);
        frame();
        EXPECT_EQ(dispatched.calls, 0) << int{m};
    }
    velm_native_in_continuous_slice.install([] { return true; });
    marked_screens.clear();
    set_mode(5);
    frame();
    EXPECT_TRUE(marked_screens.empty()) << "a slice marks no screen";
    velm_native_in_continuous_slice.uninstall();
}

TEST_F(CameraControlTest, RTogglesTheLookModeFromFiveAndBack) {
    record_dispatch();
    set_mode(5);
    camera().yaw = 250.0f;
    mem.set_f32(globals::kFieldOfView, 20.7f);
    frame(kR);
    EXPECT_EQ(mode(), kLookMode);
    EXPECT_EQ(mem.s32(kSavedLookMode), 5);
    EXPECT_EQ(mem.s32(kSavedFieldOfView), 20);
    EXPECT_EQ(mem.f32(globals::kFieldOfView), 45.0f);
    EXPECT_EQ(params().input_lock, 1);
    EXPECT_TRUE(player_hidden());
    EXPECT_EQ(mem.s16(kLookPhase), 0) << "the look mode was set up";
    EXPECT_EQ(dispatched.address, fn::velm_camera_mode2) << "and runs in the same tick";

    place_camera(10.0f, 33.0f, 250.0f, 10.0f);
    mem.set_u8(globals::kMessagePending, 1);
    frame(kR);
    EXPECT_EQ(mode(), 5) << "R leaves the look mode even while a message is pending";
    EXPECT_EQ(mem.f32(globals::kFieldOfView), 20.0f) << "the field of view as a whole number";
    EXPECT_EQ(params().input_lock, 0);
    EXPECT_FALSE(player_hidden());
    EXPECT_EQ(player().rotation_y, 70.0f) << "250 + 180, wrapped";
    EXPECT_EQ(velm_object_work(mem, mem.u32(velm_player_globals::kWork)).heading, 70.0f);
    EXPECT_EQ((std::vector<float>{camera().distance, camera().pitch, camera().target_y}),
              (std::vector<float>{700.0f, 15.0f, 100.0f}))
        << "the far view";
}

TEST_F(CameraControlTest, RDoesNothingWhileTheWorldWaitsOrThePlayerIsBusy) {
    record_dispatch();
    for (const bool message : {true, false}) {
        set_mode(5);
        mem.set_u8(globals::kMessagePending, message ? 1 : 0);
        player().state = message ? 1 : 8;
        frame(kR | kCUp);
        EXPECT_EQ(mode(), 5);
        EXPECT_EQ(mem.f32(globals::kFieldOfView), 45.0f) << "C-up is not looked at beside R";
    }
}

TEST_F(CameraControlTest, TheZoomButtonsSetTheFieldOfViewOutsideTheLookMode) {
    record_dispatch();
    struct Case {
        std::uint8_t mode;
        std::uint16_t pressed;
        float before, after;
    };
    const Case cases[] = {
        {5, kCUp, 45.0f, 20.0f}, {5, kCDown, 20.0f, 45.0f}, {1, kCUp, 45.0f, 45.0f},
        {2, kCUp, 45.0f, 45.0f}, {2, kCDown, 20.0f, 20.0f}, {9, kCUp | kCDown, 45.0f, 20.0f},
    };
    for (const Case& c : cases) {
        set_mode(c.mode);
        mem.set_f32(globals::kFieldOfView, c.before);
        frame(c.pressed);
        EXPECT_EQ(mem.f32(globals::kFieldOfView), c.after) << int{c.mode} << " " << c.pressed;
    }
}

TEST_F(CameraControlTest, ModesThatCannotLookAroundIgnoreR) {
    record_dispatch();
    for (const std::uint8_t m : {0, 1, 7, 16}) {
        set_mode(m);
        frame(kR);
        EXPECT_EQ(mode(), m);
    }
}

TEST_F(CameraControlTest, ASavedModeOfMinusOneComesBackAsModeByte255AndRunsNoRoutine) {
    record_dispatch();
    set_mode(0);
    call(velm_s3_801DB8F8);
    set_mode(kLookMode);
    frame(kR);
    EXPECT_EQ(mode(), 255);
    EXPECT_EQ(dispatched.calls, 0);
}

TEST_F(CameraControlTest, ThePlayerByteSwitchesBetweenThreeAndFourAndTheNewModeRunsAtOnce) {
    record_dispatch();
    set_mode(3);
    params().flight_mode = 0;
    mem.set_f32(kMode4Words.previous_distance, 123.0f);
    frame();
    EXPECT_EQ(mode(), 4);
    EXPECT_EQ(mem.f32(kMode4Words.previous_distance), 700.0f) << "mode 4 was reset";
    EXPECT_EQ(dispatched.address, fn::velm_camera_mode4);

    params().flight_mode = 1;
    mem.set_f32(kMode3PreviousDistance, 123.0f);
    frame();
    EXPECT_EQ(mode(), 3);
    EXPECT_EQ(mem.f32(kMode3PreviousDistance), 700.0f) << "mode 3 was reset";
    EXPECT_EQ(dispatched.address, fn::velm_camera_mode3);
}

TEST_F(CameraControlTest, ThePortsCameraControlTakesTheButtonsButNotTheSwitch) {
    record_dispatch();
    velm_native_modern_camera_active.install([](std::uint8_t*) { return true; });
    set_mode(3);
    params().flight_mode = 0;
    frame(kR | kCUp);
    EXPECT_EQ(mode(), 4);
    EXPECT_EQ(mem.f32(globals::kFieldOfView), 45.0f);
}

TEST_F(CameraControlTest, ThePreviewCanTakeOverTheButtonsAndTheModeRoutine) {
    record_dispatch();
    static std::uint32_t skipped;
    velm_native_preview_hook.install(
        [](std::uint8_t*, guest_context*, std::uint32_t at) -> std::int32_t { return at == skipped ? 1 : 0; });
    skipped = site::kCameraButtonsSite;
    set_mode(5);
    frame(kR);
    EXPECT_EQ(mode(), 5);
    EXPECT_EQ(dispatched.calls, 1);
    skipped = site::kCameraModeRoutineSite;
    frame(kR);
    EXPECT_EQ(mode(), kLookMode);
    EXPECT_EQ(dispatched.calls, 1) << "no mode routine this time";
}

TEST_F(CameraControlTest, LeavingByAddressKeepsTheFieldOfView) {
    set_mode(9);
    mem.set_f32(globals::kFieldOfView, 20.0f);
    call(velm_camera_look_toggle);
    mem.set_f32(globals::kFieldOfView, 33.0f);
    place_camera(10.0f, 3.0f, 10.0f, 10.0f);
    call().call_at(fn::velm_camera_look_leave);
    EXPECT_EQ(mode(), 9);
    EXPECT_EQ(mem.f32(globals::kFieldOfView), 33.0f);
    EXPECT_EQ(camera().pitch, 30.0f) << "mode 9's pose";
    call(velm_camera_look_leave);
    EXPECT_EQ(mode(), 9) << "nothing outside the look mode";
}

}  // namespace camera_control_test
