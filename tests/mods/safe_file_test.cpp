#include "runtime/mods/safe_file.h"
#include "mod_fixtures.h"

#include <gtest/gtest.h>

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

TEST(SafeFile, FirstWriteCreatesTheFileWithoutBackupOrTemporary) {
    TempFolder folder;
    const auto file = folder / "mods.json";
    ASSERT_TRUE(runtime::write_file_safely(file, "one"));
    EXPECT_EQ(read_text(file), "one");
    EXPECT_FALSE(std::filesystem::exists(runtime::backup_path_of(file)));
    EXPECT_FALSE(std::filesystem::exists(runtime::temp_path_of(file)));
    EXPECT_EQ(runtime::backup_path_of(file).filename(), "mods.json.bak");
    EXPECT_EQ(runtime::temp_path_of(file).filename(), "mods.json.temp");
}

TEST(SafeFile, SecondWriteKeepsTheFirstAsBackup) {
    TempFolder folder;
    const auto file = folder / "slot.bin";
    ASSERT_TRUE(runtime::write_file_safely(file, "first"));
    ASSERT_TRUE(runtime::write_file_safely(file, "second"));
    EXPECT_EQ(read_text(file), "second");
    EXPECT_EQ(read_text(runtime::backup_path_of(file)), "first");
}

// The file is replaced by renaming the temporary file, never by copying into it: a reader can
// never see a half-copied file.
TEST(SafeFile, CommitRenamesTheTemporaryFileAndTheOldFile) {
    TempFolder folder;
    const auto file = folder / "a.json";
    write_text(file, "old");
    const ino_t old_inode = inode_of(file);
    write_text(runtime::temp_path_of(file), "new");
    const ino_t temp_inode = inode_of(runtime::temp_path_of(file));
    ASSERT_TRUE(runtime::commit_safe_write(file));
    EXPECT_EQ(inode_of(file), temp_inode);
    EXPECT_EQ(inode_of(runtime::backup_path_of(file)), old_inode);
    EXPECT_EQ(read_text(file), "new");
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

TEST(SafeFile, TemporaryFileThatCannotBeCreatedLeavesBothFiles) {
    TempFolder folder;
    const auto file = folder / "a.json";
    ASSERT_TRUE(runtime::write_file_safely(file, "first"));
    ASSERT_TRUE(runtime::write_file_safely(file, "second"));
    std::filesystem::create_directory(runtime::temp_path_of(file));  // something in the way
    expect_failed_write_changes_nothing(file);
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
