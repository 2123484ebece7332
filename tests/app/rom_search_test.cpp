// Finding and identifying the cartridge image beside the executable, on synthetic images.
#include "app/rom_search.h"
#include "app/cartridge_image.h"
#include "app_test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using app_test::synthetic_image;
using app_test::TempFolder;
using app_test::write_file;

class CartridgeSearch : public ::testing::Test {
protected:
    void place_supported(const std::string& name) { write_file(folder / name, supported); }
    std::optional<std::filesystem::path> search() { return app::search_cartridges(folder.path(), hash).found; }

    TempFolder folder;
    std::vector<std::uint8_t> supported = synthetic_image(1);
    std::uint64_t hash = app::cartridge_hash(supported);
};

TEST_F(CartridgeSearch, OfTwoSupportedImagesTheFirstInPathOrderWins) {
    struct Case {
        std::vector<std::string> names;
        std::string chosen;
    };
    const Case cases[] = {
        {{"b.z64", "a.z64"}, "a.z64"},
        // Upper-case letters sort before lower-case ones.
        {{"a.z64", "A.z64"}, "A.z64"},
        {{"game.z64", "Game.Z64"}, "Game.Z64"},
    };
    for (const auto& c : cases) {
        TempFolder fresh;
        for (const auto& name : c.names) {
            write_file(fresh / name, supported);
        }
        const auto found = app::search_cartridges(fresh.path(), hash).found;
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->filename(), c.chosen);
    }
}

TEST_F(CartridgeSearch, OnlyTheZ64ExtensionInAnyLetterCaseIsConsidered) {
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"game.z64", true},
        {"game.Z64", true},
        {"GAME.z64", true},
        {"archive.tar.z64", true},
        {"game.n64", false},
        {"game.bin", false},
        {"game.z64.bak", false},
        {"game", false},
        // The only dot is the first character: the name has no extension at all.
        {".z64", false},
    };
    for (const auto& c : cases) {
        TempFolder fresh;
        write_file(fresh / c.name, supported);
        EXPECT_EQ(app::search_cartridges(fresh.path(), hash).found.has_value(), c.accepted) << c.name;
    }
}

TEST_F(CartridgeSearch, CandidatesThatAreNotTheSupportedImageAreSkipped) {
    std::filesystem::create_directory(folder / "x.z64");
    write_file(folder / "b.z64", synthetic_image(2));  // right size, other contents
    auto short_image = supported;
    short_image.pop_back();
    write_file(folder / "c.z64", short_image);
    auto long_image = supported;
    long_image.push_back(0);
    write_file(folder / "d.z64", long_image);
    EXPECT_FALSE(search().has_value());

    place_supported("e.z64");
    ASSERT_TRUE(search().has_value());
    EXPECT_EQ(search()->filename(), "e.z64");
}

TEST_F(CartridgeSearch, EachRefusedCandidateIsNamedWithItsFault) {
    std::filesystem::create_directory(folder / "a.z64");
    const auto other = synthetic_image(2);
    write_file(folder / "b.z64", other);
    write_file(folder / "c.z64", std::vector<std::uint8_t>(1000, 7));
    write_file(folder / "c1.z64", std::vector<std::uint8_t>(1, 7));
    std::filesystem::create_symlink(folder / "gone.bin", folder / "c2.z64");
    place_supported("d.z64");
    write_file(folder / "e.z64", other);  // after the one taken: never looked at
    const app::CartridgeSearch result = app::search_cartridges(folder.path(), hash);
    ASSERT_TRUE(result.found.has_value());
    EXPECT_EQ(result.found->filename(), "d.z64");
    char other_hash[24];
    std::snprintf(other_hash, sizeof other_hash, "0x%016llx",
                  static_cast<unsigned long long>(app::cartridge_hash(other)));
    EXPECT_EQ(app::describe_refusals(folder.path(), result.refused),
              "The .z64 files in " + folder.path().string() +
                  ":\n"
                  "  a.z64: not a regular file\n"
                  "  b.z64: contents differ from the supported ROM (XXH3-64 " +
                  other_hash +
                  ")\n"
                  "  c.z64: 1000 bytes, the supported ROM has 16777216\n"
                  "  c1.z64: 1 byte, the supported ROM has 16777216\n"
                  "  c2.z64: a link to a missing file\n");
    EXPECT_EQ(app::describe_refusals(folder.path(), {}), "No .z64 file in " + folder.path().string() + "\n");
}

TEST_F(CartridgeSearch, ALinkToTheImageIsFollowed) {
    write_file(folder / "stored.bin", supported);
    std::filesystem::create_symlink(folder / "stored.bin", folder / "linked.z64");
    ASSERT_TRUE(search().has_value());
    EXPECT_EQ(search()->filename(), "linked.z64");
}

TEST_F(CartridgeSearch, AFolderThatCannotBeListedHasNoCandidates) {
    EXPECT_TRUE(app::cartridge_candidates(folder / "missing").empty());
    write_file(folder / "plain-file", supported);
    EXPECT_TRUE(app::cartridge_candidates(folder / "plain-file").empty());
}

TEST(CartridgeImage, InternalNameLosesTrailingSpacesAndNulBytes) {
    struct Case {
        std::string header;  // the 20 bytes at 0x20
        std::string name;
    };
    const Case cases[] = {
        {"TIBBELO 3           ", "TIBBELO 3"}, {std::string("TIBBELO 3\0\0 \0      ", 20), "TIBBELO 3"},
        {"A  B                ", "A  B"},      {"                    ", ""},
        {std::string(20, '\0'), ""},           {"TWENTY-CHARACTERS-OK", "TWENTY-CHARACTERS-OK"},
    };
    for (const auto& c : cases) {
        auto image = synthetic_image(3);
        std::copy(c.header.begin(), c.header.end(), image.begin() + 0x20);
        EXPECT_EQ(app::cartridge_internal_name(image), c.name);
    }
}

TEST(CartridgeImage, OnlyAWholeImageWithTheExpectedHashIsSupported) {
    const auto image = synthetic_image(4);
    const std::uint64_t hash = app::cartridge_hash(image);
    EXPECT_TRUE(app::is_supported_image(image, hash));
    EXPECT_FALSE(app::is_supported_image(image, hash + 1));
    const std::vector<std::uint8_t> truncated(image.begin(), image.end() - 1);
    EXPECT_FALSE(app::is_supported_image(truncated, app::cartridge_hash(truncated)));
}

}  // namespace
