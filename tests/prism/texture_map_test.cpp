// Slots, eviction ages and replacements of the texture map, on textures without GPU objects.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "prism/textures/texture_map.h"

namespace prism_test {
namespace {

std::unique_ptr<Prism::CachedTexture> texture(std::uint32_t width, std::uint32_t height, std::uint32_t mipmaps = 1) {
    auto texture = std::make_unique<Prism::CachedTexture>();
    texture->width = width;
    texture->height = height;
    texture->mipmaps = mipmaps;
    return texture;
}

struct EvictionCase {
    std::uint64_t creation;
    std::uint64_t lastUse;
    std::uint64_t keptAt;
    std::uint64_t evictedAt;
};

class TextureMapEviction : public testing::TestWithParam<EvictionCase> {};

TEST_P(TextureMapEviction, WaitsForTheAgeClampedToEightTo128Frames) {
    const EvictionCase c = GetParam();
    Prism::TextureMap map;
    map.add(0xA1, c.creation, texture(8, 8));
    map.useTexture(0xA1, c.lastUse);
    std::vector<std::uint64_t> evicted{0xDEAD};
    EXPECT_FALSE(map.evict(c.keptAt, evicted));
    EXPECT_TRUE(evicted.empty());
    EXPECT_TRUE(map.evict(c.evictedAt, evicted));
    EXPECT_EQ(evicted, std::vector<std::uint64_t>{0xA1});
    EXPECT_FALSE(map.useTexture(0xA1, c.evictedAt).found);
    EXPECT_EQ(map.evictedCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ages, TextureMapEviction,
                         testing::Values(EvictionCase{100, 100, 107, 108}, EvictionCase{0, 500, 627, 628},
                                         EvictionCase{10, 30, 49, 50}));

TEST(TextureMap, FreedSlotIsTheNextOneReused) {
    Prism::TextureMap map;
    map.add(1, 0, texture(4, 4));
    map.add(2, 0, texture(4, 4));
    map.add(3, 0, texture(4, 4));
    map.useTexture(1, 20);
    map.useTexture(3, 20);
    std::vector<std::uint64_t> evicted;
    ASSERT_TRUE(map.evict(20, evicted));
    EXPECT_EQ(evicted, std::vector<std::uint64_t>{2});
    map.add(4, 21, texture(16, 2));
    const Prism::TextureUse use = map.useTexture(4, 21);
    EXPECT_EQ(use.slot, 1u);
    EXPECT_EQ(map.slotCount(), 3u);
    EXPECT_EQ(use.dimensions, (std::array<float, 3>{16.0f, 2.0f, 1.0f}));
}

TEST(TextureMap, EvictingAnOldSlotKeepsTheHashMappedToItsNewSlot) {
    Prism::TextureMap map;
    map.add(7, 0, texture(4, 4));
    map.add(7, 40, texture(8, 8));
    EXPECT_EQ(map.useTexture(7, 40).slot, 1u);
    std::vector<std::uint64_t> evicted;
    ASSERT_TRUE(map.evict(40, evicted));  // slot 0, unused since frame 0
    const Prism::TextureUse use = map.useTexture(7, 41);
    EXPECT_TRUE(use.found);
    EXPECT_EQ(use.slot, 1u);
    EXPECT_EQ(map.texture(1)->width, 8u);
}

TEST(TextureMap, UnknownHashReportsSlotZeroAndUnitScale) {
    Prism::TextureMap map;
    map.add(5, 0, texture(4, 4));
    const Prism::TextureUse use = map.useTexture(6, 1);
    EXPECT_FALSE(use.found);
    EXPECT_EQ(use.slot, 0u);
    EXPECT_EQ(use.scale, (std::array<float, 2>{1.0f, 1.0f}));
}

class CountingReferences : public Prism::ReplacementReferences {
public:
    void reference(const Prism::CachedTexture* replacement) override { references.push_back(replacement); }
    void release(const Prism::CachedTexture* replacement) override { releases.push_back(replacement); }
    std::vector<const Prism::CachedTexture*> references;
    std::vector<const Prism::CachedTexture*> releases;
};

TEST(TextureMap, ReplacementScalesFlagsAndReferences) {
    CountingReferences counts;
    Prism::TextureMap map(&counts);
    map.add(9, 0, texture(32, 16));
    const auto big = texture(64, 48, 3);
    const auto other = texture(16, 16);
    map.replace(9, big.get(), false, true, true);
    const std::uint32_t version = map.version(0);
    const std::uint32_t global = map.globalVersion();

    Prism::TextureUse use = map.useTexture(9, 1);
    EXPECT_TRUE(use.hasReplacement);
    EXPECT_EQ(use.scale, (std::array<float, 2>{2.0f, 3.0f}));
    EXPECT_EQ(use.dimensions, (std::array<float, 3>{64.0f, 48.0f, 3.0f}));
    EXPECT_TRUE(use.hasMipmaps);
    EXPECT_FALSE(use.shiftHalf);
    EXPECT_TRUE(use.forceNearest);

    map.replace(9, big.get(), true, false, true);  // the same replacement: only the two flags
    use = map.useTexture(9, 2);
    EXPECT_TRUE(use.shiftHalf);
    EXPECT_FALSE(use.forceNearest);
    EXPECT_EQ(map.version(0), version);
    EXPECT_EQ(map.globalVersion(), global);
    EXPECT_EQ(counts.references.size(), 1u);

    map.replace(9, other.get(), false, false, false);
    EXPECT_EQ(counts.releases, std::vector<const Prism::CachedTexture*>{big.get()});
    EXPECT_EQ(map.useTexture(9, 3).scale, (std::array<float, 2>{0.5f, 1.0f}));

    map.replacementsEnabled = false;
    use = map.useTexture(9, 4);
    EXPECT_FALSE(use.hasReplacement);
    EXPECT_EQ(use.dimensions, (std::array<float, 3>{32.0f, 16.0f, 1.0f}));
}

TEST(TextureMap, EvictionReleasesAReferencedReplacement) {
    CountingReferences counts;
    Prism::TextureMap map(&counts);
    map.add(3, 0, texture(8, 8));
    const auto replacement = texture(16, 16);
    map.replace(3, replacement.get(), false, false, true);
    std::vector<std::uint64_t> evicted;
    ASSERT_TRUE(map.evict(8, evicted));
    EXPECT_EQ(counts.releases, std::vector<const Prism::CachedTexture*>{replacement.get()});
}

TEST(TextureMap, ClearingReplacementsBumpsTheSlotAndGlobalVersions) {
    Prism::TextureMap map;
    map.add(1, 0, texture(8, 8));
    map.add(2, 0, texture(8, 8));
    const auto replacement = texture(16, 16);
    map.replace(2, replacement.get(), true, true, false);
    const std::uint32_t global = map.globalVersion();
    const std::uint32_t first = map.version(0);
    const std::uint32_t second = map.version(1);
    map.clearReplacements();
    EXPECT_EQ(map.version(0), first);
    EXPECT_EQ(map.version(1), second + 1);
    EXPECT_EQ(map.globalVersion(), global + 1);
    EXPECT_FALSE(map.useTexture(2, 1).hasReplacement);
}

}  // namespace
}  // namespace prism_test
