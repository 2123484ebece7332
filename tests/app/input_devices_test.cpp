// Game controllers through SDL (virtual pads under the dummy video driver) into the player records
// that the controller layer reads.
#include "app/input_devices.h"
#include "app/pc_settings.h"
#include "app/shell.h"
#include "app_test_files.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/native_hooks/shell.h"
#include "sdl_test_session.h"
#include "test_support/scoped_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using app_test::VirtualPad;

struct PortRead {
    bool read = false;
    std::uint16_t buttons = 0;
    float x = 0.0f;
    float y = 0.0f;
};

PortRead read_port(int port) {
    PortRead r;
    r.read = app::input_get(port, &r.buttons, &r.x, &r.y);
    return r;
}

class InputDevices : public ::testing::Test {
protected:
    void SetUp() override {
        app::pc_settings_load(folder.path());
        app::input_devices_init_from_environment();
    }
    void TearDown() override { app::input_shutdown(); }
    void update() { app::input_update(nullptr); }

    test_support::ScopedEnvironment environment;
    app_test::TempFolder folder;
    app_test::SdlSession sdl;
};

TEST_F(InputDevices, ControllerButtonsAndSticksReachTheirPlayer) {
    VirtualPad first(1);
    VirtualPad second(2);
    update();
    first.press(SDL_CONTROLLER_BUTTON_A);
    second.press(SDL_CONTROLLER_BUTTON_START);
    second.move(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // SDL's Y grows downwards
    update();
    const PortRead one = read_port(0);
    const PortRead two = read_port(1);
    ASSERT_TRUE(one.read);
    ASSERT_TRUE(two.read);
    EXPECT_EQ(one.buttons, 0x8000);
    EXPECT_EQ(two.buttons, 0x1000);
    EXPECT_EQ(two.y, 1.0f);
    EXPECT_EQ(app::input_device_info(1), 1u);
    EXPECT_EQ(app::input_connected_mask(), 0b0011);
}

TEST_F(InputDevices, AxesBelowTheDeadZoneAreZeroAndTheRestIsStretched) {
    VirtualPad pad(1);
    const std::pair<Sint16, float> cases[] = {
        {8000, 0.0f},  // inside the default dead zone of 0.25
        {16384, (16384 / 32767.0f - 0.25f) / 0.75f},
        {-32768, -1.0f},  // the extra step of the negative end stays at full scale
        {32767, 1.0f},
    };
    for (const auto& [raw, expected] : cases) {
        pad.move(SDL_CONTROLLER_AXIS_LEFTX, raw);
        update();
        EXPECT_NEAR(read_port(0).x, expected, 1e-6f) << raw;
    }
}

TEST_F(InputDevices, APlayerWithoutControllerOrKeysIsNoDevice) {
    VirtualPad pad(1);
    update();
    EXPECT_EQ(app::input_device_info(2), 0u);
    EXPECT_FALSE(read_port(2).read);
    EXPECT_FALSE(read_port(4).read);
    EXPECT_FALSE(read_port(-1).read);
    // Port 0 always has a controller: a keyboard player needs no gamepad.
    EXPECT_EQ(app::input_device_info(0), 1u);
}

TEST_F(InputDevices, AReturningControllerGetsItsOwnPlayerBack) {
    VirtualPad first(1);
    VirtualPad second(2);
    update();
    first.unplug();
    update();
    EXPECT_FALSE(read_port(0).buttons);
    VirtualPad third(3);  // arrives while the first is away: it takes a never-used slot
    update();
    first.plug_in();
    update();
    first.press(SDL_CONTROLLER_BUTTON_B);
    third.press(SDL_CONTROLLER_BUTTON_X);
    app::input_bindings_set(app::kActionA, true, SDL_CONTROLLER_BUTTON_X, 2);
    update();
    EXPECT_EQ(read_port(0).buttons, 0x4000);
    EXPECT_EQ(read_port(2).buttons, 0x8000);
    EXPECT_EQ(app::input_connected_mask(), 0b0111);
}

TEST_F(InputDevices, WithoutFocusControllersCountOnlyWithBackgroundInput) {
    VirtualPad pad(1);
    pad.press(SDL_CONTROLLER_BUTTON_A);
    update();
    EXPECT_EQ(read_port(0).buttons, 0x8000);
    app::input_set_background_gamepad(false);
    update();
    EXPECT_TRUE(read_port(0).read);
    EXPECT_EQ(read_port(0).buttons, 0);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS), "0");
}

// A game reset and the inputs' end each leave released buttons and centred sticks: a read after
// the shell's end (a shell set up again) must not find the last pass's values.
TEST_F(InputDevices, AGameResetOrTheInputsEndClearsThePlayerRecords) {
    const std::pair<const char*, void (*)()> ends[] = {{"game reset", app::reset_input_and_audio},
                                                       {"inputs' end", app::input_shutdown}};
    for (const auto& [name, end] : ends) {
        VirtualPad pad(1);
        VirtualPad second(2);
        update();
        pad.press(SDL_CONTROLLER_BUTTON_A);
        pad.move(SDL_CONTROLLER_AXIS_LEFTX, 32767);
        second.move(SDL_CONTROLLER_AXIS_LEFTY, -32767);
        update();
        ASSERT_EQ(read_port(0).buttons, 0x8000) << name;
        ASSERT_EQ(read_port(0).x, 1.0f) << name;
        ASSERT_EQ(app::input_device_info(1), 1u) << name;
        end();
        const PortRead one = read_port(0);
        EXPECT_EQ(one.buttons, 0) << name;
        EXPECT_EQ(one.x, 0.0f) << name;
        EXPECT_EQ(read_port(1).y, 0.0f) << name;
        EXPECT_EQ(app::input_device_info(1), 0u) << name;
    }
}

// Player 1's Z recentres the native camera once per press; after a reset a Z still held is a new
// press, as the game starts over.
TEST_F(InputDevices, AGameResetForgetsTheZHeldBeforeIt) {
    static std::vector<bool> recentres;
    recentres.clear();
    native_camera_input_recent.install([] { return true; });
    native_camera_input_accumulate.install(
        [](float, float, float, float, float, float, bool recentre) { recentres.push_back(recentre); });
    VirtualPad pad(1);
    update();
    pad.move(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);  // Z by default
    update();
    update();
    app::reset_input_and_audio();
    update();
    native_camera_input_recent.uninstall();
    native_camera_input_accumulate.uninstall();
    EXPECT_EQ(recentres, (std::vector<bool>{false, true, false, true}));
}

TEST_F(InputDevices, NoInputTurnsEveryPortIntoNoDevice) {
    environment.set("VELM_NO_INPUT", "");
    app::input_devices_init_from_environment();
    VirtualPad pad(1);
    pad.press(SDL_CONTROLLER_BUTTON_A);
    update();
    EXPECT_EQ(app::input_connected_mask(), 0);
    for (int port = 0; port < app::kPlayerCount; ++port) {
        EXPECT_EQ(app::input_device_info(port), 0u);
        EXPECT_FALSE(read_port(port).read);
    }
}

TEST_F(InputDevices, FourControllersAtMostAreTaken) {
    VirtualPad pads[] = {VirtualPad(1), VirtualPad(2), VirtualPad(3), VirtualPad(4)};
    VirtualPad fifth(5);
    update();
    fifth.press(SDL_CONTROLLER_BUTTON_A);
    update();
    for (int port = 0; port < app::kPlayerCount; ++port) {
        EXPECT_EQ(read_port(port).buttons, 0) << port;
    }
    pads[1].unplug();
    update();
    update();
    EXPECT_EQ(read_port(1).buttons, 0x8000);
}

}  // namespace
