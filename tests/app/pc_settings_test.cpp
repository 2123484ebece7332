// The PC settings store: load, migration from the earlier file, saving after every change and
// what happens to files it cannot read.
#include "app/pc_settings.h"
#include "app/input_bindings.h"
#include "app_test_files.h"
#include "test_support/file_size_limit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

namespace {

using app::PcSettings;
using app_test::read_text;
using app_test::TempFolder;
using app_test::write_text;
using nlohmann::json;

// Files a writer left under a temporary name.
int temporaries_in(const TempFolder& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        count += entry.path().extension() == ".tmp" ? 1 : 0;
    }
    return count;
}

constexpr const char* kLoadFailure = "Settings could not be loaded from port_pc_settings.json; defaults in use. ";

// Every problem, one per line, once the writes made so far have ended.
std::string status() {
    app::pc_settings_flush();
    std::string text;
    for (const std::string& problem : app::pc_settings_get_status()) {
        text += (text.empty() ? "" : "\n") + problem;
    }
    return text;
}

// The file as it is once the writes made so far have ended.
std::string written_text(const std::filesystem::path& file) {
    app::pc_settings_flush();
    return read_text(file);
}

class PcSettingsStore : public ::testing::Test {
protected:
    std::filesystem::path pc_file() const { return folder / app::kPcSettingsFileName; }
    std::filesystem::path input_file() const { return folder / app::kInputSettingsFileName; }
    void TearDown() override { app::pc_settings_flush(); }
    json pc_json() const { return json::parse(written_text(pc_file())); }
    json input_json() const { return json::parse(written_text(input_file())); }
    void load() { app::pc_settings_load(folder.path()); }
    void load_with_pc(const json& graphics) {
        write_text(pc_file(), json{{"graphics", graphics}}.dump());
        load();
    }

    TempFolder folder;
};

TEST_F(PcSettingsStore, WithoutFilesTheDefaultsAreUsedAndBothFilesWritten) {
    load();
    EXPECT_EQ(app::get_pc_settings(), PcSettings{});
    EXPECT_EQ(status(), "");
    EXPECT_EQ(pc_json()["version"], 19);
    EXPECT_EQ(pc_json()["graphics"]["render_resolution"], "Auto");
    EXPECT_EQ(pc_json()["master_volume"], 1.0);
    EXPECT_EQ(input_json()["version"], 4);
    EXPECT_EQ(input_json()["bindings"]["n64_a"], (json{{"keyboard", 44}, {"gamepad", 1}}));
    EXPECT_EQ(input_json()["players"]["4"]["bindings"]["n64_z"], (json{{"keyboard", 0}, {"gamepad", 8}}));
    EXPECT_EQ(temporaries_in(folder), 0);
}

TEST_F(PcSettingsStore, FilesAreWrittenSortedWithFourSpacesAndAClosingNewline) {
    load();
    const std::string text = written_text(pc_file());
    EXPECT_EQ(text.substr(0, 16), "{\n    \"camera\": ");
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text, pc_json().dump(4) + "\n");
}

TEST_F(PcSettingsStore, EverySettingSurvivesASaveAndALoad) {
    load();
    PcSettings wanted = app::get_pc_settings();
    wanted.volume = 37;
    wanted.render_resolution = app::kResolutionOriginal4x;
    wanted.texture_filtering = 0;
    wanted.display_width = 2560;
    wanted.display_height = 1440;
    wanted.display_index = 2;
    wanted.display_refresh_rate = 144;
    wanted.frame_rate_mode = app::kFrameRateOriginal;
    wanted.frame_rate_limit = 240;
    wanted.fullscreen = true;
    wanted.show_fps = true;
    wanted.autosave = false;
    wanted.aspect_ratio = 0;
    wanted.hud_layout = 0;
    wanted.draw_distance = 2.5f;
    wanted.camera_modern = false;
    wanted.camera_capture_mouse = true;
    wanted.camera_invert_x = true;
    wanted.camera_invert_y = true;
    wanted.camera_stick_speed = 200.0f;
    wanted.camera_mouse_sensitivity = 0.3f;
    app::pc_settings_apply(wanted);
    wanted.cheats = {true, false, true, false, false, true, false, true};
    app::pc_settings_set_cheats(wanted.cheats);
    app::input_set_background_gamepad(false);
    wanted.background_gamepad_input = false;
    app::input_bindings_set(app::kActionStart, false, 100, 2);
    wanted.bindings[2].keys[app::kActionStart] = 100;
    app::input_bindings_set(app::kActionL, true, 5, 3);  // an unlisted code, stored as 1005
    wanted.bindings[3].gamepad[app::kActionL] = 5;
    app::input_set_dead_zone(0.3f, 1);
    wanted.bindings[1].dead_zone = 0.3f;
    ASSERT_EQ(app::get_pc_settings(), wanted);
    EXPECT_EQ(input_json()["players"]["4"]["bindings"]["n64_l"]["gamepad"], 1005);

    load();
    EXPECT_EQ(app::get_pc_settings(), wanted);
    EXPECT_EQ(status(), "");
}

TEST_F(PcSettingsStore, TheEarlierFileIsCarriedIntoBothNewFilesOnce) {
    write_text(folder / "port-settings.json",
               R"({"volume": 40, "resolution": 1, "filtering": 0, "fullscreen": true, "window_width": 1920,
                   "window_height": 1080, "deadzone": 0.1,
                   "keys": [4, 5, 6, 40, 20, 8, 82, 81, 80, 79, 12, 14, 13, 15, 26, 22, 10, 7, 75, 78],
                   "pad": [1, 0, "x", 6, 4, 10, 11, 12, 13, 14, 106, 107, 104, 105, 102, 103, 100, 101]})");
    load();
    EXPECT_EQ(pc_json()["master_volume"], 0.4);
    EXPECT_EQ(pc_json()["graphics"]["render_resolution"], "Original2x");
    EXPECT_EQ(pc_json()["graphics"]["window_mode"], "Fullscreen");
    EXPECT_EQ(pc_json()["graphics"]["display_width"], 1920);
    EXPECT_EQ(input_json()["stick_dead_zone_percent"], 10.0);
    const PcSettings loaded = app::get_pc_settings();
    EXPECT_EQ(loaded.bindings[0].keys[app::kActionA], 4);
    EXPECT_EQ(loaded.bindings[0].keys[app::kActionStickLeft], 10);
    EXPECT_EQ(loaded.bindings[0].gamepad[app::kActionA], 1);
    // A string and the menu's Back button are skipped; those actions keep their defaults.
    EXPECT_EQ(loaded.bindings[0].gamepad[app::kActionZ], 109);
    EXPECT_EQ(loaded.bindings[0].gamepad[app::kActionL], 9);

    write_text(folder / "port-settings.json", R"({"volume": 90})");
    load();
    EXPECT_EQ(app::get_pc_settings().volume, 40);
}

TEST_F(PcSettingsStore, TheEarlierDefaultKeyboardLayoutBecomesTheCurrentOne) {
    json keys = json::array();
    for (const std::int32_t key : app::earlier_default_keys()) {
        keys.push_back(key);
    }
    write_text(folder / "port-settings.json", json{{"keys", keys}}.dump());
    load();
    EXPECT_EQ(app::get_pc_settings().bindings[0].keys, app::default_player_bindings(0).keys);
}

TEST_F(PcSettingsStore, TheDisplayFrameRateModeBecomesManualAt60AndIsRewritten) {
    load_with_pc({{"frame_rate_mode", "Display"}, {"frame_rate_limit", 144}});
    EXPECT_EQ(app::get_pc_settings().frame_rate_mode, app::kFrameRateManual);
    EXPECT_EQ(app::get_pc_settings().frame_rate_limit, 60);
    EXPECT_EQ(pc_json()["graphics"]["frame_rate_mode"], "Manual");
    EXPECT_EQ(pc_json()["graphics"]["frame_rate_limit"], 60);
}

TEST_F(PcSettingsStore, ValuesOfTheWrongTypeOrOutOfRangeAreIgnoredOneByOne) {
    write_text(pc_file(), R"({"master_volume": 2, "show_fps": 1, "camera": {"stick_speed": "fast", "invert_x": true},
        "graphics": {"display_width": 100, "display_height": 800.0, "display_index": -1, "frame_rate_limit": 361,
                     "draw_distance": 3, "render_resolution": "Huge", "window_mode": 1, "aspect_ratio": 7,
                     "hud_layout": "Full", "texture_filtering": "Bilinear"}})");
    load();
    const PcSettings s = app::get_pc_settings();
    EXPECT_EQ(s.volume, 100);
    EXPECT_FALSE(s.show_fps);
    EXPECT_EQ(s.camera_stick_speed, 120.0f);
    EXPECT_TRUE(s.camera_invert_x);
    EXPECT_EQ(s.display_width, 1280);
    EXPECT_EQ(s.display_height, 720);
    EXPECT_EQ(s.display_index, 0);
    EXPECT_EQ(s.frame_rate_limit, 60);
    EXPECT_EQ(s.draw_distance, 3.0f);
    EXPECT_EQ(s.render_resolution, app::kResolutionAuto);
    EXPECT_FALSE(s.fullscreen);
    // The two-valued strings select 0 for anything but their one name.
    EXPECT_EQ(s.aspect_ratio, 0);
    EXPECT_EQ(s.hud_layout, 1);
    EXPECT_EQ(s.texture_filtering, 1);
    EXPECT_EQ(status(), "");
}

// A number too large for a double is a value out of range like any other: it loses only itself.
TEST_F(PcSettingsStore, ANumberBeyondEveryRangeLosesOnlyItself) {
    const std::string huge_integer = "1" + std::string(400, '0');
    write_text(pc_file(), R"({"show_fps": true, "master_volume": -1e400, "note": "1e400 stays text",
        "graphics": {"frame_rate_limit": 1e400, "display_width": 1600, "draw_distance": 2.5E+999,
                     "display_height": )" +
                              huge_integer + R"(, "display_index": 3}, "extra": [1E400, 7]})");
    load();
    const PcSettings s = app::get_pc_settings();
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "port_pc_settings.json.invalid"));
    EXPECT_TRUE(s.show_fps);
    EXPECT_EQ(s.display_width, 1600);
    EXPECT_EQ(s.display_index, 3);
    EXPECT_EQ(s.volume, 100);
    EXPECT_EQ(s.frame_rate_limit, 60);
    EXPECT_EQ(s.draw_distance, PcSettings{}.draw_distance);
    EXPECT_EQ(s.display_height, 720);
    app::pc_settings_set_fullscreen(true);
    EXPECT_EQ(pc_json()["note"], "1e400 stays text");
    EXPECT_EQ(pc_json()["extra"], (json{nullptr, 7}));
}

// Settings files are a few kilobytes; a huge or absurdly nested one is reported, never parsed.
TEST_F(PcSettingsStore, AnOversizedOrTooDeeplyNestedFileIsReported) {
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"{\"padding\": \"" + std::string(1 << 20, 'x') + "\"}", "port_pc_settings.json is larger than 1048576 bytes"},
        {"{\"a\": " + std::string(40, '[') + std::string(40, ']') + "}", "Settings nested deeper than 32 levels"},
    };
    for (const auto& c : cases) {
        TempFolder fresh;
        write_text(fresh / app::kPcSettingsFileName, c.text);
        app::pc_settings_load(fresh.path());
        EXPECT_EQ(status(),
                  std::string(kLoadFailure) + c.reason + " (the file is kept as port_pc_settings.json.invalid)");
        EXPECT_TRUE(std::filesystem::exists(fresh / "port_pc_settings.json.invalid"));
    }
    // Brackets inside a string are text, not nesting.
    write_text(pc_file(), "{\"note\": \"" + std::string(40, '[') + "\", \"show_fps\": true}");
    load();
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(app::get_pc_settings().show_fps);
}

TEST_F(PcSettingsStore, AnObsoleteKeyIsDroppedAndUnknownKeysSurviveEveryRewrite) {
    write_text(pc_file(), R"({"menu_scale": 2, "future_feature": {"on": true}, "graphics": {"future_mode": 3}})");
    load();
    EXPECT_FALSE(pc_json().contains("menu_scale"));
    app::pc_settings_set_fullscreen(true);
    EXPECT_EQ(pc_json()["future_feature"], (json{{"on", true}}));
    EXPECT_EQ(pc_json()["graphics"]["future_mode"], 3);
    EXPECT_EQ(pc_json()["graphics"]["window_mode"], "Fullscreen");
}

TEST_F(PcSettingsStore, ABrokenFileGivesDefaultsAndAMessageNamingItsCopyAndIsReplacedByTheNextChange) {
    struct Case {
        const char* text;
        const char* reason;  // the start of the parser's text
    };
    const Case cases[] = {
        {"[1, 2, 3]", "Expected a JSON object"},
        {R"({"show_fps": tr)", "[json.exception.parse_error"},
        {"", "[json.exception.parse_error"},
        {"// a comment\n{}", "[json.exception.parse_error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder fresh;
        const auto file = fresh / app::kPcSettingsFileName;
        write_text(file, c.text);
        app::pc_settings_load(fresh.path());
        EXPECT_EQ(app::get_pc_settings().volume, 100);
        const std::string problem = status();
        EXPECT_EQ(problem.rfind(std::string(kLoadFailure) + c.reason, 0), 0u) << problem;
        EXPECT_TRUE(problem.ends_with(" (the file is kept as port_pc_settings.json.invalid)")) << problem;
        EXPECT_EQ(read_text(file), c.text);
        EXPECT_EQ(read_text(fresh / "port_pc_settings.json.invalid"), c.text);
        // The other file was missing and is written.
        EXPECT_TRUE(std::filesystem::exists(fresh / app::kInputSettingsFileName));

        app::pc_settings_set_fullscreen(true);
        EXPECT_EQ(json::parse(written_text(file))["graphics"]["window_mode"], "Fullscreen");
        // Where the broken file went stays shown for the whole run.
        EXPECT_EQ(status(), problem);
    }
}

TEST_F(PcSettingsStore, EveryBrokenFileIsKeptInACopyOfItsOwn) {
    for (const char* text : {"[1]", "[2]", "[3]"}) {
        write_text(pc_file(), text);
        load();
    }
    EXPECT_EQ(read_text(folder / "port_pc_settings.json.invalid"), "[1]");
    EXPECT_EQ(read_text(folder / "port_pc_settings.json.2.invalid"), "[2]");
    EXPECT_EQ(read_text(folder / "port_pc_settings.json.3.invalid"), "[3]");
    EXPECT_TRUE(status().ends_with("(the file is kept as port_pc_settings.json.3.invalid)")) << status();
}

TEST_F(PcSettingsStore, AFileThatCannotBeCopiedAsideIsNeverOverwritten) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder",
         [](const std::filesystem::path& file) {
             std::filesystem::create_directory(file);
             write_text(file / "keep.txt", "mine");
         },
         "port_pc_settings.json is not a regular file"},
        {"a link to nothing",
         [](const std::filesystem::path& file) { std::filesystem::create_symlink("elsewhere.json", file); },
         "port_pc_settings.json is a link to a missing file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder fresh;
        const auto file = fresh / app::kPcSettingsFileName;
        c.make(file);
        const auto before = std::filesystem::symlink_status(file).type();
        app::pc_settings_load(fresh.path());
        app::pc_settings_set_fullscreen(true);
        EXPECT_TRUE(app::get_pc_settings().fullscreen);
        EXPECT_EQ(status(),
                  std::string(kLoadFailure) + c.reason +
                      " (it could not be copied aside, so it is left as it is and changes are not saved to it)");
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
        EXPECT_FALSE(std::filesystem::exists(fresh / "port_pc_settings.json.tmp"));
        EXPECT_FALSE(std::filesystem::exists(fresh / "port_pc_settings.json.invalid"));
    }
}

TEST_F(PcSettingsStore, EachBrokenFileIsReportedByItsOwnName) {
    write_text(pc_file(), "[1]");
    write_text(input_file(), "{");
    load();
    const auto problems = app::pc_settings_get_status();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].rfind(kLoadFailure, 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("Settings could not be loaded from port_input_settings.json; defaults in use. ", 0), 0u)
        << problems[1];
    EXPECT_TRUE(problems[1].ends_with("(the file is kept as port_input_settings.json.invalid)")) << problems[1];
}

TEST_F(PcSettingsStore, ABrokenEarlierFileIsReportedAndTheNewFilesAreStillWritten) {
    write_text(folder / "port-settings.json", "{oops");
    load();
    EXPECT_EQ(status().rfind("Settings could not be loaded from port-settings.json; defaults in use. ", 0), 0u)
        << status();
    EXPECT_TRUE(std::filesystem::exists(pc_file()));
    EXPECT_TRUE(std::filesystem::exists(input_file()));
    EXPECT_TRUE(std::filesystem::exists(folder / "port-settings.json.invalid"));
}

TEST_F(PcSettingsStore, AFailedWriteKeepsTheOldFileAndTheChangeAndStaysReportedUntilThatFileIsWritten) {
    load();
    const std::string before = read_text(pc_file());
    {
        // The write runs on the settings thread: it must end inside the limit.
        const test_support::FileSizeLimit full;
        app::pc_settings_set_fullscreen(true);
        app::pc_settings_flush();
    }
    EXPECT_TRUE(app::get_pc_settings().fullscreen);
    EXPECT_EQ(status().rfind("Cannot write port_pc_settings.json.", 0), 0u) << status();
    EXPECT_EQ(read_text(pc_file()), before);
    EXPECT_EQ(temporaries_in(folder), 0);
    // The other file's writes do not hide it.
    app::input_set_background_gamepad(false);
    EXPECT_EQ(status().rfind("Cannot write port_pc_settings.json.", 0), 0u) << status();
    EXPECT_EQ(input_json()["background_gamepad_input"], false);

    app::pc_settings_set_fullscreen(true);
    EXPECT_EQ(status(), "");
    EXPECT_EQ(pc_json()["graphics"]["window_mode"], "Fullscreen");
}

TEST_F(PcSettingsStore, ApplyClampsEachValueIntoItsRange) {
    load();
    PcSettings requested = app::get_pc_settings();
    requested.volume = 250;
    requested.frame_rate_mode = app::kFrameRateManualAt60;
    requested.frame_rate_limit = 200;
    requested.display_width = 10;
    requested.render_resolution = 9;
    requested.camera_stick_speed = std::nanf("");
    requested.camera_mouse_sensitivity = 5.0f;
    requested.draw_distance = 9.0f;
    requested.cheats[0] = true;  // cheats are not taken from the record
    app::pc_settings_apply(requested);
    const PcSettings s = app::get_pc_settings();
    EXPECT_EQ(s.volume, 100);
    EXPECT_EQ(s.frame_rate_mode, app::kFrameRateManual);
    EXPECT_EQ(s.frame_rate_limit, 60);
    EXPECT_EQ(s.display_width, 320);
    EXPECT_EQ(s.render_resolution, 3);
    EXPECT_EQ(s.camera_stick_speed, 120.0f);
    EXPECT_EQ(s.camera_mouse_sensitivity, 1.0f);
    EXPECT_EQ(s.draw_distance, 5.0f);
    EXPECT_FALSE(s.cheats[0]);
    EXPECT_EQ(pc_json()["master_volume"], 1.0);
}

TEST_F(PcSettingsStore, TheProfilesSetTheirValuesAndSave) {
    load();
    app::pc_settings_apply_profile(false);
    PcSettings s = app::get_pc_settings();
    EXPECT_FALSE(s.autosave);
    EXPECT_FALSE(s.camera_modern);
    EXPECT_EQ(s.render_resolution, 0);
    EXPECT_EQ(s.frame_rate_mode, 0);
    EXPECT_EQ(s.texture_filtering, 0);
    EXPECT_EQ(s.draw_distance, 1.0f);
    EXPECT_EQ(pc_json()["graphics"]["frame_rate_mode"], "Original");
    app::pc_settings_apply_profile(true);
    s = app::get_pc_settings();
    EXPECT_TRUE(s.autosave);
    EXPECT_EQ(s.render_resolution, 3);
    EXPECT_EQ(s.frame_rate_limit, 60);
    EXPECT_EQ(s.draw_distance, 5.0f);
    EXPECT_EQ(pc_json()["graphics"]["hud_layout"], "Full");
}

TEST_F(PcSettingsStore, TheDisplayIndexChangesOnlyFromTheExpectedOldIndex) {
    load();
    app::pc_settings_set_display_index(1, 2);
    EXPECT_EQ(app::get_pc_settings().display_index, 0);
    app::pc_settings_set_display_index(0, 2);
    EXPECT_EQ(app::get_pc_settings().display_index, 2);
    EXPECT_EQ(pc_json()["graphics"]["display_index"], 2);
}

TEST_F(PcSettingsStore, AnUnknownLanguageFallsBackToTheOriginalJapanese) {
    write_text(pc_file(), R"({"language": {"code": "xx"}})");
    load();
    EXPECT_EQ(app::get_pc_settings().language, "ja");
}

}  // namespace
