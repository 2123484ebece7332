// Saving an edited database into its folder pack, keeping the previous one under ".old".
#include "pack_fixtures.h"

#include "prism/packs/replacement_saving.h"

#include <gtest/gtest.h>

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

TEST(ReplacementSaving, RotatesNewAndOld) {
    TempFolder pack;
    pack.write("prism.json", "the pack's original database");
    ASSERT_TRUE(saveReplacementDatabase(pack.path(), withTexture("first")));
    EXPECT_EQ(text(pack.path() / "prism.json.old"), "the pack's original database");
    EXPECT_NE(text(pack.path() / "prism.json").find("\"path\": \"first\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(pack.path() / "prism.json.new"));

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
}

TEST(ReplacementSaving, SavesIntoAPackWithoutADatabase) {
    TempFolder pack;
    ASSERT_TRUE(saveReplacementDatabase(pack.path(), withTexture("only")));
    EXPECT_NE(text(pack.path() / "prism.json").find("\"path\": \"only\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(pack.path() / "prism.json.old"));
}

}  // namespace
