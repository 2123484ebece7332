#include "runtime/mods/mod_list.h"
#include "mod_folder_fixture.h"
#include "runtime/mods/safe_file.h"

namespace {

using namespace runtime::mods;
using mods_test::read_text;
using mods_test::write_text;
using nlohmann::json;
using Ids = std::vector<std::string>;
using IdSet = std::set<std::string>;

class ModList : public mods_test::ModFolderTest {
protected:
    void write_list(const std::string& text) { write_text(folder_ / "mods.json", text); }
};

TEST_F(ModList, NoFileEnablesDefaultsInOpenOrder) {
    add("a");
    add("b", {{"enabled_by_default", false}});
    add("c");
    scan_and_apply();
    EXPECT_EQ(context_.ordered_mod_ids(), (Ids{"a", "b", "c"}));
    EXPECT_EQ(context_.enabled_mod_ids(), (IdSet{"a", "c"}));
}

TEST_F(ModList, StoredOrderWithNewModsFirst) {
    for (const char* id : {"a", "b", "c", "d"}) {
        add(id, {{"enabled_by_default", false}});
    }
    write_list(R"({"enabled_mods":["c","gone"],"mod_order":["d","b","c","b","gone"],"latest_game_mode":"x"})");
    scan_and_apply();
    EXPECT_EQ(context_.ordered_mod_ids(), (Ids{"a", "d", "c", "b"}));
    EXPECT_EQ(context_.order_position_of(0), 0u);
    EXPECT_EQ(context_.order_position_of(1), 3u);
    EXPECT_EQ(context_.enabled_mod_ids(), IdSet{"c"});
    EXPECT_EQ(context_.latest_game_mode(), "x");
}

TEST_F(ModList, ListedButNotEnabledStaysDisabledDespiteItsManifest) {
    add("listed");
    add("fresh");
    write_list(R"({"enabled_mods":[],"mod_order":["listed"]})");
    scan_and_apply();
    EXPECT_EQ(context_.enabled_mod_ids(), IdSet{"fresh"});
}

TEST_F(ModList, EnabledListWithANonStringEnablesNothingFromIt) {
    add("a", {{"enabled_by_default", false}});
    add("b");
    write_list(R"({"enabled_mods":["a",1],"mod_order":["a"]})");
    scan_and_apply();
    EXPECT_EQ(context_.enabled_mod_ids(), IdSet{"b"});
}

TEST_F(ModList, BrokenFileFallsBackToItsBackupAndTrailingTextIsIgnored) {
    add("a", {{"enabled_by_default", false}});
    write_list("{\"enabled_mods\": [\"a\"");
    write_text(runtime::backup_path_of(folder_ / "mods.json"), R"({"enabled_mods":["a"]} trailing)");
    scan_and_apply();
    EXPECT_EQ(context_.enabled_mod_ids(), IdSet{"a"});
}

TEST(ModListFile, LatestGameModeRules) {
    mods_test::TempFolder folder;
    const auto path = folder / "mods.json";
    std::string mode = "before";
    IdSet enabled;
    Ids order{"kept"};
    write_text(path, R"({"latest_game_mode":5,"mod_order":7})");
    ASSERT_TRUE(parse_mods_config(path, mode, enabled, order));
    EXPECT_EQ(mode, "");
    EXPECT_EQ(order, Ids{"kept"});
    mode = "before";
    write_text(path, R"({"mod_order":["a",2]})");
    ASSERT_TRUE(parse_mods_config(path, mode, enabled, order));
    EXPECT_EQ(mode, "before");
    EXPECT_TRUE(order.empty());
    write_text(path, "[1,2]");
    EXPECT_TRUE(parse_mods_config(path, mode, enabled, order));
    EXPECT_FALSE(parse_mods_config(folder / "none.json", mode, enabled, order));
}

// What stands at the place of mods.json or of its backup.
enum class Standing { Missing, Folder, Unparsable, NestedTooDeeply, Valid };

void place(const std::filesystem::path& path, Standing standing, const std::string& valid_text) {
    switch (standing) {
        case Standing::Missing:
            break;
        case Standing::Folder:
            std::filesystem::create_directories(path / "inner");
            break;
        case Standing::Unparsable:
            write_text(path, "{\"enabled_mods\": [");
            break;
        case Standing::NestedTooDeeply:
            write_text(path, R"({"enabled_mods":["a"],"x":)" + std::string(100, '[') + std::string(100, ']') + "}");
            break;
        case Standing::Valid:
            write_text(path, valid_text);
            break;
    }
}

struct FallbackCase {
    const char* name;
    Standing file;
    Standing backup;
    bool read;
    const char* enabled;  // the one id expected enabled, or none
};

class ModListFallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(ModListFallback, TakesTheFileThenTheBackupThenNothing) {
    const auto& c = GetParam();
    mods_test::TempFolder folder;
    const auto path = folder / "mods.json";
    place(path, c.file, R"({"enabled_mods":["from_file"]})");
    place(runtime::backup_path_of(path), c.backup, R"({"enabled_mods":["from_backup"]})");
    std::string mode;
    IdSet enabled;
    Ids order;
    EXPECT_EQ(parse_mods_config(path, mode, enabled, order), c.read);
    EXPECT_EQ(enabled, c.enabled == nullptr ? IdSet{} : IdSet{c.enabled});
}

INSTANTIATE_TEST_SUITE_P(
    Files, ModListFallback,
    testing::Values(FallbackCase{"FileFirst", Standing::Valid, Standing::Valid, true, "from_file"},
                    FallbackCase{"FolderThenBackup", Standing::Folder, Standing::Valid, true, "from_backup"},
                    FallbackCase{"TooDeepThenBackup", Standing::NestedTooDeeply, Standing::Valid, true, "from_backup"},
                    FallbackCase{"MissingThenBackup", Standing::Missing, Standing::Valid, true, "from_backup"},
                    FallbackCase{"BothFolders", Standing::Folder, Standing::Folder, false, nullptr},
                    FallbackCase{"UnparsableAndFolder", Standing::Unparsable, Standing::Folder, false, nullptr},
                    FallbackCase{"NeitherThere", Standing::Missing, Standing::Missing, false, nullptr}),
    [](const auto& info) { return info.param.name; });

TEST_F(ModList, FolderInPlaceOfTheFileGivesDefaultsAndTheScanGoesOn) {
    add("a");
    add("b", {{"enabled_by_default", false}});
    std::filesystem::create_directories(folder_ / "mods.json");
    std::filesystem::create_directories(runtime::backup_path_of(folder_ / "mods.json"));
    scan_and_apply();
    EXPECT_EQ(context_.enabled_mod_ids(), IdSet{"a"});
}

TEST(ModListFile, WrittenForm) {
    mods_test::TempFolder folder;
    const auto path = folder / "mods.json";
    ASSERT_TRUE(save_mods_config(path, "", {}, {"b", "a"}));
    EXPECT_EQ(read_text(path),
              "{\n    \"enabled_mods\": [],\n    \"latest_game_mode\": \"\",\n    \"mod_order\": [\n        \"b\",\n"
              "        \"a\"\n    ]\n}");
}

TEST_F(ModList, RequiredModsAreAutoEnabledTransitively) {
    add("a", {{"dependencies", {"b"}}, {"optional_dependencies", {"opt"}}, {"enabled_by_default", false}});
    add("b", {{"dependencies", {"c:2.0.0"}}, {"enabled_by_default", false}});
    add("c", {{"enabled_by_default", false}});
    add("d", {{"dependencies", {"b"}}, {"enabled_by_default", false}});
    add("opt", {{"enabled_by_default", false}});
    scan_and_apply();
    context_.enable_mod("a", true, false);
    context_.enable_mod("d", true, false);
    EXPECT_EQ(context_.auto_enabled_mod_ids(), (IdSet{"b", "c"}));
    context_.enable_mod("a", false, false);
    EXPECT_EQ(context_.auto_enabled_mod_ids(), (IdSet{"b", "c"}));
    context_.enable_mod("d", false, false);
    EXPECT_TRUE(context_.auto_enabled_mod_ids().empty());
    EXPECT_TRUE(context_.enabled_mod_ids().empty());
}

TEST(ModListSaving, GameStartRewritesTheListWithoutVanishedMods) {
    mods_test::TempFolder folder;
    mods_test::add_manifest_mod(folder / "mods", mods_test::manifest("a", "test.game"), true);
    mods_test::add_manifest_mod(folder / "mods", mods_test::manifest("b", "test.game", {{"enabled_by_default", false}}),
                                false);
    write_text(folder / "mods.json", R"({"enabled_mods":["a","gone"],"mod_order":["b","gone","a"]})");
    {
        // Ending the context makes the saver write what it was asked to at once.
        ModContext context;
        context.register_mod_game_id("test.game");
        context.set_mod_list_path(folder / "mods.json");
        ASSERT_TRUE(context.scan_mods_folder(folder / "mods").empty());
        context.load_mods_config();
        context.set_latest_game_mode("");
        context.enable_mod("b", true, true);
    }
    const json written = json::parse(read_text(folder / "mods.json"));
    EXPECT_EQ(written["enabled_mods"], json({"a", "b"}));
    EXPECT_EQ(written["mod_order"], json({"b", "a"}));
    EXPECT_EQ(written["latest_game_mode"], "");
}

}  // namespace
