// The PC menu's input gate, poll by poll: what reaches the game, when the menu opens and closes,
// and how a binding capture waits for everything to be released and then takes the next press.
#include "pc_menu_state.h"

#include "app/pc_settings.h"
#include "app/shell_hooks.h"
#include "app_test_files.h"
#include "runtime/native_hooks/shell.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using app::menu::CaptureKind;

// A pad's controls in a snapshot: SDL's buttons by number, then the half-axes in gamepad code
// order from 100 (left X negative) on.
constexpr int kButtonA = 0;
constexpr int kButtonX = 2;
constexpr int kBack = 4;
constexpr int kLeftStickUp = 23;   // gamepad code 102
constexpr int kRightTrigger = 32;  // gamepad code 111

constexpr int kEscape = SDL_SCANCODE_ESCAPE;
constexpr int kReturn = SDL_SCANCODE_RETURN;
constexpr int kKeyA = SDL_SCANCODE_A;
constexpr int kKeyD = SDL_SCANCODE_D;
constexpr int kKey1 = SDL_SCANCODE_1;
constexpr int kKey2 = SDL_SCANCODE_2;
constexpr int kKey3 = SDL_SCANCODE_3;

struct PadInput {
    int player;
    std::int32_t instance;
    std::vector<std::pair<int, float>> controls = {};
    bool connected = true;
};

struct Input {
    std::vector<int> keys = {};
    std::vector<PadInput> pads = {};
    bool focus = true;
    bool background = false;
};

app::InputSnapshot snapshot_of(const Input& input) {
    app::InputSnapshot snapshot;
    snapshot.focus = input.focus;
    snapshot.background = input.background;
    for (const int key : input.keys) {
        snapshot.keys[key] = 1;
    }
    for (const PadInput& pad : input.pads) {
        app::GamepadState& state = snapshot.pads[pad.player];
        state.connected = pad.connected;
        state.instance_id = pad.instance;
        state.name = "Pad " + std::to_string(pad.instance);
        for (const auto& [control, value] : pad.controls) {
            state.controls[control] = value;
        }
    }
    return snapshot;
}

std::vector<int> held_keys(const app::InputSnapshot& snapshot) {
    std::vector<int> keys;
    for (int k = 0; k < app::kScancodeCount; ++k) {
        if (snapshot.keys[k] != 0) {
            keys.push_back(k);
        }
    }
    return keys;
}

using ControlValue = std::tuple<int, int, float>;  // player, control, value

std::vector<ControlValue> held_controls(const app::InputSnapshot& snapshot) {
    std::vector<ControlValue> controls;
    for (int p = 0; p < app::kPlayerCount; ++p) {
        for (int j = 0; j < app::kGamepadControlCount; ++j) {
            if (snapshot.pads[p].controls[j] != 0.0f) {
                controls.emplace_back(p, j, snapshot.pads[p].controls[j]);
            }
        }
    }
    return controls;
}

struct PlayerControl {
    int player;
    int control;
};

struct StoredBinding {
    int player;
    int action;
    bool gamepad;
    std::int32_t code;
};

struct Expected {
    bool game_gets_nothing = false;  // the gate's answer
    bool open = false;
    bool capturing = false;
    bool armed = false;
    std::vector<int> game_keys = {};                // exactly the keys the game sees
    std::vector<PlayerControl> game_controls = {};  // exactly the controls the game sees, at their own values
    std::vector<StoredBinding> stored = {};         // every binding changed from the defaults so far
    std::optional<int> menu_player = std::nullopt;
};

struct Step {
    Input input;
    Expected expected;
    std::function<void()> before = {};
};

struct Case {
    std::string name;
    std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

void open_menu() { app::menu::set_open(true); }

std::function<void()> begin(int action, CaptureKind kind, int player) {
    return [=] { app::menu::begin_capture(action, kind, player); };
}

std::vector<Case> gate_cases() {
    return {
        {"EscapeTogglesOnlyWithFocus",
         {
             {{.keys = {kEscape}, .focus = false, .background = true}, {}},
             {{.keys = {}}, {}},
             {{.keys = {kEscape}}, {.game_gets_nothing = true, .open = true}},
             {{.keys = {kEscape, kKeyA}}, {.game_gets_nothing = true, .open = true}},
             {{.keys = {kKeyA}}, {.game_gets_nothing = true, .open = true}},
             // The key that closes the menu, and one held through it, wait for their release.
             {{.keys = {kEscape, kKeyA}}, {.open = false}},
             {{.keys = {kEscape, kKeyA, kKeyD}}, {.game_keys = {kKeyD}}},
             {{.keys = {kKeyA}}, {.game_keys = {}}},
             {{.keys = {kKeyA, kEscape}}, {.game_gets_nothing = true, .open = true}},
         }},
        {"WhileTheMenuIsOpenTheGameGetsNothing",
         {
             {{.pads = {{0, 5}}}, {}},
             {{.keys = {kKeyA}, .pads = {{0, 5, {{kButtonA, 1.0f}, {kLeftStickUp, 0.5f}}}}},
              {.game_gets_nothing = true, .open = true},
              open_menu},
             // Closing from the menu's own button withholds what is held just the same.
             {{.keys = {kKeyA}, .pads = {{0, 5, {{kButtonA, 1.0f}, {kLeftStickUp, 0.5f}}}}},
              {},
              [] { app::menu::set_open(false); }},
             {{.keys = {kKeyA, kKeyD}, .pads = {{0, 5, {{kButtonA, 1.0f}, {kLeftStickUp, 0.5f}, {kButtonX, 1.0f}}}}},
              {.game_keys = {kKeyD}, .game_controls = {{0, kButtonX}}}},
             {{.keys = {kKeyA}, .pads = {{0, 5, {{kButtonA, 0.005f}, {kLeftStickUp, 0.25f}}}}},
              {.game_keys = {}, .game_controls = {{0, kButtonA}}}},
             {{.keys = {kKeyA}, .pads = {{0, 5, {{kButtonA, 0.005f}, {kLeftStickUp, 0.0f}}}}},
              {.game_keys = {}, .game_controls = {{0, kButtonA}}}},
         }},
        {"BackTogglesOnlyOnTheSameConnectedControllerAndChoosesTheMenuPlayer",
         {
             {{.pads = {{1, 11}, {2, 21}, {3, -1, {}, false}}}, {.menu_player = 1}},
             // A new controller on player 3's slot, arriving with Back held.
             {{.pads = {{1, 11}, {2, 22, {{kBack, 1.0f}}}, {3, -1, {}, false}}}, {.menu_player = 1}},
             {{.pads = {{1, 11}, {2, 22}, {3, -1, {}, false}}}, {.menu_player = 1}},
             // Back on a player without a controller, which keeps its (absent) instance.
             {{.pads = {{1, 11}, {2, 22}, {3, -1, {{kBack, 1.0f}}, false}}},
              {.game_controls = {{3, kBack}}, .menu_player = 1}},
             {{.pads = {{1, 11}, {2, 22, {{kBack, 1.0f}}}, {3, -1, {{kBack, 1.0f}}, false}}},
              {.game_gets_nothing = true, .open = true, .menu_player = 2}},
             {{.pads = {{1, 11}, {2, 22, {{kBack, 1.0f}}}}},
              {.game_gets_nothing = true, .open = true, .menu_player = 2}},
             {{.pads = {{1, 11}}}, {.game_gets_nothing = true, .open = true, .menu_player = 1}},
             {{}, {.game_gets_nothing = true, .open = true, .menu_player = 0}},
         }},
        {"EscapeWithBackKeepsTheMenuPlayer",
         {
             {{.pads = {{0, 1}, {1, 2}}}, {.menu_player = 0}},
             {{.keys = {kEscape}, .pads = {{0, 1}, {1, 2, {{kBack, 0.75f}}}}},
              {.game_gets_nothing = true, .open = true, .menu_player = 0}},
             {{.pads = {{0, 1}, {1, 2}}}, {.game_gets_nothing = true, .open = true, .menu_player = 0}},
             {{.pads = {{0, 1}, {1, 2, {{kBack, 0.75f}}}}}, {.menu_player = 1}},
         }},
        {"EscapeDuringAKeyboardCaptureCancelsItAndStoresNothing",
         {
             {{}, {.game_gets_nothing = true, .open = true}, open_menu},
             {{},
              {.game_gets_nothing = true, .open = true, .capturing = true, .armed = true},
              begin(app::kActionB, CaptureKind::Keyboard, 0)},
             {{.keys = {kEscape}}, {.game_gets_nothing = true, .open = true}},
             {{}, {.game_gets_nothing = true, .open = true}},
         }},
        {"BackDuringAGamepadCaptureCancelsItAndStoresNothing",
         {
             {{.pads = {{0, 5}}}, {.game_gets_nothing = true, .open = true}, open_menu},
             {{.pads = {{0, 5}}},
              {.game_gets_nothing = true, .open = true, .capturing = true, .armed = true},
              begin(app::kActionB, CaptureKind::Gamepad, 0)},
             {{.pads = {{0, 5, {{kBack, 1.0f}}}}}, {.game_gets_nothing = true, .open = true}},
             {{.pads = {{0, 5}}}, {.game_gets_nothing = true, .open = true}},
         }},
        {"AStickRestingOffCentreKeepsAGamepadCaptureUnarmed",
         {
             {{.pads = {{0, 5, {{kLeftStickUp, 0.4f}}}}}, {.game_gets_nothing = true, .open = true}, open_menu},
             {{.pads = {{0, 5, {{kLeftStickUp, 0.4f}}}}},
              {.game_gets_nothing = true, .open = true, .capturing = true},
              begin(app::kActionL, CaptureKind::Gamepad, 0)},
             {{.pads = {{0, 5, {{kLeftStickUp, 0.4f}, {kButtonX, 1.0f}}}}},
              {.game_gets_nothing = true, .open = true, .capturing = true}},
             {{.pads = {{0, 5, {{kLeftStickUp, 0.35f}}}}},
              {.game_gets_nothing = true, .open = true, .capturing = true, .armed = true}},
             // X does not cross the press threshold; the right trigger does and is the one stored.
             {{.pads = {{0, 5, {{kButtonX, 0.65f}, {kRightTrigger, 0.66f}}}}},
              {.game_gets_nothing = true, .open = true, .stored = {{0, app::kActionL, true, 111}}}},
         }},
        {"AKeyHeldSinceBeforeAKeyboardCaptureCountsOnlyWhenPressedAgain",
         {
             {{.keys = {kKey1}}, {.game_gets_nothing = true, .open = true}, open_menu},
             {{.keys = {kKey1}},
              {.game_gets_nothing = true, .open = true, .capturing = true},
              begin(app::kActionB, CaptureKind::Keyboard, 1)},
             {{.keys = {kKey1, kKey2}}, {.game_gets_nothing = true, .open = true, .capturing = true}},
             {{}, {.game_gets_nothing = true, .open = true, .capturing = true, .armed = true}},
             // Two new keys at once: the lower scancode is taken.
             {{.keys = {kKey3, kKey1}},
              {.game_gets_nothing = true, .open = true, .stored = {{1, app::kActionB, false, kKey1}}}},
         }},
        {"AStoredKeyTakenFromAnotherActionSwaps",
         {
             {{}, {.game_gets_nothing = true, .open = true}, open_menu},
             {{},
              {.game_gets_nothing = true, .open = true, .capturing = true, .armed = true},
              begin(app::kActionB, CaptureKind::Keyboard, 0)},
             {{.keys = {SDL_SCANCODE_SPACE}},
              {.game_gets_nothing = true,
               .open = true,
               .stored = {{0, app::kActionB, false, SDL_SCANCODE_SPACE}, {0, app::kActionA, false, SDL_SCANCODE_C}}}},
         }},
        {"LosingFocusCancelsAKeyboardCaptureButNotAGamepadOne",
         {
             {{.pads = {{0, 5}}}, {.game_gets_nothing = true, .open = true}, open_menu},
             {{.pads = {{0, 5}}},
              {.game_gets_nothing = true, .open = true, .capturing = true, .armed = true},
              begin(app::kActionB, CaptureKind::Keyboard, 0)},
             {{.pads = {{0, 5}}, .focus = false, .background = true}, {.game_gets_nothing = true, .open = true}},
             {{.pads = {{0, 5}}, .focus = false, .background = true},
              {.game_gets_nothing = true, .open = true, .capturing = true, .armed = true},
              begin(app::kActionL, CaptureKind::Gamepad, 0)},
             {{.pads = {{0, 5, {{kButtonX, 1.0f}}}}, .focus = false, .background = true},
              {.game_gets_nothing = true, .open = true, .stored = {{0, app::kActionL, true, kButtonX}}}},
             {{.pads = {{0, 5}}, .focus = false, .background = true},
              {.game_gets_nothing = true,
               .open = true,
               .capturing = true,
               .armed = true,
               .stored = {{0, app::kActionL, true, kButtonX}}},
              begin(app::kActionR, CaptureKind::Gamepad, 0)},
             // Without background input nothing is accepted, and the capture ends too.
             {{.pads = {{0, 5}}, .focus = false, .background = false},
              {.game_gets_nothing = true, .open = true, .stored = {{0, app::kActionL, true, kButtonX}}}},
         }},
        {"AControllerLeavingCancelsItsGamepadCapture",
         {
             {{.pads = {{0, 5}, {1, 6}}}, {.game_gets_nothing = true, .open = true}, open_menu},
             {{.pads = {{0, 5}, {1, 6}}},
              {.game_gets_nothing = true, .open = true, .capturing = true, .armed = true},
              begin(app::kActionL, CaptureKind::Gamepad, 1)},
             // Another controller in the same slot.
             {{.pads = {{0, 5}, {1, 7}}}, {.game_gets_nothing = true, .open = true}},
             {{.pads = {{0, 5}, {1, 7}}},
              {.game_gets_nothing = true, .open = true, .capturing = true, .armed = true},
              begin(app::kActionL, CaptureKind::Gamepad, 1)},
             {{.pads = {{0, 5}}}, {.game_gets_nothing = true, .open = true}},
             {{.pads = {{0, 5}}},
              {.game_gets_nothing = true, .open = true},
              begin(app::kActionL, CaptureKind::Gamepad, 1)},
         }},
        {"UnfocusedWithoutBackgroundInputTheGameGetsNothing",
         {
             {{.keys = {kKeyA}, .pads = {{0, 5, {{kButtonA, 1.0f}}}}, .focus = false}, {.game_gets_nothing = true}},
             {{.pads = {{0, 5, {{kButtonA, 1.0f}}}}, .focus = false}, {.game_gets_nothing = true}},
             // Focus back: what was held while away waits for its release.
             {{.keys = {kKeyA}, .pads = {{0, 5, {{kButtonA, 1.0f}}}}}, {}},
             {{.keys = {kKeyA, kKeyD}, .pads = {{0, 5, {{kButtonA, 1.0f}, {kButtonX, 1.0f}}}}},
              {.game_keys = {kKeyD}, .game_controls = {{0, kButtonX}}}},
         }},
        {"UnfocusedWithBackgroundInputKeysAreZeroedButControlsPass",
         {
             // A controller that arrives with a button held keeps it from the game until released.
             {{.pads = {{0, 5, {{kButtonA, 1.0f}}}}}, {}},
             {{.pads = {{0, 5}}}, {}},
             {{.keys = {kKeyA},
               .pads = {{0, 5, {{kButtonA, 1.0f}, {kLeftStickUp, 0.5f}}}},
               .focus = false,
               .background = true},
              {.game_controls = {{0, kButtonA}, {0, kLeftStickUp}}}},
             // Focus back: a key held at that moment waits for its release; the controls go on.
             {{.keys = {kKeyA}, .pads = {{0, 5, {{kButtonA, 1.0f}}}}}, {.game_controls = {{0, kButtonA}}}},
         }},
    };
}

class PcMenuGate : public ::testing::Test {
protected:
    void SetUp() override {
        app::pc_settings_load(folder.path());
        camera_resets = 0;
        native_camera_input_reset.install([] { ++camera_resets; });
        reset_gate();
    }
    void TearDown() override {
        reset_gate();
        native_camera_input_reset.uninstall();
    }

    static bool poll(const Input& input) {
        app::InputSnapshot snapshot = snapshot_of(input);
        return app::menu::filter_input(snapshot);
    }

    // The gate's state lives as long as the process: bring it back to a closed menu without a
    // capture, nothing held, player 1 as the menu player.
    static void reset_gate() {
        app::menu::set_open(false);
        poll({.pads = {{0, 1}}});
        poll({.pads = {{0, 1, {{kBack, 1.0f}}}}});
        app::menu::set_open(false);
        poll({});
        app::menu::take_exit_request();
        camera_resets = 0;
    }

    static void check(const Step& step, const app::InputSnapshot& raw, const app::InputSnapshot& filtered,
                      bool answer) {
        const Expected& expected = step.expected;
        EXPECT_EQ(answer, expected.game_gets_nothing);
        EXPECT_EQ(app::menu::is_open(), expected.open);
        const app::menu::CaptureState capture = app::menu::capture();
        EXPECT_EQ(app::menu::capture_active(), expected.capturing);
        EXPECT_EQ(capture.action >= 0, expected.capturing);
        EXPECT_EQ(capture.armed, expected.armed);

        EXPECT_EQ(held_keys(filtered), expected.game_keys);
        std::vector<ControlValue> controls;
        for (const PlayerControl& c : expected.game_controls) {
            controls.emplace_back(c.player, c.control, raw.pads[c.player].controls[c.control]);
        }
        EXPECT_EQ(held_controls(filtered), controls);
        for (int p = 0; p < app::kPlayerCount; ++p) {
            EXPECT_EQ(filtered.pads[p].connected, raw.pads[p].connected);
            EXPECT_EQ(filtered.pads[p].instance_id, raw.pads[p].instance_id);
            EXPECT_EQ(filtered.pads[p].name, raw.pads[p].name);
        }

        std::array<app::PlayerBindings, app::kPlayerCount> bindings;
        for (int p = 0; p < app::kPlayerCount; ++p) {
            bindings[p] = app::default_player_bindings(p);
        }
        for (const StoredBinding& b : expected.stored) {
            (b.gamepad ? bindings[b.player].gamepad : bindings[b.player].keys)[b.action] = b.code;
        }
        EXPECT_EQ(app::get_pc_settings().bindings, bindings);
        if (expected.menu_player) {
            EXPECT_EQ(app::menu::menu_player(), *expected.menu_player);
        }
    }

    app_test::TempFolder folder;
    static inline int camera_resets = 0;
};

class PcMenuGatePolls : public PcMenuGate, public ::testing::WithParamInterface<Case> {};

TEST_P(PcMenuGatePolls, PollByPoll) {
    const Case& c = GetParam();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("poll " + std::to_string(i + 1));
        const Step& step = c.steps[i];
        if (step.before) {
            step.before();
        }
        const app::InputSnapshot raw = snapshot_of(step.input);
        app::InputSnapshot filtered = raw;
        const bool answer = app::menu::filter_input(filtered);
        check(step, raw, filtered, answer);
    }
}

INSTANTIATE_TEST_SUITE_P(Gate, PcMenuGatePolls, ::testing::ValuesIn(gate_cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// What the menu's own navigation may use: keys and controls held when the menu opened or closed
// stay out of it until released, so the key that opened the menu does not press a button in it.
TEST_F(PcMenuGate, InputsHeldAcrossAToggleReachTheNavigationOnlyWhenPressedAgain) {
    struct NavigationStep {
        Input input;
        std::vector<int> keys;
        std::vector<ControlValue> controls;
    };
    const NavigationStep steps[] = {
        {{.keys = {kReturn}, .pads = {{0, 3, {{kLeftStickUp, 0.5f}}}}}, {kReturn}, {{0, kLeftStickUp, 0.5f}}},
        {{.keys = {kReturn, kEscape}, .pads = {{0, 3, {{kLeftStickUp, 0.5f}}}}}, {}, {}},
        {{.keys = {kReturn}, .pads = {{0, 3, {{kLeftStickUp, 0.2f}}}}}, {}, {}},
        {{.keys = {}, .pads = {{0, 3, {{kLeftStickUp, 0.1f}}}}}, {}, {{0, kLeftStickUp, 0.1f}}},
        {{.keys = {kReturn}, .pads = {{0, 3, {{kLeftStickUp, 0.3f}}}}}, {kReturn}, {{0, kLeftStickUp, 0.3f}}},
        {{.keys = {kEscape}, .pads = {{0, 3, {{kLeftStickUp, 0.3f}}}}}, {}, {}},
        // Another controller in the same slot: its stick was never seen by the menu.
        {{.keys = {}, .pads = {{0, 4, {{kLeftStickUp, 0.3f}}}}}, {}, {{0, kLeftStickUp, 0.3f}}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("poll " + std::to_string(i + 1));
        poll(steps[i].input);
        const app::InputSnapshot navigation = app::menu::navigation_snapshot();
        EXPECT_EQ(held_keys(navigation), steps[i].keys);
        EXPECT_EQ(held_controls(navigation), steps[i].controls);
    }
    EXPECT_FALSE(app::menu::is_open());
    EXPECT_TRUE(app::menu::input_accepted());
    poll({.focus = false});
    EXPECT_FALSE(app::menu::input_accepted());
}

TEST_F(PcMenuGate, OpeningOrClosingEndsACaptureAndClearsTheCameraInput) {
    poll({.pads = {{2, 9}}});
    app::menu::begin_capture(app::kActionStart, CaptureKind::Gamepad, 2);
    ASSERT_TRUE(app::menu::capture_active());
    app::menu::set_open(true);
    EXPECT_TRUE(app::menu::is_open());
    EXPECT_FALSE(app::menu::capture_active());
    EXPECT_EQ(camera_resets, 1);
    app::menu::begin_capture(app::kActionStart, CaptureKind::Keyboard, 0);
    app::menu::set_open(false);
    EXPECT_FALSE(app::menu::is_open());
    EXPECT_FALSE(app::menu::capture_active());
    EXPECT_EQ(camera_resets, 2);
}

TEST_F(PcMenuGate, ACaptureStartsOnlyForAnActionAndPlayerThatExist) {
    poll({.pads = {{1, 42}, {3, 7}}});
    struct Start {
        int action;
        CaptureKind kind;
        int player;
        std::optional<app::menu::CaptureState> capture;
    };
    const Start starts[] = {
        {20, CaptureKind::Keyboard, 0, std::nullopt},
        {-1, CaptureKind::Keyboard, 0, std::nullopt},
        {0, CaptureKind::Keyboard, 4, std::nullopt},
        {0, CaptureKind::Keyboard, -1, std::nullopt},
        {0, CaptureKind::Gamepad, 0, std::nullopt},  // no controller
        {19, CaptureKind::Keyboard, 0, app::menu::CaptureState{19, CaptureKind::Keyboard, 0, -1, false}},
        {7, CaptureKind::Gamepad, 1, app::menu::CaptureState{7, CaptureKind::Gamepad, 1, 42, false}},
        {0, CaptureKind::Gamepad, 3, app::menu::CaptureState{0, CaptureKind::Gamepad, 3, 7, false}},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(std::to_string(start.action) + " for player " + std::to_string(start.player));
        app::menu::cancel_capture();
        app::menu::begin_capture(start.action, start.kind, start.player);
        const app::menu::CaptureState capture = app::menu::capture();
        if (!start.capture) {
            EXPECT_EQ(capture.action, -1);
            continue;
        }
        EXPECT_EQ(capture.action, start.capture->action);
        EXPECT_EQ(capture.kind, start.capture->kind);
        EXPECT_EQ(capture.player, start.capture->player);
        EXPECT_EQ(capture.instance_id, start.capture->instance_id);
        EXPECT_FALSE(capture.armed);
    }
    app::menu::cancel_capture();
    EXPECT_FALSE(app::menu::capture_active());
}

TEST_F(PcMenuGate, TheShellReachesTheMenuThroughItsSlots) {
    app::menu::install_pc_menu();
    app::InputSnapshot snapshot = snapshot_of({.keys = {kKeyA}});
    EXPECT_FALSE(app::pc_menu_filter_input(snapshot));
    EXPECT_EQ(held_keys(snapshot), std::vector<int>{kKeyA});
    app::menu::set_open(true);
    EXPECT_TRUE(app::pc_menu_is_open());
    EXPECT_TRUE(app::pc_menu_filter_input(snapshot));
    EXPECT_EQ(held_keys(snapshot), std::vector<int>{});
    app::menu::begin_capture(app::kActionA, CaptureKind::Keyboard, 0);
    EXPECT_TRUE(app::pc_menu_capture_active());
    EXPECT_FALSE(app::pc_menu_take_exit_request());
    app::menu::request_exit();
    EXPECT_TRUE(app::pc_menu_take_exit_request());
    EXPECT_FALSE(app::pc_menu_take_exit_request()) << "taken once";
    app::pc_menu_filter_input.uninstall();
    app::pc_menu_is_open.uninstall();
    app::pc_menu_capture_active.uninstall();
    app::pc_menu_take_exit_request.uninstall();
}

}  // namespace
