// Replacement memory accounting: references, least-recently-released eviction and re-adding.
#include "prism/packs/replacement_map.h"

#include <gtest/gtest.h>

namespace {

using namespace Prism;

// Distinct addresses stand in for the texture cache's GPU textures.
const int kTextures[3] = {};
const ReplacementTextureRef kA{&kTextures[0], 1000};
const ReplacementTextureRef kB{&kTextures[1], 300};
const ReplacementTextureRef kDuplicate{&kTextures[2], 1000};

TEST(ReplacementMap, AddingAnExistingKeyKeepsTheLoadedTexture) {
    ReplacementMap map;
    std::vector<ReplacementTextureRef> evicted;
    map.add(kA, 0, "a.dds", true, evicted);
    map.reference(kA.texture);
    const auto standing = map.add(kDuplicate, 0, "a.dds", true, evicted);
    EXPECT_EQ(standing.texture, kA.texture);
    ASSERT_EQ(evicted.size(), 1u);
    EXPECT_EQ(evicted[0].texture, kDuplicate.texture) << "the new texture is freed";
    EXPECT_EQ(map.totalMemory, 1000u);
    map.release(kA.texture);
    EXPECT_EQ(map.memoryInUse, 0u);
    map.memoryBudget = 0;
    std::vector<std::pair<std::uint32_t, std::string>> paths;
    map.evictToBudget(evicted, paths);
    EXPECT_EQ(map.totalMemory, 0u) << "the kept texture is still evictable";
    EXPECT_EQ(map.get(0, "a.dds"), nullptr);
}

TEST(ReplacementMap, BudgetBelowOneImageEvictsOnRelease) {
    ReplacementMap map;
    map.memoryBudget = 500;
    std::vector<ReplacementTextureRef> evicted;
    std::vector<std::pair<std::uint32_t, std::string>> paths;
    map.add(kA, 1, "a.dds", true, evicted);
    map.reference(kA.texture);
    map.evictToBudget(evicted, paths);
    EXPECT_TRUE(evicted.empty()) << "a referenced texture stays";
    EXPECT_EQ(map.memoryInUse, 1000u);
    map.release(kA.texture);
    map.evictToBudget(evicted, paths);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], (std::pair<std::uint32_t, std::string>{1, "a.dds"}));
    EXPECT_EQ(map.get(1, "a.dds"), nullptr);
    map.add(kA, 1, "a.dds", true, evicted);
    EXPECT_EQ(map.get(1, "a.dds"), kA.texture) << "streamed again when next needed";
}

TEST(ReplacementMap, PreloadedTexturesAreNeverEvicted) {
    ReplacementMap map;
    std::vector<ReplacementTextureRef> evicted;
    std::vector<std::pair<std::uint32_t, std::string>> paths;
    map.add(kA, 0, "pre.dds", false, evicted);
    map.add(kB, 0, "b.dds", true, evicted);
    map.evictToBudget(evicted, paths);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].second, "b.dds");
    EXPECT_EQ(map.get(0, "pre.dds"), kA.texture);
}

}  // namespace
