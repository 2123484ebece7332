#include "runtime/mods/safe_file.h"
#include "mod_fixtures.h"
#include "runtime/mods/bounded_input.h"

#include "test_support/file_size_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using mods_test::read_text;
using mods_test::TempFolder;
using mods_test::write_text;

ino_t inode_of(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::vector<std::string> names_in(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeFile, FirstWriteCreatesTheFileWithoutBackupOrTemporary) {
    TempFolder folder;
    const auto file = folder / "mods.json";
    ASSERT_TRUE(runtime::write_file_safely(file, "one"));
    EXPECT_EQ(read_text(file), "one");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"mods.json"});
    EXPECT_EQ(runtime::backup_path_of(file).filename(), "mods.json.bak");
}

TEST(SafeFile, SecondWriteKeepsTheFirstAsBackup) {
    TempFolder folder;
    const auto file = folder / "slot.bin";
    ASSERT_TRUE(runtime::write_file_safely(file, "first"));
    ASSERT_TRUE(runtime::write_file_safely(file, "second"));
    EXPECT_EQ(read_text(file), "second");
    EXPECT_EQ(read_text(runtime::backup_path_of(file)), "first");
}

// A file larger than its readers take is damaged; the backup is the last good version, and
// pushing it out for the damaged one would lose it.
TEST(SafeFile, AFileTooLargeToReadLeavesTheBackupAndIsReplaced) {
    TempFolder folder;
    const auto file = folder / "mods.json";
    write_text(runtime::backup_path_of(file), "good");
    write_text(file, std::string(runtime::mods::kMaxSettingsFileSize + 1, 'x'));
    ASSERT_TRUE(runtime::write_file_safely(file, "new"));
    EXPECT_EQ(read_text(file), "new");
    EXPECT_EQ(read_text(runtime::backup_path_of(file)), "good");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"mods.json", "mods.json.bak"}));
}

// The file is replaced by renaming the temporary file, never by copying into it: a reader can
// never see a half-copied file. The backup is a copy made beside it, so the old file stays in
// place, untouched, until the rename replaces it.
TEST(SafeFile, CommitRenamesTheTemporaryFileAndCopiesTheOldOne) {
    TempFolder folder;
    const auto file = folder / "a.json";
    write_text(file, "old");
    const auto link = folder / "link.json";
    std::filesystem::create_hard_link(file, link);
    const auto temp = folder / "a.json.mine";
    write_text(temp, "new");
    const ino_t temp_inode = inode_of(temp);
    ASSERT_TRUE(runtime::commit_safe_write(temp, file));
    EXPECT_EQ(inode_of(file), temp_inode);
    EXPECT_EQ(read_text(file), "new");
    EXPECT_EQ(read_text(runtime::backup_path_of(file)), "old");
    EXPECT_NE(inode_of(runtime::backup_path_of(file)), inode_of(link));
    EXPECT_EQ(read_text(link), "old");
}

TEST(SafeFile, ReadersFallBackToTheBackup) {
    TempFolder folder;
    const auto file = folder / "a.json";
    write_text(runtime::backup_path_of(file), "backup");
    std::string text;
    runtime::open_file_or_backup(file) >> text;
    EXPECT_EQ(text, "backup");
    runtime::open_backup_file(file) >> text;
    EXPECT_EQ(text, "backup");
    write_text(file, "main");
    runtime::open_file_or_backup(file) >> text;
    EXPECT_EQ(text, "main");
    EXPECT_FALSE(runtime::open_backup_file(folder / "none.json").is_open());
}

void expect_failed_write_changes_nothing(const std::filesystem::path& file) {
    EXPECT_FALSE(runtime::write_file_safely(file, "third"));
    EXPECT_EQ(read_text(file), "second");
    EXPECT_EQ(read_text(runtime::backup_path_of(file)), "first");
}

TEST(SafeFile, TemporaryFileThatCannotBeWrittenLeavesBothFiles) {
    TempFolder folder;
    const auto file = folder / "a.json";
    ASSERT_TRUE(runtime::write_file_safely(file, "first"));
    ASSERT_TRUE(runtime::write_file_safely(file, "second"));
    {
        const test_support::FileSizeLimit full;
        EXPECT_FALSE(runtime::write_file_safely(file, "third"));
    }
    EXPECT_EQ(read_text(file), "second");
    EXPECT_EQ(read_text(runtime::backup_path_of(file)), "first");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.json", "a.json.bak"}));
}

// Two writers of one file at once never write into each other's temporary: both succeed and the
// file is one of their texts whole.
TEST(SafeFile, ConcurrentWritersNeverMix) {
    TempFolder folder;
    const auto file = folder / "mods.json";
    const std::string texts[] = {std::string(3000, 'l'), std::string(2000, 'r')};
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (const std::string& text : texts) {
        writers.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                failures += runtime::write_file_safely(file, text) ? 0 : 1;
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(failures, 0);
    const std::string result = read_text(file);
    EXPECT_TRUE(result == texts[0] || result == texts[1]) << result.size();
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"mods.json", "mods.json.bak"}));
}

TEST(SafeFile, ReadOnlyFolderLeavesBothFiles) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    TempFolder folder;
    const auto file = folder / "a.json";
    ASSERT_TRUE(runtime::write_file_safely(file, "first"));
    ASSERT_TRUE(runtime::write_file_safely(file, "second"));
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    expect_failed_write_changes_nothing(file);
}

}  // namespace
