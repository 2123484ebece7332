// The menu window's drawing pass on a headless ImGui context: its layout at a scale from the work
// area, how navigation input reaches it, the footer and its confirmation popups, the binding
// popup, the overlays and the FPS meter.
#include "app/display_modes.h"
#include "native/reset_request.h"
#include "pc_menu_fixture.h"
#include "pc_menu_fps_meter.h"
#include "pc_menu_overlays.h"
#include "runtime/native_hooks/game_loop.h"
#include "runtime/native_hooks/shell.h"
#include "sdl_test_session.h"

#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using menu_test::item_id;
using menu_test::kButtonA;
using menu_test::kButtonBack;
using menu_test::kKeypadEnter;
using menu_test::kReturn;
using menu_test::kSpace;
using menu_test::MenuTest;

// ---- Layout -------------------------------------------------------------------------------------

struct LayoutCase {
    float work_width;
    float work_height;
    ImVec2 size;        // min(work - 48 x scale, (760, 500) x scale), scale = height / 720
    ImVec2 position;    // centred
    ImVec2 padding;     // (22, 18) x scale
    float font_pixels;  // 15 x scale, rounded, at least 8: the size the font is rasterised at
};

class MenuLayout : public MenuTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    MenuLayout() : MenuTest(GetParam().work_width, GetParam().work_height) {}
};

TEST_P(MenuLayout, TheWindowIsSizedAndCentredByTheScaleAndTheStyleIsPutBack) {
    const LayoutCase& c = GetParam();
    const ImGuiStyle before = ImGui::GetStyle();
    open();
    ImGuiWindow* window = menu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Size.x, c.size.x);
    EXPECT_EQ(window->Size.y, c.size.y);
    EXPECT_EQ(window->Pos.x, c.position.x);
    EXPECT_EQ(window->Pos.y, c.position.y);
    EXPECT_EQ(window->WindowPadding.x, c.padding.x);
    EXPECT_EQ(window->WindowPadding.y, c.padding.y);

    // The font is rasterised at the scale's size: "PC menu" is drawn at 1, pixel for pixel, and
    // "Velmarch-3" at 1.18 times that.
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, c.font_pixels);
    const std::vector<float> scales = ui.glyph_scales(window);
    ASSERT_GT(scales.size(), 11u);
    EXPECT_GT(scales[0], 1.0f);
    EXPECT_EQ(scales[10], 1.0f);

    const ImGuiStyle& after = ImGui::GetStyle();
    EXPECT_EQ(after.WindowPadding.x, before.WindowPadding.x);
    EXPECT_EQ(after.ItemSpacing.y, before.ItemSpacing.y);
    EXPECT_EQ(after.FramePadding.x, before.FramePadding.x);
    EXPECT_EQ(after.WindowRounding, before.WindowRounding);
    EXPECT_EQ(after.Colors[ImGuiCol_WindowBg].w, before.Colors[ImGuiCol_WindowBg].w);
    EXPECT_EQ(ImGui::GetIO().FontGlobalScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    WorkAreas, MenuLayout,
    ::testing::Values(LayoutCase{1440.0f, 1080.0f, {1140.0f, 750.0f}, {150.0f, 165.0f}, {33.0f, 27.0f}, 23.0f},
                      LayoutCase{800.0f, 360.0f, {380.0f, 250.0f}, {210.0f, 55.0f}, {11.0f, 9.0f}, 8.0f},
                      // Narrow: the width is the work area's less the margin.
                      LayoutCase{700.0f, 720.0f, {652.0f, 500.0f}, {24.0f, 110.0f}, {22.0f, 18.0f}, 15.0f}));

// Down to the game's 320 x 240 every tab fits: scrolled through from top to bottom, the window
// draws no glyph past its edges (a label cut off), and its long labels and the footer's buttons
// are drawn whole.
struct SmallWindowCase {
    const char* name;
    float width;
    float height;
};

class SmallWindow : public MenuTest, public ::testing::WithParamInterface<SmallWindowCase> {
protected:
    SmallWindow() : MenuTest(GetParam().width, GetParam().height) {}
};

// Each tab's part scrolls between the header and the footer: scrolled from top to bottom it shows
// every label inside the menu window, and the footer's hint and buttons stay whole inside it.
TEST_P(SmallWindow, EveryTabFitsItsLabelsAndTheFooter) {
    struct Tab {
        const char* name;
        std::vector<const char*> labels;
    };
    const std::vector<Tab> tabs = {
        {"Game", {"Settings profiles", "Show FPS counter", "Autosave"}},
        {"Graphics", {"Object / NPC draw distance", "Game render resolution", "Texture filtering"}},
        {"Audio", {"Master volume"}},
        {"Controls", {"Background gamepad input", "Restore defaults for this player"}},
        {"Cheats", {"Infinite HP", "Item 11 (99)"}},
    };
    // The Graphics tab with its monitor rows, as on a machine with a display.
    const app_test::SdlSession sdl;
    app::display_enumerate();
    ASSERT_FALSE(app::monitor_list_copy().empty());
    open();
    for (const Tab& tab : tabs) {
        select_tab(tab.name);
        ImGuiWindow* window = menu();
        ImGuiWindow* part = body();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(part, nullptr);
        const ImRect inside = window->Rect();
        std::string seen;
        for (float y = 0.0f; y < 20.0f * part->Size.y; y += part->Size.y * 0.5f) {
            scroll_body_to(std::min(y, part->ScrollMax.y));
            ui.frames(2);
            EXPECT_EQ(ui.text_outside(window, inside.Min.x, inside.Max.x), "")
                << tab.name << " scrolled to " << part->Scroll.y << ":\n"
                << ui.text(window);
            EXPECT_EQ(window->Scroll.y, 0.0f) << "the menu window itself never scrolls";
            // Only what is drawn whole counts as seen: a label cut at the part's or the window's
            // bottom edge is not shown.
            seen += ui.text_whole_inside(window, inside) + "\n";
            // Header, tabs' part and footer all end inside the window, above its bottom margin.
            EXPECT_LE(window->DC.CursorMaxPos.y, inside.Max.y - window->WindowPadding.y + 0.5f) << tab.name;
            EXPECT_LE(part->Rect().Max.y, inside.Max.y) << tab.name;
            if (part->Scroll.y >= part->ScrollMax.y) {
                break;
            }
        }
        std::vector<const char*> labels = tab.labels;
        labels.insert(labels.end(), {"Escape / Back: close menu", "Continue", "Reset game", "Exit game"});
        for (const char* label : labels) {
            EXPECT_NE(seen.find(label), std::string::npos) << tab.name << ": " << label << " in\n" << seen;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallWindow,
                         ::testing::Values(SmallWindowCase{"TheGamesOwn", 320.0f, 240.0f},
                                           SmallWindowCase{"Wide", 427.0f, 240.0f},
                                           SmallWindowCase{"HalfHeight", 1280.0f, 360.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ClosedOnlyTheOverlaysAreDrawn) {
    ui.frames(2);
    EXPECT_EQ(menu(), nullptr);
}

TEST_F(MenuTest, OpenTheViewportIsDimmedAndInputCaptured) {
    open();
    const ImDrawList* background = ImGui::GetBackgroundDrawList();
    ASSERT_GE(background->VtxBuffer.Size, 4);
    EXPECT_EQ(background->VtxBuffer[0].col, IM_COL32(0, 0, 0, 145));
    EXPECT_EQ(background->VtxBuffer[0].pos.x, 0.0f);
    EXPECT_EQ(background->VtxBuffer[2].pos.x, 1280.0f);
    EXPECT_EQ(background->VtxBuffer[2].pos.y, 720.0f);
    EXPECT_TRUE(ImGui::GetIO().WantCaptureKeyboard);
    EXPECT_TRUE(ImGui::GetIO().WantCaptureMouse);
}

TEST_F(MenuTest, TheHeaderNamesTheMenuAndShowsASettingsError) {
    open();
    std::string text = ui.text(menu());
    EXPECT_EQ(text.substr(0, text.find('\n')), "Velmarch-3 PC menu");
    EXPECT_EQ(text.find("Settings error"), std::string::npos);

    app_test::write_text(folder.path() / app::kPcSettingsFileName, "{ not json");
    app::pc_settings_load(folder.path());
    ui.frame();
    text = ui.text(menu());
    EXPECT_NE(text.find("Settings error: Settings could not be loaded"), std::string::npos) << text;
}

// ---- Navigation ---------------------------------------------------------------------------------

bool popup_shown(const menu_test::HeadlessImGui& ui, const char* name) { return ui.window(name) != nullptr; }

TEST_F(MenuTest, AReturnHeldWhileTheMenuOpensActivatesNothingUntilPressedAgain) {
    set_key(kReturn, true);
    ui.frames(2);
    EXPECT_FALSE(ImGui::GetIO().KeysDown[kReturn]) << "while closed no navigation key reaches ImGui";
    EXPECT_EQ(ImGui::GetIO().NavInputs[ImGuiNavInput_Activate], 0.0f);

    // Still held as the menu opens: the gate's navigation snapshot shows it released until it is
    // let go and pressed again.
    open();
    ui.focus(menu(), menu_item({"Exit game"}));
    set_key(kReturn, true);
    ui.frames(4);
    EXPECT_FALSE(popup_shown(ui, "Exit game?"));

    set_key(kReturn, false);
    ui.frame();
    EXPECT_FALSE(popup_shown(ui, "Exit game?"));
    set_key(kReturn, true);
    ui.frame();
    EXPECT_TRUE(popup_shown(ui, "Exit game?"));
}

TEST_F(MenuTest, AHeldKeyActivatesOnce) {
    open();
    ui.focus(body(), body_item({"##VelmPcMenuTabs", "Game", "Autosave"}));
    set_key(kSpace, true);
    ui.frames(5);
    EXPECT_FALSE(stored().autosave) << "one toggle from true";
}

struct PressCase {
    const char* name;
    int key;      // a scancode, or -1 for a gamepad control
    int player;   // the pad pressed
    int control;  // its control
    int menu_player;
    bool menu_player_connected;  // false: it chose the menu and was unplugged
    bool focus;                  // without focus or background input the gate refuses input
    // The press arrives with a new controller in the pad's place: the gate passes it on unmasked
    // (it toggles nothing, not even on Back), so only the window can ignore it.
    bool replugged;
    bool activates;
};

class MenuPress : public MenuTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(MenuPress, OnlyTheMenusOwnControlsActivateAButton) {
    const PressCase& c = GetParam();
    connect(c.menu_player, "Menu pad");
    connect(1, "Pad two");
    menu_test::choose_menu_player(input, c.menu_player);
    if (!c.menu_player_connected) {
        disconnect(c.menu_player);
    }
    open();
    ui.focus(menu(), menu_item({"Exit game"}));
    input.focus = c.focus;
    if (c.replugged) {
        input.pads[c.player].instance_id += 100;
    }
    if (c.key >= 0) {
        set_key(c.key, true);
    } else {
        set_control(c.player, c.control, 0.75f);
    }
    ui.frame();
    ASSERT_TRUE(app::menu::is_open()) << "the press reached an open menu";
    EXPECT_EQ(popup_shown(ui, "Exit game?"), c.activates);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, MenuPress,
    ::testing::Values(PressCase{"Space", kSpace, 0, 0, 0, false, true, false, true},
                      PressCase{"Return", kReturn, 0, 0, 0, false, true, false, true},
                      PressCase{"KeypadEnter", kKeypadEnter, 0, 0, 0, false, true, false, true},
                      PressCase{"Tab", 43, 0, 0, 0, false, true, false, false},
                      PressCase{"MenuPlayersA", -1, 0, kButtonA, 0, true, true, false, true},
                      PressCase{"ThirdPlayerAsMenuPlayer", -1, 2, kButtonA, 2, true, true, false, true},
                      PressCase{"MenuPlayersBack", -1, 0, kButtonBack, 0, true, true, true, false},
                      PressCase{"AWhileInputIsRefused", -1, 0, kButtonA, 0, true, false, false, false},
                      PressCase{"AnotherPlayersA", -1, 1, kButtonA, 0, true, true, false, false},
                      PressCase{"AWithoutThePad", -1, 0, kButtonA, 0, false, true, false, false},
                      // With the menu player gone the first connected one navigates.
                      PressCase{"TheFirstConnectedPadStandsIn", -1, 1, kButtonA, 0, false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct PadMappingCase {
    int control;
    float value;
    ImGuiNavInput input;
    float reported;
};

class PadMapping : public MenuTest, public ::testing::WithParamInterface<PadMappingCase> {};

TEST_P(PadMapping, ButtonsPressAboveHalfAndStickDirectionsCountAboveATenth) {
    const PadMappingCase& c = GetParam();
    connect(0, "Pad one");
    open();
    set_control(0, c.control, c.value);
    app::menu::feed_navigation();
    EXPECT_EQ(ImGui::GetIO().NavInputs[c.input], c.reported);
    EXPECT_TRUE(ImGui::GetIO().BackendFlags & ImGuiBackendFlags_HasGamepad);
}

INSTANTIATE_TEST_SUITE_P(Controls, PadMapping,
                         ::testing::Values(PadMappingCase{1, 0.51f, ImGuiNavInput_Cancel, 1.0f},
                                           PadMappingCase{1, 0.5f, ImGuiNavInput_Cancel, 0.0f},
                                           PadMappingCase{2, 1.0f, ImGuiNavInput_Menu, 1.0f},
                                           PadMappingCase{3, 1.0f, ImGuiNavInput_Input, 1.0f},
                                           PadMappingCase{11, 1.0f, ImGuiNavInput_DpadUp, 1.0f},
                                           PadMappingCase{12, 1.0f, ImGuiNavInput_DpadDown, 1.0f},
                                           PadMappingCase{13, 1.0f, ImGuiNavInput_DpadLeft, 1.0f},
                                           PadMappingCase{14, 1.0f, ImGuiNavInput_DpadRight, 1.0f},
                                           PadMappingCase{9, 1.0f, ImGuiNavInput_FocusPrev, 1.0f},
                                           PadMappingCase{10, 1.0f, ImGuiNavInput_TweakFast, 1.0f},
                                           // Left stick: left X negative, positive, left Y negative (up), positive.
                                           PadMappingCase{21, 0.25f, ImGuiNavInput_LStickLeft, 0.25f},
                                           PadMappingCase{22, 0.625f, ImGuiNavInput_LStickRight, 0.625f},
                                           PadMappingCase{23, 0.1f, ImGuiNavInput_LStickUp, 0.0f},
                                           PadMappingCase{24, 0.125f, ImGuiNavInput_LStickDown, 0.125f}));

TEST_F(MenuTest, NoGamepadInputReachesImGuiDuringACaptureOrWithoutAPad) {
    open();
    app::menu::feed_navigation();
    EXPECT_FALSE(ImGui::GetIO().BackendFlags & ImGuiBackendFlags_HasGamepad);
    connect(0, "Pad one");
    app::menu::begin_capture(app::kActionA, app::menu::CaptureKind::Gamepad, 0);
    // Pressed after the capture began, before it armed: the gate neither masks nor takes it.
    set_control(0, 11, 1.0f);
    ASSERT_EQ(app::menu::capture().action, app::kActionA);
    app::menu::feed_navigation();
    EXPECT_TRUE(ImGui::GetIO().BackendFlags & ImGuiBackendFlags_HasGamepad);
    EXPECT_EQ(ImGui::GetIO().NavInputs[ImGuiNavInput_DpadUp], 0.0f);
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
    EXPECT_TRUE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard);
    EXPECT_TRUE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableGamepad);
}

// ---- Footer and confirmations -------------------------------------------------------------------

std::vector<int> g_runtime_resets;

TEST_F(MenuTest, ContinueClosesTheMenu) {
    open();
    activate(menu(), menu_item({"Continue"}));
    EXPECT_FALSE(app::menu::is_open());
    EXPECT_EQ(menu(), nullptr);
}

TEST_F(MenuTest, ResetClosesTheMenuAndRequestsTheGamesReset) {
    g_runtime_resets.clear();
    velm::native_session::install_reset_request_hooks();
    native_runtime_request_reset.install([](std::uint8_t*) { g_runtime_resets.push_back(1); });
    open();
    activate(menu(), menu_item({"Reset game"}));
    ImGuiWindow* popup = ui.window("Reset game?");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ui.text(popup),
              "Reset game?\nReturn to the opening screen?\nUnsaved progress will be lost.\nReset Cancel");
    velm_native_perform_requested_reset(nullptr);
    EXPECT_TRUE(g_runtime_resets.empty()) << "asking is not resetting";

    activate(popup, item_id(popup->ID, {"Reset"}));
    EXPECT_FALSE(app::menu::is_open());
    velm_native_perform_requested_reset(nullptr);
    EXPECT_EQ(g_runtime_resets.size(), 1u);
}

TEST_F(MenuTest, ExitSetsTheExitRequestAndCancelDoesNot) {
    open();
    activate(menu(), menu_item({"Exit game"}));
    ImGuiWindow* popup = ui.window("Exit game?");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ui.text(popup), "Exit game?\nExit Velmarch-3?\nExit Cancel");
    activate(popup, item_id(popup->ID, {"Cancel"}));
    EXPECT_EQ(ui.window("Exit game?"), nullptr);
    EXPECT_FALSE(app::menu::take_exit_request());

    activate(menu(), menu_item({"Exit game"}));
    popup = ui.window("Exit game?");
    ASSERT_NE(popup, nullptr);
    activate(popup, item_id(popup->ID, {"Exit"}));
    EXPECT_TRUE(app::menu::take_exit_request());
}

// A Space or Return at once after Reset game or Exit game keeps the game: Cancel has the cursor.
TEST_F(MenuTest, TheDestructivePopupsOpenWithTheCursorOnCancel) {
    g_runtime_resets.clear();
    velm::native_session::install_reset_request_hooks();
    native_runtime_request_reset.install([](std::uint8_t*) { g_runtime_resets.push_back(1); });
    open();
    for (const char* button : {"Reset game", "Exit game"}) {
        SCOPED_TRACE(button);
        activate(menu(), menu_item({button}));
        press_space();
        ui.frame();
        EXPECT_EQ(ui.window("Reset game?"), nullptr);
        EXPECT_EQ(ui.window("Exit game?"), nullptr);
        EXPECT_TRUE(app::menu::is_open());
    }
    velm_native_perform_requested_reset(nullptr);
    EXPECT_TRUE(g_runtime_resets.empty());
    EXPECT_FALSE(app::menu::take_exit_request());
}

TEST_F(MenuTest, OpenedAgainTheCursorIsOnTheTabShown) {
    open();
    activate(body(), body_item({"##VelmPcMenuTabs", "Graphics"}));
    ui.frame();
    app::menu::set_open(false);
    ui.frames(2);
    open();
    EXPECT_EQ(GImGui->NavId, body_item({"##VelmPcMenuTabs", "Graphics"}));
}

TEST_F(MenuTest, APopupLeftOpenWhenTheMenuClosedDoesNotComeBack) {
    open();
    activate(menu(), menu_item({"Exit game"}));
    ASSERT_NE(ui.window("Exit game?"), nullptr);
    app::menu::set_open(false);
    ui.frames(2);
    open();
    EXPECT_EQ(ui.window("Exit game?"), nullptr);
}

// ---- Overlays -----------------------------------------------------------------------------------

struct OverlayCase {
    const char* name;
    app::menu::OverlayState state;
    const char* window;
    const char* text;
    ImVec4 colour;
};

const ImVec4 kOverlayGreen{0.72f, 1.0f, 0.76f, 1.0f};

class Overlay : public MenuTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(Overlay, ShowsItsTextInItsColour) {
    const OverlayCase& c = GetParam();
    for (int frame = 0; frame < 2; ++frame) {  // auto-sized windows take their size after their first frame
        ImGui::NewFrame();
        app::menu::draw_overlays(c.state, 1.0f);
        ImGui::Render();
    }
    ImGuiWindow* window = ui.window(c.window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ui.text(window), c.text);
    EXPECT_EQ(ui.text_colour(window), ImGui::ColorConvertFloat4ToU32(c.colour));
    EXPECT_EQ(window->Flags & ImGuiWindowFlags_NoInputs, ImGuiWindowFlags_NoInputs);
}

INSTANTIATE_TEST_SUITE_P(
    States, Overlay,
    ::testing::Values(
        OverlayCase{
            "Saved", {app::AutosaveResult::kSaved, false, std::nullopt}, "##VelmAutosave", "Autosave", kOverlayGreen},
        OverlayCase{"Failed",
                    {app::AutosaveResult::kFailed, false, std::nullopt},
                    "##VelmAutosave",
                    "Autosave failed",
                    {1.0f, 0.55f, 0.5f, 1.0f}},
        OverlayCase{"FpsBeforeTheFirstSample",
                    {app::AutosaveResult::kNone, true, std::nullopt},
                    "##OutputFPS",
                    "FPS --",
                    kOverlayGreen},
        OverlayCase{
            "Fps", {app::AutosaveResult::kNone, true, 60.41666666666666}, "##OutputFPS", "FPS 60.4", kOverlayGreen},
        OverlayCase{"Cheats",
                    {app::AutosaveResult::kNone, false, std::nullopt, true},
                    "##VelmCheatsIndicator",
                    "Cheats On",
                    kOverlayGreen},
        OverlayCase{"SettingsNotice",
                    {app::AutosaveResult::kNone, false, std::nullopt, false, true},
                    "##VelmSettingsNotice",
                    "Settings problem: Escape opens the menu for details",
                    {1.0f, 0.55f, 0.5f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, OverlaysSitInTheirCornersAndHideWhenThereIsNothingToShow) {
    ImGui::NewFrame();
    app::menu::draw_overlays({app::AutosaveResult::kNone, false, 30.0, false}, 1.0f);
    ImGui::Render();
    for (const char* name : {"##VelmAutosave", "##OutputFPS", "##VelmCheatsIndicator"}) {
        EXPECT_EQ(ui.window(name), nullptr) << name;
    }
    for (int frame = 0; frame < 3; ++frame) {  // auto-sized windows take their size after their first frame
        ImGui::NewFrame();
        app::menu::draw_overlays({app::AutosaveResult::kSaved, true, 30.0, true}, 1.0f);
        ImGui::Render();
    }
    const ImGuiWindow* autosave = ui.window("##VelmAutosave");
    const ImGuiWindow* fps = ui.window("##OutputFPS");
    const ImGuiWindow* cheats = ui.window("##VelmCheatsIndicator");
    ASSERT_TRUE(autosave && fps && cheats);
    EXPECT_EQ(autosave->Pos.x, 12.0f);
    EXPECT_EQ(autosave->Pos.y, 12.0f);
    EXPECT_EQ(fps->Pos.x + fps->Size.x, 1280.0f - 12.0f);
    EXPECT_EQ(fps->Pos.y, 12.0f);
    EXPECT_EQ(cheats->Pos.x + cheats->Size.x, 1280.0f - 12.0f);
    EXPECT_EQ(cheats->Pos.y + cheats->Size.y, 720.0f - 12.0f);
}

TEST_F(MenuTest, TheDrawingPassShowsTheFpsMeterWhenAskedAndTheCheatsMarkerWhileCheatsAreActive) {
    ui.frame();
    EXPECT_EQ(ui.window("##OutputFPS"), nullptr);
    EXPECT_EQ(ui.window("##VelmCheatsIndicator"), nullptr);

    app::PcSettings settings = app::get_pc_settings();
    settings.show_fps = true;
    app::pc_settings_apply(settings);
    native_cheats_active.install([] { return true; });
    ui.frames(2);
    ASSERT_NE(ui.window("##OutputFPS"), nullptr);
    EXPECT_EQ(ui.text(ui.window("##OutputFPS")).substr(0, 4), "FPS ");
    ASSERT_NE(ui.window("##VelmCheatsIndicator"), nullptr);
    EXPECT_EQ(ui.text(ui.window("##VelmCheatsIndicator")), "Cheats On");
    native_cheats_active.uninstall();
}

TEST(FpsMeter, SamplesTwiceASecondAtMostAndSmoothsEachNewRate) {
    using namespace std::chrono;
    app::menu::FpsMeter meter;
    const steady_clock::time_point start{seconds(1000)};
    meter.sample(start, 500);
    EXPECT_FALSE(meter.value()) << "the first pass only starts the meter";
    meter.sample(start + milliseconds(499), 530);
    EXPECT_FALSE(meter.value()) << "less than half a second";

    // Expected values: pc_menu_fps_steps.py.
    const std::vector<std::pair<nanoseconds, std::uint64_t>> samples{
        {nanoseconds(600'000'000), 537}, {nanoseconds(1'150'000'000), 570}, {nanoseconds(1'850'000'000), 670}};
    const std::vector<std::uint64_t> expected{0x404ED55555555556, 0x404E355555555554, 0x405E8FCF3CF3CF3C};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        meter.sample(start + samples[i].first, samples[i].second);
        ASSERT_TRUE(meter.value());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*meter.value()), expected[i]) << i;
    }
    meter.sample(start + nanoseconds(1'850'000'000) + milliseconds(200), 700);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*meter.value()), expected.back()) << "no sample within half a second";
}

TEST(PresentedFrames, EachCountAddsOne) {
    const std::uint64_t before = app::menu::presented_frames();
    app::menu::count_presented_frame();
    app::menu::count_presented_frame();
    EXPECT_EQ(app::menu::presented_frames(), before + 2);
}

TEST(MenuWithoutWorkArea, NothingIsDrawn) {
    menu_test::reset_menu_state();
    menu_test::HeadlessImGui ui(0.0f, 0.0f);
    app::menu::set_open(true);
    ui.frames(2);
    EXPECT_EQ(ui.window("##VelmPcMenu"), nullptr);
}

TEST(MenuWithoutContext, FeedAndDrawDoNothingWithoutAnImGuiFrame) {
    app::menu::feed_navigation();
    app::menu::draw();
    menu_test::HeadlessImGui ui(640.0f, 480.0f);
    app::menu::set_open(true);
    app::menu::draw();  // outside NewFrame / Render
    EXPECT_EQ(ui.window("##VelmPcMenu"), nullptr);
}

}  // namespace
