#include "mod_fixtures.h"
#include "runtime/mods/config.h"
#include "runtime/mods/mod_context.h"
#include "runtime/mods/safe_file.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace runtime::config;
using mods_test::read_text;
using mods_test::TempFolder;
using mods_test::write_text;
using nlohmann::json;

class ConfigStorage : public testing::Test {
protected:
    ConfigStorage() {
        config_.set_folder(folder_.path());
        config_.set_mod_id("m");
        config_.set_mod_version("1.2.3-beta");
        for (const auto& element : json::parse(R"([
                {"id":"quality","name":"n","type":"Enum","options":["Low","High"]},
                {"id":"speed","name":"n","type":"Number","default":1.5},
                {"id":"fine","name":"n","type":"Number","precision":1},
                {"id":"title","name":"n","type":"String","default":"t"},
                {"id":"on","name":"n","type":"Bool"}])")) {
            std::string key;
            parse_config_option(element, &config_, key);
        }
    }

    bool load() {
        return config_.load_storage(
            [](const json& document) { return runtime::mods::stored_config_belongs_to_mod(document, "m"); });
    }
    static std::string document(const json& storage, const std::string& mod_id = "m") {
        return json{{"mod_id", mod_id}, {"storage", storage}}.dump();
    }

    TempFolder folder_;
    Config config_;
};

TEST_F(ConfigStorage, NoFileGivesDefaultsAndCreatesNothing) {
    EXPECT_TRUE(load());
    EXPECT_TRUE(config_.loaded());
    EXPECT_EQ(config_.get_option_value("speed"), ConfigValue(1.5));
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(ConfigStorage, StoredValuesOfTheRightKindAreTakenOthersDefault) {
    write_text(folder_ / "m.json",
               document({{"quality", "HIGH"}, {"speed", "fast"}, {"fine", 7}, {"title", 3}, {"on", true}}));
    ASSERT_TRUE(load());
    EXPECT_EQ(config_.get_option_value("quality"), ConfigValue(std::uint32_t{1}));
    EXPECT_EQ(config_.get_option_value("speed"), ConfigValue(1.5));
    EXPECT_EQ(config_.get_option_value("fine"), ConfigValue(7.0));
    EXPECT_EQ(config_.get_option_value("title"), ConfigValue(std::string("t")));
    EXPECT_EQ(config_.get_option_value("on"), ConfigValue(true));
}

TEST_F(ConfigStorage, UnparsableFileFallsBackToTheBackup) {
    write_text(folder_ / "m.json", "{\"mod_id\": \"m\", \"stor");
    write_text(runtime::backup_path_of(folder_ / "m.json"), document({{"on", true}}));
    ASSERT_TRUE(load());
    EXPECT_EQ(config_.get_option_value("on"), ConfigValue(true));
}

TEST_F(ConfigStorage, FolderOrDeepFileFallsBackToTheBackupThenDefaults) {
    std::filesystem::create_directories(folder_ / "m.json");
    write_text(runtime::backup_path_of(folder_ / "m.json"), document({{"on", true}}));
    ASSERT_TRUE(load());
    EXPECT_EQ(config_.get_option_value("on"), ConfigValue(true));

    Config other = config_;
    std::filesystem::remove(runtime::backup_path_of(folder_ / "m.json"));
    std::filesystem::create_directories(runtime::backup_path_of(folder_ / "m.json"));
    ASSERT_TRUE(other.load_storage([](const json&) { return true; }));
    EXPECT_EQ(other.get_option_value("speed"), ConfigValue(1.5));
}

TEST_F(ConfigStorage, DocumentNestedTooDeeplyIsUnparsable) {
    write_text(folder_ / "m.json",
               R"({"mod_id":"m","storage":{"on":true},"x":)" + std::string(100, '[') + std::string(100, ']') + "}");
    write_text(runtime::backup_path_of(folder_ / "m.json"), document({{"title", "backup"}}));
    ASSERT_TRUE(load());
    EXPECT_EQ(config_.get_option_value("on"), ConfigValue(false));
    EXPECT_EQ(config_.get_option_value("title"), ConfigValue(std::string("backup")));
}

TEST_F(ConfigStorage, DocumentOfAnotherModOrWithoutStorageIsIgnored) {
    for (const std::string& text : {document({{"on", true}}, "other"), json{{"mod_id", "m"}}.dump(),
                                    json{{"mod_id", "m"}, {"storage", json::array()}}.dump()}) {
        write_text(folder_ / "m.json", text);
        EXPECT_FALSE(load()) << text;
        EXPECT_EQ(config_.get_option_value("on"), ConfigValue(false));
        EXPECT_EQ(read_text(folder_ / "m.json"), text);
    }
}

TEST_F(ConfigStorage, WrittenDocument) {
    write_text(folder_ / "m.json", document({{"speed", 2.75}, {"fine", 2.75}, {"quality", "high"}}));
    ASSERT_TRUE(load());
    ASSERT_TRUE(config_.save_storage(config_.make_storage_document()));
    const json written = json::parse(read_text(folder_ / "m.json"));
    EXPECT_EQ(written["mod_id"], "m");
    EXPECT_EQ(written["mod_version"], "1.2.3-beta");
    EXPECT_TRUE(written["runtime_version"].is_string());
    const json& storage = written["storage"];
    EXPECT_TRUE(storage["speed"].is_number_integer());
    EXPECT_EQ(storage["speed"], 2);
    EXPECT_EQ(storage["fine"], 2.75);
    EXPECT_EQ(storage["quality"], "High");
    EXPECT_EQ(storage["title"], "t");
    EXPECT_EQ(storage["on"], false);
    EXPECT_NE(read_text(folder_ / "m.json").find("\n    \"mod_id\""), std::string::npos);  // indent of 4
}

TEST_F(ConfigStorage, IntegerStorageSaturatesLikeTheConsole) {
    write_text(folder_ / "m.json", document({{"speed", 5e9}}));
    ASSERT_TRUE(load());
    EXPECT_EQ(config_.make_storage_object()["speed"], -2147483648LL);
}

TEST(ConfigStorageEmpty, ModWithoutOptionsWritesNullStorage) {
    Config config;
    config.set_mod_id("m");
    EXPECT_TRUE(config.make_storage_document()["storage"].is_null());
}

// The saver: a mod opened from a folder, its configuration rewritten on request.
class ConfigSaver : public testing::Test {
protected:
    static constexpr std::chrono::milliseconds kQuiet{300};

    void open_mod(runtime::mods::ModContext& context) {
        context.register_mod_game_id("test.game");
        context.set_config_folder(folder_ / "mod_config");
        context.set_mod_list_path(folder_ / "mods.json");
        mods_test::add_manifest_mod(
            folder_ / "mods",
            mods_test::manifest("m", "test.game",
                                {{"config_schema", {{"options", {{{"id", "on"}, {"name", "n"}, {"type", "Bool"}}}}}}}),
            false);
        ASSERT_TRUE(context.scan_mods_folder(folder_ / "mods").empty());
    }

    std::filesystem::path config_file() const { return folder_ / "mod_config" / "m.json"; }

    TempFolder folder_;
};

TEST_F(ConfigSaver, ABurstOfRequestsIsOneWriteAfterTheQuietPeriod) {
    runtime::mods::ModContext context{kQuiet};
    open_mod(context);
    for (int i = 0; i < 3; ++i) {
        context.queue_mod_config_save("m");
        context.queue_mod_config_save("not-open");
        std::this_thread::sleep_for(kQuiet / 4);
    }
    EXPECT_FALSE(std::filesystem::exists(config_file()));
    std::this_thread::sleep_for(kQuiet * 3);
    ASSERT_TRUE(std::filesystem::exists(config_file()));
    // A second write would have kept the first as the backup.
    EXPECT_FALSE(std::filesystem::exists(runtime::backup_path_of(config_file())));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "mod_config" / "not-open.json"));
}

TEST_F(ConfigSaver, StoppingWritesWhatWasCollected) {
    {
        runtime::mods::ModContext context{std::chrono::milliseconds{60000}};
        open_mod(context);
        context.queue_mod_config_save("m");
        context.set_latest_game_mode("mode");
    }
    EXPECT_TRUE(std::filesystem::exists(config_file()));
    EXPECT_EQ(json::parse(read_text(folder_ / "mods.json"))["latest_game_mode"], "mode");
}

TEST(ConfigSaverIdle, ContextWithNothingQueuedStops) { runtime::mods::ModContext context; }

}  // namespace
