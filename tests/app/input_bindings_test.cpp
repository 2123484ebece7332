// The action table, the two code spaces, the stored gamepad encoding, the names shown in the menu
// and the binding setters.
#include "app/input_bindings.h"
#include "app/pc_settings.h"
#include "app_test_files.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using app_test::read_text;
using app_test::TempFolder;
using nlohmann::json;

TEST(InputBindings, DefaultsGivePlayerOneTheKeyboardAndEveryPlayerTheGamepad) {
    const auto one = app::default_player_bindings(0);
    const auto two = app::default_player_bindings(1);
    struct Case {
        int action;
        const char* file_key;
        std::int32_t key;
        std::int32_t gamepad;
    };
    const Case cases[] = {
        {app::kActionA, "n64_a", 44, 0},
        {app::kActionZ, "n64_z", 29, 109},
        {app::kActionStart, "n64_start", 40, 6},
        {app::kActionCUp, "c_up", 12, 106},
        {app::kActionStickUp, "move_up", 26, 102},
        {app::kActionStickLeft, "move_left", 4, 100},
        {app::kActionZoomOut, "camera_zoom_out", 78, -1},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(app::input_actions()[c.action].file_key, c.file_key);
        EXPECT_EQ(one.keys[c.action], c.key) << c.file_key;
        EXPECT_EQ(one.gamepad[c.action], c.gamepad) << c.file_key;
        EXPECT_EQ(two.keys[c.action], 0) << c.file_key;
        EXPECT_EQ(two.gamepad[c.action], c.gamepad) << c.file_key;
    }
    EXPECT_EQ(two.dead_zone, 0.25f);
}

TEST(InputBindings, ValidCodes) {
    struct Case {
        std::int32_t code;
        bool key;
        bool gamepad;
    };
    const Case cases[] = {
        {-1, false, true},  {0, true, true},     {4, true, false},          {20, true, true},  {21, true, false},
        {41, false, false}, {99, true, false},   {100, true, true},         {111, true, true}, {112, true, false},
        {511, true, false}, {512, false, false}, {INT32_MIN, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::is_valid_key_code(c.code), c.key) << c.code;
        EXPECT_EQ(app::is_valid_gamepad_code(c.code), c.gamepad) << c.code;
    }
}

TEST(InputBindings, StoredGamepadValuesAreTableIndicesOrTheCodePlus1000) {
    struct Case {
        std::int32_t code;
        std::int64_t stored;
    };
    const Case cases[] = {{-1, 0},   {0, 1},    {6, 5},    {109, 8},   {7, 10},
                          {102, 16}, {105, 23}, {5, 1005}, {20, 1020}, {108, 1108}};
    for (const auto& c : cases) {
        EXPECT_EQ(app::gamepad_code_to_stored(c.code), c.stored) << c.code;
        EXPECT_EQ(app::gamepad_code_from_stored(c.stored), c.code) << c.stored;
    }
    for (const std::int64_t ignored : {-1, 24, 999, 1004, 1021, 1099, 1112, 1201}) {
        EXPECT_FALSE(app::gamepad_code_from_stored(ignored).has_value()) << ignored;
    }
}

TEST(InputBindings, NamesOfCodes) {
    const std::string right_trigger = SDL_GameControllerGetStringForAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    const std::string left_trigger = SDL_GameControllerGetStringForAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    struct Case {
        std::int32_t code;
        std::string name;
    };
    const Case cases[] = {
        {-1, "Unbound"},
        {109, "LT"},
        {7, "Left stick click"},
        {110, right_trigger + " -"},
        {108, left_trigger + " -"},
        {5, SDL_GameControllerGetStringForButton(SDL_CONTROLLER_BUTTON_GUIDE)},
        {50, "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::gamepad_code_name(c.code), c.name) << c.code;
    }
    EXPECT_EQ(app::key_code_name(44), "Space");
    EXPECT_EQ(app::key_code_name(0), "Unbound");
    EXPECT_EQ(app::key_code_name(511), "Unbound");  // a scancode SDL has no name for
}

class BindingSetters : public ::testing::Test {
protected:
    void SetUp() override { app::pc_settings_load(folder.path()); }
    app::PlayerBindings player(int p) const { return app::get_pc_settings().bindings[p]; }
    void TearDown() override { app::pc_settings_flush(); }
    json saved_binding(const char* action) const {
        app::pc_settings_flush();
        return json::parse(read_text(folder / app::kInputSettingsFileName))["bindings"][action];
    }

    TempFolder folder;
};

TEST_F(BindingSetters, BindingACodeHeldByAnotherActionSwapsTheTwo) {
    app::input_bindings_set(app::kActionB, false, 44, 0);
    EXPECT_EQ(player(0).keys[app::kActionB], 44);
    EXPECT_EQ(player(0).keys[app::kActionA], 6);
    EXPECT_EQ(saved_binding("n64_a")["keyboard"], 6);
    EXPECT_EQ(saved_binding("n64_b")["keyboard"], 44);

    app::input_bindings_set(app::kActionA, true, 109, 0);
    EXPECT_EQ(player(0).gamepad[app::kActionA], 109);
    EXPECT_EQ(player(0).gamepad[app::kActionZ], 0);
}

TEST_F(BindingSetters, ClearingNeverMovesAnotherBinding) {
    app::input_bindings_set(app::kActionA, false, 0, 0);
    app::input_bindings_set(app::kActionB, false, 0, 0);
    app::input_bindings_set(app::kActionZoomIn, true, -1, 0);
    auto expected = app::default_player_bindings(0);
    expected.keys[app::kActionA] = 0;
    expected.keys[app::kActionB] = 0;
    EXPECT_EQ(player(0), expected);
    EXPECT_EQ(saved_binding("n64_b")["keyboard"], 0);
}

TEST_F(BindingSetters, InvalidRequestsChangeNothing) {
    const std::string before = read_text(folder / app::kInputSettingsFileName);
    app::input_bindings_set(app::kActionA, false, 41, 0);
    app::input_bindings_set(app::kActionA, false, 512, 0);
    for (const std::int32_t code : {4, 21, 99, 112, -2}) {
        app::input_bindings_set(app::kActionA, true, code, 0);
    }
    app::input_bindings_set(20, false, 5, 0);
    app::input_bindings_set(-1, false, 5, 0);
    app::input_bindings_set(app::kActionA, false, 5, 4);
    app::input_bindings_restore_defaults(4);
    app::input_set_dead_zone(0.3f, 4);
    app::input_set_dead_zone(std::nanf(""), 0);
    app::input_set_dead_zone(INFINITY, 0);
    EXPECT_EQ(app::get_pc_settings(), app::PcSettings{});
    app::pc_settings_flush();
    EXPECT_EQ(read_text(folder / app::kInputSettingsFileName), before);
}

TEST_F(BindingSetters, RestoringDefaultsGivesBackTheWholePlayer) {
    app::input_bindings_set(app::kActionA, false, 30, 1);
    app::input_bindings_set(app::kActionA, true, 3, 1);
    app::input_set_dead_zone(0.4f, 1);
    app::input_bindings_restore_defaults(1);
    EXPECT_EQ(player(1), app::default_player_bindings(1));
    EXPECT_EQ(player(1).keys[app::kActionA], 0);
}

TEST_F(BindingSetters, DeadZonesAreClampedAndSaved) {
    const std::pair<float, float> cases[] = {{0.9f, 0.5f}, {0.01f, 0.05f}, {0.3f, 0.3f}, {-1.0f, 0.05f}};
    for (const auto& [given, stored] : cases) {
        app::input_set_dead_zone(given, 0);
        EXPECT_EQ(player(0).dead_zone, stored);
        app::pc_settings_load(folder.path());
        EXPECT_EQ(player(0).dead_zone, stored) << "after reload";
    }
}

}  // namespace
