// The calls the runtime makes into the mod system, as the runtime makes them at its start and
// at a game's boot.
#include "runtime/mods/runtime_api.h"
#include "mod_fixtures.h"
#include "runtime/mods/errors.h"
#include "runtime/runtime.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(RuntimeApi, StartScanAndBoot) {
    mods_test::TempFolder folder;
    const auto mods = folder / "mods";
    mods_test::add_manifest_mod(mods, mods_test::manifest("good", "test.game", {{"minimum_runtime_version", "0.0.0"}}),
                                true);
    mods_test::add_manifest_mod(mods, mods_test::manifest("bad", "test.game", {{"version", "1"}}), false);
    mods_test::add_manifest_mod(
        mods,
        mods_test::manifest("needy", "test.game", {{"minimum_runtime_version", "0.0.0"}, {"dependencies", {"absent"}}}),
        false);
    runtime::mods_register_game("test.game");
    runtime::mods_set_mods_list_path(folder / "mods.json");
    runtime::mods_set_config_folder(folder / "mod_config");
    testing::internal::CaptureStdout();
    const auto failures = runtime::mods_scan(mods);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].mod_path, mods / "bad");
    EXPECT_EQ(runtime::mod_open_error_text(failures[0].error), "Invalid version string in mod.json");
    EXPECT_EQ(failures[0].parameter, "1");
    runtime::mods_finish_scan();
    EXPECT_EQ(runtime::mod_display_name("good"), "Mod good");
    EXPECT_EQ(runtime::mod_display_name("bad"), "");

    runtime::GameEntry game;
    game.mod_game_id = "test.game";
    std::uint32_t ram_used = 1;
    testing::internal::CaptureStdout();
    const auto errors = runtime::mods_load(game, "", nullptr, nullptr, runtime::kModCodeAddress, ram_used);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading mod good\nLoading mod needy\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].mod_id, "needy");
    EXPECT_EQ(runtime::mod_load_error_text(errors[0].error), "Missing dependency");
    EXPECT_EQ(errors[0].parameter, "absent");
    EXPECT_EQ(ram_used, 0u);
}

TEST(RuntimeApi, MissingModsFolderIsEmptyAndAnUnlistableOneIsReported) {
    mods_test::TempFolder folder;
    EXPECT_TRUE(runtime::mods_scan(folder / "absent").empty());
    mods_test::write_text(folder / "mods", "a file where the folder should be");
    const auto failures = runtime::mods_scan(folder / "mods");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].error, static_cast<int>(runtime::mods::ModOpenError::FileReadError));
    EXPECT_FALSE(failures[0].parameter.empty());
}

}  // namespace
