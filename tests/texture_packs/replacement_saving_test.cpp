// Saving an edited database into its folder pack, keeping the previous one under ".old".
#include "pack_fixtures.h"

#include "prism/packs/replacement_saving.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace packs_test;
using namespace Prism;

ReplacementDatabase withTexture(const std::string& path) {
    ReplacementDatabase database;
    database.addReplacement({path, {"00000000000000a1", ""}});
    return database;
}

std::string text(const std::filesystem::path& file) {
    const auto bytes = readAll(file);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplacementSaving, RotatesNewAndOld) {
    TempFolder pack;
    pack.write("prism.json", "the pack's original database");
    ASSERT_TRUE(saveReplacementDatabase(pack.path(), withTexture("first")));
    EXPECT_EQ(text(pack.path() / "prism.json.old"), "the pack's original database");
    EXPECT_NE(text(pack.path() / "prism.json").find("\"path\": \"first\""), std::string::npos);
    EXPECT_EQ(namesIn(pack.path()), (std::vector<std::string>{"prism.json", "prism.json.old"}));

    ASSERT_TRUE(saveReplacementDatabase(pack.path(), withTexture("second")));
    EXPECT_NE(text(pack.path() / "prism.json.old").find("\"path\": \"first\""), std::string::npos);
    EXPECT_NE(text(pack.path() / "prism.json").find("\"path\": \"second\""), std::string::npos);
}

TEST(ReplacementSaving, AFailedStepKeepsTheOldDatabase) {
    TempFolder pack;
    pack.write("prism.json", "the pack's original database");
    // ".old" as a folder makes keeping the copy fail after ".new" was written.
    std::filesystem::create_directories(pack.path() / "prism.json.old/blocker");
    EXPECT_FALSE(saveReplacementDatabase(pack.path(), withTexture("lost")));
    EXPECT_EQ(text(pack.path() / "prism.json"), "the pack's original database");
    EXPECT_EQ(namesIn(pack.path()), (std::vector<std::string>{"prism.json", "prism.json.old"}));
}

// Two editors saving at once: each save succeeds, and the pack ends with one of the two databases
// whole beside a whole earlier one.
TEST(ReplacementSaving, ConcurrentSavesNeverMix) {
    TempFolder pack;
    pack.write("prism.json", "the pack's original database");
    std::atomic<int> failures{0};
    std::vector<std::thread> editors;
    for (const char* path : {"left", "right"}) {
        editors.emplace_back([&, path] {
            for (int i = 0; i < 10; ++i) {
                if (!saveReplacementDatabase(pack.path(), withTexture(path))) {
                    ++failures;
                }
            }
        });
    }
    for (auto& editor : editors) {
        editor.join();
    }
    EXPECT_EQ(failures, 0);
    ReplacementDatabase saved;
    const auto bytes = readAll(pack.path() / "prism.json");
    ASSERT_TRUE(parseReplacementDatabase(bytes.data(), bytes.size(), saved));
    ASSERT_EQ(saved.textures.size(), 1u);
    EXPECT_TRUE(saved.textures[0].path == "left" || saved.textures[0].path == "right") << saved.textures[0].path;
    EXPECT_EQ(namesIn(pack.path()), (std::vector<std::string>{"prism.json", "prism.json.old"}));
}

TEST(ReplacementSaving, SavesIntoAPackWithoutADatabase) {
    TempFolder pack;
    ASSERT_TRUE(saveReplacementDatabase(pack.path(), withTexture("only")));
    EXPECT_NE(text(pack.path() / "prism.json").find("\"path\": \"only\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(pack.path() / "prism.json.old"));
}

}  // namespace
