// The save files on disk: which file a load takes, what a write leaves behind when it stops half
// way, and the paths outside input may choose.
#include "runtime/save_files.h"

#include "test_support/file_bytes.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kSize = 2048;

Bytes filled(std::uint8_t value, std::size_t size = kSize) { return Bytes(size, value); }

using test_support::read_file;
using test_support::write_file;

class SaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("velm-save-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        save_ = folder_ / "saves" / "velm.test.bin";
    }
    void TearDown() override { fs::remove_all(folder_); }

    bool write(const Bytes& bytes) {
        return runtime::write_save_temp(save_, bytes) && runtime::commit_save_temp(save_, bytes.size());
    }

    fs::path folder_;
    fs::path save_;
};

TEST_F(SaveFiles, AWriteKeepsThePreviousSaveAsBackupAndLeavesNoTemp) {
    EXPECT_EQ(runtime::load_save_file(save_, kSize).source, runtime::SaveSource::Blank);
    ASSERT_TRUE(write(filled(1)));
    ASSERT_TRUE(write(filled(2)));
    EXPECT_EQ(read_file(save_), filled(2));
    EXPECT_EQ(read_file(runtime::save_backup_path(save_)), filled(1));
    EXPECT_FALSE(fs::exists(runtime::save_temp_path(save_)));
}

TEST_F(SaveFiles, AWriteStoppedBeforeItsCommitLeavesTheOldSaveLoadable) {
    ASSERT_TRUE(write(filled(1)));
    ASSERT_TRUE(runtime::write_save_temp(save_, filled(2)));  // the writer stops here
    const auto loaded = runtime::load_save_file(save_, kSize);
    EXPECT_EQ(loaded.source, runtime::SaveSource::Main);
    EXPECT_EQ(loaded.bytes, filled(1));
    // The stale ".temp" file of that run is simply overwritten by the next write.
    ASSERT_TRUE(write(filled(3)));
    EXPECT_EQ(runtime::load_save_file(save_, kSize).bytes, filled(3));
}

TEST_F(SaveFiles, ABadSaveFileFallsBackToTheBackupAndIsKeptAside) {
    struct Case {
        const char* what;
        Bytes main;
        bool main_exists;
        Bytes backup;
        runtime::SaveSource source;
        Bytes loaded;
    };
    Bytes short_main = filled(7, 100);
    Bytes short_loaded = filled(7, 100);
    short_loaded.resize(kSize, 0);
    const Case cases[] = {
        {"short save, good backup", filled(9, 100), true, filled(4), runtime::SaveSource::Backup, filled(4)},
        {"long save, good backup", filled(9, kSize + 1), true, filled(4), runtime::SaveSource::Backup, filled(4)},
        {"missing save, good backup", {}, false, filled(4), runtime::SaveSource::Backup, filled(4)},
        {"short save, no backup", short_main, true, {}, runtime::SaveSource::Main, short_loaded},
    };
    for (const Case& c : cases) {
        fs::remove_all(save_.parent_path());
        fs::create_directories(save_.parent_path());
        if (c.main_exists)
            write_file(save_, c.main);
        if (!c.backup.empty())
            write_file(runtime::save_backup_path(save_), c.backup);
        const auto loaded = runtime::load_save_file(save_, kSize);
        EXPECT_EQ(loaded.source, c.source) << c.what;
        EXPECT_EQ(loaded.bytes, c.loaded) << c.what;
        EXPECT_FALSE(loaded.write_protected) << c.what;
        if (c.main_exists) {
            EXPECT_EQ(read_file(runtime::save_invalid_path(save_)), c.main) << c.what;
            EXPECT_FALSE(loaded.warning.empty()) << c.what;
        }
        // The next write must not push the good backup out with the bad save file.
        ASSERT_TRUE(write(filled(5))) << c.what;
        if (!c.backup.empty()) {
            EXPECT_EQ(read_file(runtime::save_backup_path(save_)), c.backup) << c.what;
        }
    }
}

TEST_F(SaveFiles, ASaveThatCanNeitherBeReadNorKeptIsNeverWrittenOver) {
    fs::create_directories(save_);  // stands for a save file the program cannot read
    const auto loaded = runtime::load_save_file(save_, kSize);
    EXPECT_TRUE(loaded.write_protected);
    EXPECT_FALSE(loaded.warning.empty());
    EXPECT_EQ(loaded.bytes, filled(0));
}

TEST_F(SaveFiles, AFailedCommitLeavesTheSaveUntouched) {
    ASSERT_TRUE(write(filled(1)));
    // A temp file of the wrong size (a write that broke off) is never committed.
    write_file(runtime::save_temp_path(save_), filled(2, 10));
    EXPECT_FALSE(runtime::commit_save_temp(save_, kSize));
    EXPECT_EQ(read_file(save_), filled(1));
    // A ".temp" that cannot be created fails the write.
    fs::remove(runtime::save_temp_path(save_));
    fs::create_directory(runtime::save_temp_path(save_));
    EXPECT_FALSE(runtime::write_save_temp(save_, filled(3)));
    EXPECT_EQ(read_file(save_), filled(1));
}

TEST(SaveFilePath, StaysInsideTheSavesFolder) {
    const fs::path saves = "/games/velm/saves";
    struct Case {
        fs::path sub_folder;
        std::string name;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"", "velm.n64.jp", saves / "velm.n64.jp.bin"},
        {"mod_a", "slot", saves / "mod_a" / "slot.bin"},
        {"mod_a/profiles", "slot", saves / "mod_a/profiles" / "slot.bin"},
        {"..", "slot", std::nullopt},
        {"mod_a/../..", "slot", std::nullopt},
        {"/etc", "slot", std::nullopt},
        {"", "../escape", std::nullopt},
        {"", "sub/name", std::nullopt},
        {"", "", std::nullopt},
        {"", "/abs", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runtime::save_file_path(saves, c.sub_folder, c.name), c.expected) << c.sub_folder << " " << c.name;
    }
}

}  // namespace
