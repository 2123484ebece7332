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

constexpr std::string_view kTopNames[] = {"mods.json", "prism.json"};
constexpr std::string_view kSaveEndings[] = {".bin", ".bin.bak"};
const platform::WrittenPlace kPlaces[] = {
    {"", kTopNames, {}, 0},
    {"saves", {}, kSaveEndings, 2},
};

// Only the named files' temporaries count in a place, and files ending so in their folders down to
// the place's depth; deeper ones, other places, folders, links and look-alikes are left.
TEST(StaleTemporaries, TheSweepRemovesOnlyTheWrittenFilesTemporariesInTheirPlaces) {
    test_support::TempFolder folder;
    const fs::path root = folder.path();
    struct Case {
        fs::path file;
        bool removed;
    };
    const Case cases[] = {
        {"mods.json.5-0.tmp", true},
        {"prism.json.5-1.tmp", true},
        {"saves/x.bin.5-2.tmp", true},
        {"saves/x.bin.bak.5-3.tmp", true},
        {"saves/a/b/deepest.bin.5-4.tmp", true},  // two folders down
        {"saves/a/b/c/too.deep.bin.5-5.tmp", false},
        {"other.json.5-6.tmp", false},       // no file the place's writer writes
        {"saves/mods.json.5-7.tmp", false},  // a name of another place
        {"docs/prism.json.5-8.tmp", false},  // the right name in no place
        {"x.bin.5-9.tmp", false},            // a save's ending outside the saves
        {"saves/x.binary.5-10.tmp", false},
        {"saves/.bin.5-11.tmp", false},  // nothing before the ending
        {"saves/x.bin.temp", false},
        {"notes.tmp", false},
    };
    for (const Case& c : cases) {
        touch(root / c.file);
    }
    // A folder of that name and a link of that name are no writer's temporary.
    fs::create_directories(root / "prism.json.5-12.tmp");
    touch(root / "outside" / "target.json");
    // Where the file system makes no links (Wine's), the link's case is left out.
    std::error_code no_links;
    fs::create_symlink(root / "outside" / "target.json", root / "mods.json.5-13.tmp", no_links);

    std::size_t expected = 0;
    for (const Case& c : cases) {
        expected += c.removed ? 1 : 0;
    }
    EXPECT_EQ(platform::remove_stale_temporaries(root, kPlaces), expected);
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(root / c.file), !c.removed) << c.file;
    }
    EXPECT_TRUE(fs::is_directory(root / "prism.json.5-12.tmp"));
    if (!no_links) {
        EXPECT_TRUE(fs::is_symlink(root / "mods.json.5-13.tmp"));
    }
    EXPECT_TRUE(fs::exists(root / "outside" / "target.json"));
}

// A place that is a link leads out of the program's folder: nothing is removed through it.
TEST(StaleTemporaries, APlaceThatIsALinkIsNotFollowed) {
    test_support::TempFolder folder;
    const fs::path root = folder.path();
    touch(root / "elsewhere" / "x.bin.5-0.tmp");
    std::error_code no_links;
    fs::create_directory_symlink(root / "elsewhere", root / "saves", no_links);
    if (no_links) {
        GTEST_SKIP() << "no links on this file system";
    }
    EXPECT_EQ(platform::remove_stale_temporaries(root, kPlaces), 0u);
    EXPECT_TRUE(fs::exists(root / "elsewhere" / "x.bin.5-0.tmp"));
}

}  // namespace
