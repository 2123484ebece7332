// The menu's tabs driven by navigation input: every control reaches the settings through its
// setter (the files in the program folder change at once), and the binding buttons start a capture
// whose popup can clear the binding.
#include "app/display_modes.h"
#include "app/input_bindings.h"
#include "pc_menu_fixture.h"
#include "pc_menu_pulses.h"
#include "runtime/native_hooks/localization.h"
#include "runtime/native_hooks/shell.h"
#include "sdl_test_session.h"

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using app::menu::CaptureKind;
using menu_test::item_id;
using menu_test::MenuTest;

std::vector<std::array<bool, 8>> g_cheats_handed_on;

class MenuTabs : public MenuTest {
protected:
    MenuTabs() { open(); }

    void select_player(int player) {
        const std::string tab = "Player " + std::to_string(player + 1);
        activate(body(), tab_item("Controls", {"##PlayerControlsTabs", tab.c_str()}));
        ui.frame();
    }
    // The one table drawn in the last frame: the shown player's bindings.
    const ImGuiTable* bindings() const {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        for (int n = 0; n < g.Tables.GetMapSize(); ++n) {
            if (const ImGuiTable* table = g.Tables.TryGetMapData(n); table && table->LastFrameActive == g.FrameCount) {
                return table;
            }
        }
        return nullptr;
    }
    ImGuiWindow* bindings_table() const { return bindings()->InnerWindow; }
    // A button of the bindings table: the keyboard or gamepad code's name, in the action's row.
    ImGuiID binding_button(int action, CaptureKind kind, std::int32_t code) const {
        const std::string label = kind == CaptureKind::Keyboard ? app::key_code_name(code) + "##key"
                                                                : app::gamepad_code_name(code) + "##gamepad";
        return item_id(menu_test::int_id(bindings()->ID, action), {label.c_str()});
    }
    int table_rows() const { return bindings()->CurrentRow; }  // the header is row 0
};

// The capture the gate runs: none, or this action of this player's keyboard or controller.
void expect_capture(int action, CaptureKind kind, int player, std::int32_t instance_id) {
    const app::menu::CaptureState capture = app::menu::capture();
    EXPECT_EQ(capture.action, action);
    if (action >= 0) {
        EXPECT_EQ(capture.kind, kind);
        EXPECT_EQ(capture.player, player);
        EXPECT_EQ(capture.instance_id, instance_id);
    }
}

TEST_F(MenuTabs, TheProfileButtonsSwitchTheProfileOnceConfirmedAndTheControlsShowIt) {
    activate(body(), tab_item("Game", {"Original"}));
    ImGuiWindow* popup = ui.window("Apply profile?");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(stored().render_resolution, app::kResolutionAuto) << "asking is not applying";
    activate(popup, item_id(popup->ID, {"Apply"}));
    app::PcSettings s = stored();
    EXPECT_EQ(s.render_resolution, app::kResolutionOriginal);
    EXPECT_EQ(s.frame_rate_mode, app::kFrameRateOriginal);
    EXPECT_FALSE(s.autosave);
    EXPECT_FALSE(s.camera_modern);
    EXPECT_EQ(s.draw_distance, 1.0f);
    EXPECT_EQ(ui.text(menu()).find("Camera stick speed"), std::string::npos) << "the copy was reloaded";

    activate(body(), tab_item("Game", {"Modern"}));
    popup = ui.window("Apply profile?");
    ASSERT_NE(popup, nullptr);
    activate(popup, item_id(popup->ID, {"Apply"}));
    s = stored();
    EXPECT_EQ(s.render_resolution, app::kResolutionAuto);
    EXPECT_TRUE(s.autosave);
    EXPECT_NE(ui.text(menu()).find("Camera stick speed"), std::string::npos);
}

TEST_F(MenuTabs, AStraySpaceOnAProfileButtonChangesNothing) {
    activate(body(), tab_item("Game", {"Original"}));
    ASSERT_NE(ui.window("Apply profile?"), nullptr);
    press_space();  // the popup's Cancel has the cursor
    ui.frame();
    EXPECT_EQ(ui.window("Apply profile?"), nullptr);
    EXPECT_EQ(stored(), app::PcSettings{});
}

TEST_F(MenuTabs, TheGameTabsCheckboxesApplyAtOnce) {
    activate(body(), tab_item("Game", {"Autosave"}));
    EXPECT_FALSE(stored().autosave);
    activate(body(), tab_item("Game", {"Invert camera Y"}));
    EXPECT_TRUE(stored().camera_invert_y);
    activate(body(), tab_item("Game", {"Show FPS counter"}));
    EXPECT_TRUE(stored().show_fps);
    EXPECT_FALSE(stored().autosave) << "each change keeps the earlier ones";
}

TEST_F(MenuTabs, ALanguageChosenInTheComboIsStored) {
    native_localization_languages.install([] {
        return std::vector<NativeLanguage>{{"ja", "Original Japanese"}, {"en", "English"}};
    });
    native_localization_select_language.install([](const std::string& code) { return code; });
    ui.frame();
    activate(body(), tab_item("Game", {"Language"}));
    ImGuiWindow* list = ui.window("##Combo_00");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ui.text(list), "Original Japanese\nEnglish");
    activate(list, item_id(menu_test::int_id(list->ID, 1), {"English"}));
    EXPECT_EQ(stored().language, "en");
    EXPECT_NE(ui.text(menu()).find("English Language"), std::string::npos) << "the preview";
    native_localization_languages.uninstall();
    native_localization_select_language.uninstall();
}

struct FrameRateCase {
    const char* name;
    std::int32_t mode;
    std::uint32_t refresh_rate;
    bool slider;
    const char* display_line;  // null when none
};

class FrameRate : public MenuTabs, public ::testing::WithParamInterface<FrameRateCase> {};

TEST_P(FrameRate, TheLimitAndTheTargetShowOnlyWhereTheyApply) {
    const FrameRateCase& c = GetParam();
    app::PcSettings settings = app::get_pc_settings();
    settings.frame_rate_mode = c.mode;
    settings.frame_rate_limit = 90;
    app::pc_settings_apply(settings);
    app::display_set_refresh_rate(c.refresh_rate);
    select_tab("Graphics");
    const std::string text = ui.text(menu());
    EXPECT_EQ(text.find("90 FPS Frame rate limit") != std::string::npos, c.slider) << text;
    if (c.display_line != nullptr) {
        EXPECT_NE(text.find(c.display_line), std::string::npos) << text;
        EXPECT_NE(text.find("Smoother motion with the original game speed."), std::string::npos);
    } else {
        EXPECT_EQ(text.find("Display: "), std::string::npos) << text;
    }
    app::display_set_refresh_rate(0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FrameRate,
    ::testing::Values(FrameRateCase{"Original", app::kFrameRateOriginal, 144, false, nullptr},
                      FrameRateCase{"Manual", app::kFrameRateManual, 144, true, "Display: 144 Hz | Target: 90 FPS"},
                      FrameRateCase{"ManualUnknownRefresh", app::kFrameRateManual, 0, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTabs, WithoutDisplaysTheGraphicsTabSaysSo) {
    app::display_enumerate();  // SDL's video is not up: no displays
    select_tab("Graphics");
    EXPECT_NE(ui.text(menu()).find("No displays were reported by SDL."), std::string::npos);
}

TEST_F(MenuTabs, AMonitorAndAWindowSizeChosenAreStored) {
    const app_test::SdlSession sdl;
    app::display_enumerate();
    const std::vector<app::DisplayInfo> displays = app::monitor_list_copy();
    ASSERT_FALSE(displays.empty());
    const app::DisplayModeInfo desktop = displays[0].desktop_mode;
    ASSERT_GT(desktop.width, 0);
    select_tab("Graphics");

    activate(body(), tab_item("Graphics", {"Monitor"}));
    ImGuiWindow* list = ui.window("##Combo_00");
    ASSERT_NE(list, nullptr);
    activate(list, item_id(menu_test::int_id(list->ID, 0), {displays[0].name.c_str()}));
    app::PcSettings s = stored();
    EXPECT_EQ(s.display_index, 0);
    EXPECT_EQ(s.display_width, desktop.width);
    EXPECT_EQ(s.display_height, desktop.height);
    EXPECT_EQ(s.display_refresh_rate, desktop.refresh_rate);

    activate(body(), tab_item("Graphics", {"Output resolution"}));
    list = ui.window("##Combo_00");
    ASSERT_NE(list, nullptr);
    EXPECT_NE(ui.text(list).find("1920 x 1080"), std::string::npos);
    activate(list, item_id(list->ID, {"1920 x 1080"}));
    s = stored();
    EXPECT_EQ(s.display_width, 1920);
    EXPECT_EQ(s.display_height, 1080);
    EXPECT_EQ(s.display_refresh_rate, 0);
    EXPECT_NE(ui.text(menu()).find("1920 x 1080 Output resolution Refresh"), std::string::npos) << ui.text(menu());
}

TEST_F(MenuTabs, TheVolumeSliderAppliesEachStep) {
    select_tab("Audio");
    activate(body(), tab_item("Audio", {"Master volume"}));
    set_key(80, true);  // left arrow: the slider takes it while active
    ui.frame();
    set_key(80, false);
    ui.frame();
    EXPECT_EQ(stored().volume, 99);
}

// Left and Right step a slider as soon as the cursor is on it; Up and Down still move.
TEST_F(MenuTabs, TheArrowsStepTheSliderTheCursorIsOn) {
    select_tab("Audio");
    ui.focus(body(), tab_item("Audio", {"Master volume"}));
    ui.frame();
    for (const auto& [scancode, volume] : {std::pair{80, 95}, std::pair{80, 90}, std::pair{79, 95}}) {
        set_key(scancode, true);
        ui.frame();
        set_key(scancode, false);
        ui.frame();
        EXPECT_EQ(stored().volume, volume);
    }
    EXPECT_EQ(GImGui->NavId, tab_item("Audio", {"Master volume"})) << "the cursor stays on the slider";
}

TEST_F(MenuTabs, DownFromTheAudioTabReachesItsSlider) {
    select_tab("Audio");
    ui.focus(body(), body_item({"##VelmPcMenuTabs", "Audio"}));
    ui.frame();
    set_key(81, true);
    ui.frame();
    set_key(81, false);
    ui.frames(2);
    EXPECT_EQ(GImGui->NavId, tab_item("Audio", {"Master volume"}));
}

struct CheatCase {
    const char* label;
    int flag;
};

class CheatToggle : public MenuTabs, public ::testing::WithParamInterface<CheatCase> {};

TEST_P(CheatToggle, HandsAllEightFlagsOn) {
    g_cheats_handed_on.clear();
    native_cheats_set.install([](const std::array<bool, 8>& cheats) { g_cheats_handed_on.push_back(cheats); });
    select_tab("Cheats");
    activate(body(), tab_item("Cheats", {GetParam().label}));
    std::array<bool, 8> expected{};
    expected[GetParam().flag] = true;
    ASSERT_FALSE(g_cheats_handed_on.empty());
    EXPECT_EQ(g_cheats_handed_on.front(), expected);
    native_cheats_set.uninstall();
    EXPECT_EQ(stored().cheats, expected);
}

INSTANTIATE_TEST_SUITE_P(Flags, CheatToggle,
                         ::testing::Values(CheatCase{"Infinite HP", 0}, CheatCase{"Item 1 (99)", 1},
                                           CheatCase{"Item 8 (99)", 6}, CheatCase{"Item 11 (99)", 7}));

TEST_F(MenuTabs, TheCheatsTabNamesEveryItem) {
    select_tab("Cheats");
    const std::string text = ui.text(menu());
    for (const char* label : {"Infinite HP", "Item 1 (99)", "Item 2 (99)", "Item 3 (99)", "Item 4 (99)", "Item 5 (99)",
                              "Item 8 (99)", "Item 11 (99)", "Each enabled item stays at 99, including after use."}) {
        EXPECT_NE(text.find(label), std::string::npos) << label;
    }
}

TEST_F(MenuTabs, PlayerTwoHasNoZoomRows) {
    select_tab("Controls");
    EXPECT_EQ(table_rows(), 20);
    select_player(1);
    EXPECT_EQ(table_rows(), 18);
    select_player(3);
    EXPECT_EQ(table_rows(), 18);
    select_player(0);
    EXPECT_EQ(table_rows(), 20);
}

struct PadLineCase {
    const char* name;
    bool connected;
    const char* pad_name;
    const char* line;
};

class PadLine : public MenuTabs, public ::testing::WithParamInterface<PadLineCase> {};

TEST_P(PadLine, NamesTheControllerAndShowsTheDeadZone) {
    if (GetParam().connected) {
        connect(0, GetParam().pad_name);
    }
    app::input_set_dead_zone(0.375f, 0);
    select_tab("Controls");
    const std::string text = ui.text(menu());
    EXPECT_NE(text.find(GetParam().line), std::string::npos) << text;
    EXPECT_NE(text.find("38% Stick dead zone"), std::string::npos) << "rounded to the nearest percent";
}

INSTANTIATE_TEST_SUITE_P(Pads, PadLine,
                         ::testing::Values(PadLineCase{"NotConnected", false, "",
                                                       "Gamepad: not connected. Assign keys to play on the keyboard."},
                                           PadLineCase{"Named", true, "Pad one", "Gamepad: Pad one"},
                                           PadLineCase{"Unnamed", true, "", "Gamepad: SDL controller"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTabs, ABindingButtonStartsACaptureAndItsPopup) {
    select_tab("Controls");
    ASSERT_NE(bindings_table(), nullptr);
    activate(bindings_table(), binding_button(app::kActionB, CaptureKind::Keyboard, 6));
    expect_capture(app::kActionB, CaptureKind::Keyboard, 0, -1);
    ImGuiWindow* popup = ui.window("Bind control");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ui.text(popup),
              "Bind control\nPlayer 1: B\nRelease the current key, then press the new key.\nClear binding Cancel");
    EXPECT_TRUE(ui.window("##VelmPcMenu")->DC.NavLayersActiveMask != 0);

    app::menu::cancel_capture();
    ui.frames(2);
    EXPECT_EQ(ui.window("Bind control"), nullptr) << "the popup closes when the capture ends";
}

TEST_F(MenuTabs, AGamepadBindingButtonNeedsTheController) {
    select_tab("Controls");
    select_player(1);
    activate(bindings_table(), binding_button(app::kActionZ, CaptureKind::Gamepad, 109));
    expect_capture(-1, CaptureKind::Gamepad, 1, -1);
    EXPECT_EQ(ui.window("Bind control"), nullptr) << "disabled without a controller";

    connect(1, "Pad two");
    ui.frame();
    activate(bindings_table(), binding_button(app::kActionZ, CaptureKind::Gamepad, 109));
    expect_capture(app::kActionZ, CaptureKind::Gamepad, 1, 101);
    ImGuiWindow* popup = ui.window("Bind control");
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(ui.text(popup).find(
                  "Player 2: Z\nRelease the current control, then press a button, trigger, or stick direction."),
              std::string::npos);
}

// While a keyboard capture runs the gate takes the next key for the binding, so the bind popup's
// buttons are clicked.
struct ClearCase {
    const char* name;
    int player;
    int action;
    CaptureKind kind;
    std::int32_t code;  // bound by default
};

class ClearBinding : public MenuTabs, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearBinding, StoresTheUnboundCodeAndEndsTheCapture) {
    const ClearCase& c = GetParam();
    connect(c.player, "Pad");
    select_tab("Controls");
    select_player(c.player);
    activate(bindings_table(), binding_button(c.action, c.kind, c.code));
    ImGuiWindow* popup = ui.window("Bind control");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ui.click(popup, "Clear binding"));

    const app::PlayerBindings bindings = stored().bindings[c.player];
    const app::PlayerBindings defaults = app::default_player_bindings(c.player);
    if (c.kind == CaptureKind::Keyboard) {
        EXPECT_EQ(bindings.keys[c.action], app::kUnboundKey);
        EXPECT_EQ(bindings.gamepad, defaults.gamepad);
    } else {
        EXPECT_EQ(bindings.gamepad[c.action], app::kUnboundGamepad);
        EXPECT_EQ(bindings.keys, defaults.keys);
    }
    EXPECT_LT(app::menu::capture().action, 0);
    EXPECT_EQ(ui.window("Bind control"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClearBinding,
                         ::testing::Values(ClearCase{"PlayerOneKey", 0, app::kActionCUp, CaptureKind::Keyboard, 12},
                                           ClearCase{"PlayerTwoPad", 1, app::kActionZ, CaptureKind::Gamepad, 109}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTabs, CancelInTheBindPopupLeavesTheBinding) {
    select_tab("Controls");
    activate(bindings_table(), binding_button(app::kActionStart, CaptureKind::Keyboard, 40));
    ImGuiWindow* popup = ui.window("Bind control");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ui.click(popup, "Cancel"));
    EXPECT_LT(app::menu::capture().action, 0);
    EXPECT_EQ(ui.window("Bind control"), nullptr);
    EXPECT_EQ(stored().bindings[0], app::default_player_bindings(0));
}

TEST_F(MenuTabs, RestoreDefaultsAndBackgroundInputGoThroughTheirSetters) {
    app::input_bindings_set(app::kActionA, false, 30, 2);
    select_tab("Controls");
    select_player(2);
    activate(body(), tab_item("Controls", {"##PlayerControlsTabs", "Player 3", "Restore defaults for this player"}));
    EXPECT_EQ(stored().bindings[2], app::default_player_bindings(2));

    activate(body(), tab_item("Controls", {"Background gamepad input"}));
    EXPECT_FALSE(stored().background_gamepad_input);
}

}  // namespace

namespace {

// ---- Navigation timed by the clock ----------------------------------------------------------------

// The menu's input polls and UI frames read this clock; the test moves it. ImGui's frame time is
// the frame interval, as the window's back end measures it.
std::chrono::steady_clock::time_point g_now;

struct TimedInput {
    const char* name;
    int frame_ms;    // one UI frame every this many ms, from 0
    int press_ms;    // held from here
    int release_ms;  // to here (not included)
    int length_ms;
    int volume;  // the volume after the D-pad's Left on the slider: 100 less 5 per step
};

class TimedNavigation : public MenuTabs, public ::testing::WithParamInterface<TimedInput> {
protected:
    TimedNavigation() {
        g_now = std::chrono::steady_clock::now();
        app::menu::set_navigation_clock([] { return g_now; });
        connect(0, "Menu pad");
    }
    ~TimedNavigation() override { app::menu::set_navigation_clock(nullptr); }

    // The input is polled every 5 ms and at the press and the release; `hold` sets it.
    void run(const TimedInput& c, const std::function<void(bool)>& hold) {
        ImGui::GetIO().DeltaTime = float(c.frame_ms) / 1000.0f;
        const auto start = g_now;
        for (int t = 0; t <= c.length_ms; ++t) {
            g_now = start + std::chrono::milliseconds(t);
            if (t % 5 == 0 || t == c.press_ms || t == c.release_ms) {
                hold(t >= c.press_ms && t < c.release_ms);
            }
            if (t % c.frame_ms == 0) {
                ui.frame();
            }
        }
        ui.frames(2);
    }
};

// Left on the D-pad steps the slider once per press, then again 400 ms into the hold and every
// 100 ms after, whatever the frame rate, as far as it can show them: each step is a frame with the
// button down and one with it up. A press made between two frames is taken by the next.
//   60 fps, 1 s: steps at 0, 400, 512, 608, 704, 800, 912 ms (frames every 16 ms), 7.
//   11 fps, 1 s: frames every 91 ms; steps at 0, 455, 637, 819 (the ones due at 546 and 728 fall
//   on frames that show the button up), 4.
TEST_P(TimedNavigation, TheDpadStepsTheSliderByTimeNotByFrames) {
    const TimedInput& c = GetParam();
    select_tab("Audio");
    ui.focus(body(), tab_item("Audio", {"Master volume"}));
    ui.frame();
    run(c, [&](bool held) { set_control(0, 13, held ? 1.0f : 0.0f); });
    EXPECT_EQ(stored().volume, c.volume);
}

INSTANTIATE_TEST_SUITE_P(Holds, TimedNavigation,
                         ::testing::Values(TimedInput{"AQuarterSecondAt11Fps", 91, 0, 250, 400, 95},
                                           TimedInput{"AQuarterSecondAt60Fps", 16, 0, 250, 400, 95},
                                           TimedInput{"ASecondAt60Fps", 16, 0, 1000, 1100, 65},
                                           TimedInput{"ASecondAt11Fps", 91, 0, 1000, 1100, 80},
                                           TimedInput{"ATapBetweenTwoFramesAt11Fps", 91, 100, 160, 300, 95}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 60 ms tap of A that falls between two frames at 11 fps still presses the button.
TEST_F(TimedNavigation, AShortTapOfAPressesTheButton) {
    ui.focus(menu(), menu_item({"Exit game"}));
    ui.frame();
    run({"Tap", 91, 100, 160, 300, 0}, [&](bool held) { set_control(0, 0, held ? 1.0f : 0.0f); });
    EXPECT_NE(ui.window("Exit game?"), nullptr);
}

}  // namespace
