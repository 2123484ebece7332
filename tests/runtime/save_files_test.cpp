// The save files on disk: which file a load takes, what a write leaves behind when it stops half
// way or races another writer, and the paths outside input may choose.
#include "runtime/save_files.h"

#include "test_support/file_bytes.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <set>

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

    std::set<std::string> names_in_folder() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(save_.parent_path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    bool write(const Bytes& bytes) { return runtime::write_save_file(save_, bytes); }

    fs::path folder_;
    fs::path save_;
};

TEST_F(SaveFiles, AWriteKeepsThePreviousSaveAsBackupAndLeavesNoTemporary) {
    EXPECT_EQ(runtime::load_save_file(save_, kSize).source, runtime::SaveSource::Blank);
    ASSERT_TRUE(write(filled(1)));
    EXPECT_EQ(names_in_folder(), (std::set<std::string>{"velm.test.bin"})) << "a first write makes no backup";
    ASSERT_TRUE(write(filled(2)));
    EXPECT_EQ(read_file(save_), filled(2));
    EXPECT_EQ(read_file(runtime::save_backup_path(save_)), filled(1));
    EXPECT_EQ(names_in_folder(), (std::set<std::string>{"velm.test.bin", "velm.test.bin.bak"}));
}

TEST_F(SaveFiles, AWriterKilledMidWriteLeavesTheOldSaveLoadable) {
    ASSERT_TRUE(write(filled(1)));
    // What a writer killed before its rename leaves: part of the new save under its temporary.
    write_file(fs::path(save_.string() + ".4242-0.tmp"), filled(2, 100));
    const auto loaded = runtime::load_save_file(save_, kSize);
    EXPECT_EQ(loaded.source, runtime::SaveSource::Main);
    EXPECT_EQ(loaded.bytes, filled(1));
    ASSERT_TRUE(write(filled(3)));
    EXPECT_EQ(runtime::load_save_file(save_, kSize).bytes, filled(3));
}

// Two copies of the program writing one save (two writers, each killed at a moment of its own):
// whatever moment the kills come, the save and its backup each hold a whole save one of them wrote.
TEST_F(SaveFiles, TwoWritersKilledAtAnyMomentLeaveWholeSaves) {
    ASSERT_TRUE(write(filled(0x10)));
    ASSERT_TRUE(write(filled(0x11)));
    const auto writer = [this](std::uint8_t first) {
        for (std::uint8_t value = first;; value = static_cast<std::uint8_t>(value + 2)) {
            runtime::write_save_file(save_, filled(value));
        }
    };
    for (int round = 0; round < 4; ++round) {
        pid_t writers[2];
        for (int i = 0; i < 2; ++i) {
            writers[i] = ::fork();
            if (writers[i] == 0) {
                writer(static_cast<std::uint8_t>(0x20 + i));
            }
        }
        ::usleep(static_cast<useconds_t>(3000 + 2500 * round));
        for (const pid_t pid : writers) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        for (const fs::path& file : {save_, runtime::save_backup_path(save_)}) {
            const Bytes bytes = read_file(file);
            ASSERT_EQ(bytes.size(), kSize) << file << " in round " << round;
            EXPECT_EQ(bytes, filled(bytes[0])) << file << " is torn in round " << round;
        }
    }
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

TEST_F(SaveFiles, AWriteThatCannotReplaceTheBackupLeavesTheSaveUntouched) {
    ASSERT_TRUE(write(filled(1)));
    // A folder in the backup's place: nothing can be renamed over it.
    fs::create_directories(runtime::save_backup_path(save_) / "in_the_way");
    EXPECT_FALSE(write(filled(2)));
    EXPECT_EQ(read_file(save_), filled(1));
    EXPECT_EQ(names_in_folder(), (std::set<std::string>{"velm.test.bin", "velm.test.bin.bak"}));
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
