// Which names count as a killed writer's temporaries, and what the sweep at start removes.
#include "platform/stale_temporaries.h"
#include "platform/files.h"
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

TEST(StaleTemporaries, OnlyTheWritersOwnNamesCount) {
    struct Case {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {"prism.json.4242-7.tmp", true},
        {"slot.bin.bak.1-0.tmp", true},
        {"a.1-2.tmp", true},
        {"prism.json.tmp", false},         // no process id and number
        {"prism.json.4242.tmp", false},    // no number
        {"prism.json.-7.tmp", false},      // no process id
        {"prism.json.4242-.tmp", false},   // no number after the dash
        {"prism.json.42x2-7.tmp", false},  // not digits
        {".4242-7.tmp", false},            // no file it belongs to
        {"prism.json.4242-7.tmp.bak", false},
        {"prism.json.4242-7.TMP", false},
        {"slot.bin.temp", false},
        {"notes.tmp", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::is_unique_temporary_name(c.name), c.temporary) << c.name;
    }
    const fs::path file = "/games/velm/saves/slot.bin";
    EXPECT_TRUE(platform::is_unique_temporary_name(platform::unique_temporary_path(file).filename().string()));
    EXPECT_TRUE(platform::is_unique_temporary_of(file, "slot.bin.12-3.tmp"));
    EXPECT_FALSE(platform::is_unique_temporary_of(file, "slot.bin.bak.12-3.tmp"));
    EXPECT_FALSE(platform::is_unique_temporary_of(file, "other.bin.12-3.tmp"));
}

void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "partial";
}

// Sub-folders down to the depth bound are swept; deeper ones, links and look-alikes are left.
TEST(StaleTemporaries, TheSweepRemovesTheirFilesDownToItsDepth) {
    test_support::TempFolder folder;
    const fs::path root = folder.path();
    const std::vector<fs::path> removed = {
        root / "mods.json.5-0.tmp", root / "saves" / "x.bin.5-1.tmp",
        root / "a" / "b" / "c" / "d" / "deepest.json.5-2.tmp",  // four folders down
    };
    const std::vector<fs::path> kept = {
        root / "a" / "b" / "c" / "d" / "e" / "too.deep.5-3.tmp",
        root / "saves" / "x.bin.temp",
        root / "notes.tmp",
    };
    for (const auto& file : removed) {
        touch(file);
    }
    for (const auto& file : kept) {
        touch(file);
    }
    // A folder of that name and a link of that name are no writer's temporary.
    fs::create_directories(root / "folder.json.5-4.tmp");
    touch(root / "outside" / "target.json");
    // Where the file system makes no links (Wine's), the link's case is left out.
    std::error_code no_links;
    fs::create_symlink(root / "outside" / "target.json", root / "link.json.5-5.tmp", no_links);

    EXPECT_EQ(platform::remove_stale_temporaries(root), removed.size());
    for (const auto& file : removed) {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
    for (const auto& file : kept) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    EXPECT_TRUE(fs::is_directory(root / "folder.json.5-4.tmp"));
    if (!no_links) {
        EXPECT_TRUE(fs::is_symlink(root / "link.json.5-5.tmp"));
    }
    EXPECT_TRUE(fs::exists(root / "outside" / "target.json"));
}

}  // namespace
