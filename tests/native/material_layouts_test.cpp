// Colour cycles between two images: the median cut against a plain reference written from its
// rules, its independence of the texels' order, and the layouts and palettes made from it.
#include "native/material_layouts.h"

#include "native/distance_frame_arenas.h"
#include "native/median_cut.h"
#include "native/native_scheduler.h"
#include "native/texture_blends.h"
#include "native/texture_images.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

namespace material_layouts_test {

using namespace velm::native_session;

using Box = std::vector<std::vector<std::uint8_t>>;

// The cut as its rules read, on copies of the sequences rather than indices.
std::vector<Box> reference_cut(std::vector<std::pair<std::vector<std::uint8_t>, std::uint64_t>> all,
                               std::size_t target) {
    std::vector<std::vector<std::pair<std::vector<std::uint8_t>, std::uint64_t>>> boxes{all};
    while (boxes.size() < target) {
        std::int64_t best = 0;
        std::size_t best_box = 0, best_j = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].size() < 2)
                continue;
            std::int64_t n = 0;
            for (const auto& e : boxes[b])
                n += static_cast<std::int64_t>(e.second);
            for (std::size_t j = 0; j < boxes[b][0].first.size(); ++j) {
                std::int64_t lo = 31, hi = 0;
                for (const auto& e : boxes[b]) {
                    lo = std::min<std::int64_t>(lo, e.first[j]);
                    hi = std::max<std::int64_t>(hi, e.first[j]);
                }
                if ((hi - lo) * (hi - lo) * n > best) {
                    best = (hi - lo) * (hi - lo) * n;
                    best_box = b;
                    best_j = j;
                }
            }
        }
        if (best == 0)
            break;
        auto box = boxes[best_box];
        std::stable_sort(box.begin(), box.end(), [&](const auto& x, const auto& y) {
            return x.first[best_j] != y.first[best_j] ? x.first[best_j] < y.first[best_j] : x.first < y.first;
        });
        std::uint64_t u = 0;
        for (const auto& e : box)
            u += e.second;
        std::size_t s = 0;
        std::uint64_t sum = 0;
        while (sum < u / 2 && s < box.size() - 1)
            sum += box[s++].second;
        s = std::max<std::size_t>(s, 1);
        boxes[best_box].assign(box.begin(), box.begin() + static_cast<std::ptrdiff_t>(s));
        boxes.emplace_back(box.begin() + static_cast<std::ptrdiff_t>(s), box.end());
    }
    std::vector<Box> out;
    for (const auto& b : boxes) {
        out.emplace_back();
        for (const auto& e : b)
            out.back().push_back(e.first);
    }
    return out;
}

TEST(MedianCut, MatchesTheReferenceOnSmallRandomSets) {
    std::mt19937 random(61);
    for (int round = 0; round < 200; ++round) {
        std::set<std::vector<std::uint8_t>> distinct;
        const std::size_t n = 1 + random() % 14;
        while (distinct.size() < n) {
            std::vector<std::uint8_t> v(6);
            for (auto& c : v)
                c = static_cast<std::uint8_t>(random() % 32);
            distinct.insert(v);
        }
        std::vector<NativeColourSequence> sequences;
        std::vector<std::pair<std::vector<std::uint8_t>, std::uint64_t>> plain;
        for (const auto& v : distinct) {
            const std::uint64_t count = 1 + random() % 5;
            sequences.push_back({v, count});
            plain.emplace_back(v, count);
        }
        const std::size_t target = 1 + random() % 16;
        const auto cut = native_median_cut(sequences, target);
        const auto expected = reference_cut(plain, target);
        ASSERT_EQ(cut.size(), expected.size()) << round;
        for (std::size_t b = 0; b < cut.size(); ++b) {
            Box got;
            for (const std::size_t s : cut[b])
                got.push_back(sequences[s].components);
            ASSERT_EQ(got, expected[b]) << round << " box " << b;
        }
    }
}

constexpr std::uint32_t kAssetRecords = 0x8047EC00;
constexpr std::uint32_t kImageTable = 0x80310000;
constexpr std::uint32_t kFrames = 0x80311000;
constexpr std::uint32_t kDelays = 0x80311100;

class MaterialLayoutsTest : public testing::Test {
protected:
    MaterialLayoutsTest() {
        native_distance_arena_record(0, 0x90000000);
        ram_.mem().set_u32(0x801B1424, 0x90400000);
        NativeFrameClaim claim{};
        const NativeUnpublishedFrameScope scope(&claim);
        native_texture_frame_begin(ram_.rdram(), nullptr, 0, 0);
    }
    ~MaterialLayoutsTest() override {
        native_texture_frame_end(ram_.rdram(), nullptr);
        native_texture_reset();
        native_distance_arenas_forget();
    }
    // An 8 x 2 image of 4-bit indices into its palette.
    void plant(std::uint32_t n, const std::vector<std::uint16_t>& palette, const std::vector<std::uint8_t>& indices) {
        const std::uint32_t block = 0x80300000 + 0x100 * n;
        ram_.write_bytes(block, {'B', 'M', 'P', 5, 0, 0, 0, static_cast<std::uint8_t>(palette.size())});
        ram_.mem().set_u32(block + 8, 8);
        ram_.mem().set_u32(block + 12, 2);
        for (std::size_t i = 0; i < palette.size(); ++i)
            ram_.mem().set_u16(block + 16 + 2 * static_cast<std::uint32_t>(i), palette[i]);
        const std::uint32_t pixels = block + 16 + ((2 * static_cast<std::uint32_t>(palette.size()) + 7) & ~7u);
        for (std::uint32_t i = 0; i < 8; ++i)
            ram_.mem().set_u8(pixels + i, static_cast<std::uint8_t>(indices[2 * i] << 4 | indices[2 * i + 1]));
        ram_.mem().set_u32(kAssetRecords + 20 * (100 + n), block);
        ram_.mem().set_u16(kImageTable + 2 * n, static_cast<std::uint16_t>(100 + n));
        ram_.mem().set_u8(kFrames + n, static_cast<std::uint8_t>(n));
        ram_.mem().set_u8(kDelays + n, 3);
        ram_.mem().set_u8(kFrames + n + 1, 255);
    }
    NativeLayoutEntry layout() { return native_material_build_layout(ram_.rdram(), kFrames, kDelays, kImageTable); }

    test_support::GuestRam ram_;
};

std::uint16_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return static_cast<std::uint16_t>(r << 11 | g << 6 | b << 1 | 1);
}

const std::vector<std::uint8_t> kIndices{0, 1, 2, 1, 0, 2, 2, 1, 0, 0, 1, 2, 2, 2, 1, 0};

TEST_F(MaterialLayoutsTest, APaletteBetweenTwoImagesEndsAtEachImagesColours) {
    const std::vector<std::uint16_t> a{rgb(31, 0, 0), rgb(0, 31, 0), rgb(0, 0, 31), rgb(5, 5, 5)};
    const std::vector<std::uint16_t> b{rgb(10, 20, 30), rgb(30, 20, 10), rgb(3, 7, 11)};
    plant(0, a, kIndices);
    plant(1, b, kIndices);
    const NativeLayoutEntry entry = layout();
    ASSERT_TRUE(entry.valid);
    EXPECT_EQ(entry.layout->palette_count, 3u) << "the smaller palette";
    EXPECT_EQ(entry.image_of_position, (std::vector<std::int32_t>{0, 1}));
    const struct {
        double fraction;
        const std::vector<std::uint16_t>& colours;
    } ends[] = {{0.0, a}, {1.0, b}, {-0.5, a}, {2.0, b}};
    for (const auto& end : ends) {
        const std::uint64_t copy = native_material_layout_palette(ram_.rdram(), entry, 0, end.fraction, 8);
        ASSERT_NE(copy, 0u);
        const auto palette = static_cast<std::uint32_t>(copy >> 32);
        const auto texels = static_cast<std::uint32_t>(copy);
        EXPECT_EQ(texels, palette + 8);
        for (std::uint32_t i = 0; i < 16; ++i) {
            const std::uint8_t byte = ram_.mem().u8(texels + i / 2);
            const std::uint32_t index = i % 2 == 0 ? byte >> 4 : byte & 15;
            EXPECT_EQ(ram_.mem().u16(palette + 2 * index), end.colours[kIndices[i]]) << end.fraction << " " << i;
        }
    }
    EXPECT_EQ(native_material_layout_palette(ram_.rdram(), entry, 2, 0.5, 8), 0u) << "no such position";
}

TEST_F(MaterialLayoutsTest, TheLayoutDoesNotDependOnTheTexelsOrder) {
    const std::vector<std::uint16_t> a{rgb(31, 0, 0), rgb(0, 31, 0), rgb(0, 0, 31), rgb(9, 9, 9)};
    const std::vector<std::uint16_t> b{rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9), rgb(20, 21, 22)};
    const std::vector<std::uint8_t> indices{0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1, 2, 3, 3, 3};
    plant(0, a, indices);
    plant(1, b, indices);
    const NativeLayoutEntry first = layout();
    ASSERT_TRUE(first.valid);
    std::vector<std::uint8_t> shuffled = indices;
    std::vector<std::size_t> order(16);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (std::size_t i = 0; i < 16; ++i)
        shuffled[i] = indices[order[i]];
    plant(0, a, shuffled);
    plant(1, b, shuffled);
    native_texture_frame_state_for_update().image_cache.clear();
    native_texture_frame_state_for_update().hash_cache.clear();
    const NativeLayoutEntry second = layout();
    ASSERT_TRUE(second.valid);
    EXPECT_NE(first.layout, second.layout) << "other images, another layout";
    EXPECT_EQ(first.layout->palettes, second.layout->palettes);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(second.layout->indices[i], first.layout->indices[order[i]]) << i;
}

TEST_F(MaterialLayoutsTest, NoLayoutForAMovingOrTransparentCycle) {
    const std::vector<std::uint16_t> a{rgb(31, 0, 0), rgb(0, 31, 0), rgb(0, 0, 31)};
    std::vector<std::uint8_t> moved(16);
    for (std::size_t i = 0; i < 16; ++i)
        moved[i] = kIndices[(i / 8) * 8 + (i % 8 + 2) % 8];
    plant(0, a, kIndices);
    plant(1, a, moved);
    EXPECT_FALSE(layout().valid) << "a scroll, not a colour cycle";
    native_texture_frame_state_for_update().image_cache.clear();
    plant(1, {rgb(1, 1, 1), rgb(2, 2, 2), static_cast<std::uint16_t>(rgb(3, 3, 3) & ~1)}, kIndices);
    EXPECT_FALSE(layout().valid) << "a transparent texel";
    native_texture_frame_state_for_update().image_cache.clear();
    plant(1, a, kIndices);
    ram_.mem().set_u8(kFrames + 1, 0);
    EXPECT_FALSE(layout().valid) << "one distinct image";
}

NativeImageInfo image_of(std::uint8_t* rdram, std::uint32_t n) { return native_texture_asset_image(rdram, 100 + n); }

TEST_F(MaterialLayoutsTest, APairOfPalettedImagesMixesEachTexelsColours) {
    const std::vector<std::uint16_t> a{rgb(31, 0, 0), rgb(0, 31, 0), rgb(0, 0, 31)};
    const std::vector<std::uint16_t> b{rgb(10, 20, 30), rgb(30, 20, 10), rgb(3, 7, 11)};
    // B's index of each texel follows from A's: three distinct pairs of colours, one per box.
    std::vector<std::uint8_t> other = kIndices;
    for (auto& i : other)
        i = static_cast<std::uint8_t>((i + 1) % 3);
    plant(0, a, kIndices);
    plant(1, b, other);
    const NativeImageInfo ia = image_of(ram_.rdram(), 0), ib = image_of(ram_.rdram(), 1);
    const std::uint64_t copy = native_texture_blend_pair(ram_.rdram(), ia, ib, 0.25);
    ASSERT_NE(copy, 0u);
    const auto palette = static_cast<std::uint32_t>(copy >> 32);
    const auto texels = static_cast<std::uint32_t>(copy);
    EXPECT_EQ(texels, palette + 8);
    // Each pair keeps its own colour, mixed a quarter of the way.
    const auto mixed = [](std::uint16_t ca, std::uint16_t cb) {
        std::uint32_t colour = 1;
        for (const std::uint32_t shift : {11u, 6u, 1u}) {
            const double v = ((cb >> shift) & 31) * 0.25 + ((ca >> shift) & 31) * 0.75;
            colour |= static_cast<std::uint32_t>(std::round(v)) << shift;
        }
        return static_cast<std::uint16_t>(colour);
    };
    for (std::uint32_t i = 0; i < 16; ++i) {
        const std::uint8_t byte = ram_.mem().u8(texels + i / 2);
        const std::uint32_t index = i % 2 == 0 ? byte >> 4 : byte & 15;
        EXPECT_EQ(ram_.mem().u16(palette + 2 * index), mixed(a[kIndices[i]], b[other[i]])) << i;
    }
    EXPECT_EQ(native_texture_blend_pair(ram_.rdram(), ia, ib, 0.25), copy) << "once per frame";
    EXPECT_EQ(native_texture_blend_pair(ram_.rdram(), ia, ib, 0.0), 0u) << "the current image stands";
    EXPECT_EQ(native_texture_blend_pair(ram_.rdram(), ia, ib, 1.0),
              std::uint64_t{ib.pixel_address} | std::uint64_t{ib.palette_address} << 32);
}

TEST_F(MaterialLayoutsTest, APairOfByteImagesMixesEachNibble) {
    const auto plant_bytes = [&](std::uint32_t n, std::uint8_t texel) {
        const std::uint32_t block = 0x80300000 + 0x100 * n;
        ram_.write_bytes(block, {'B', 'M', 'P', 2, 0, 0, 0, 0});
        ram_.mem().set_u32(block + 8, 2);
        ram_.mem().set_u32(block + 12, 1);
        ram_.write_bytes(block + 16, {texel, static_cast<std::uint8_t>(texel ^ 0x33)});
        ram_.mem().set_u32(kAssetRecords + 20 * (100 + n), block);
    };
    plant_bytes(0, 0xF0);
    plant_bytes(1, 0x0F);
    const std::uint64_t copy =
        native_texture_blend_pair(ram_.rdram(), image_of(ram_.rdram(), 0), image_of(ram_.rdram(), 1), 0.5);
    ASSERT_NE(copy, 0u);
    EXPECT_EQ(copy >> 32, 0u) << "no palette";
    EXPECT_EQ(ram_.mem().u8(static_cast<std::uint32_t>(copy)), 0x88) << "7.5 rounds to 8";
    EXPECT_EQ(ram_.mem().u8(static_cast<std::uint32_t>(copy) + 1), 0x88) << "0xC3 and 0x3C";
}

// Sixteen colours spread apart, and one a step from the first.
std::vector<std::uint16_t> spread_palette() {
    std::vector<std::uint16_t> p;
    for (std::uint32_t i = 0; i < 16; ++i)
        p.push_back(rgb(2 * i, 31 - 2 * i, i));
    return p;
}

TEST_F(MaterialLayoutsTest, SharedPaletteSequencesMixIntoOnePaletteMergedFromAllImages) {
    const std::vector<std::uint16_t> a = spread_palette();
    std::vector<std::uint16_t> b = spread_palette();
    std::reverse(b.begin(), b.end());
    std::vector<std::uint8_t> every(16);
    std::iota(every.begin(), every.end(), 0);
    plant(0, a, every);
    plant(1, b, every);
    const auto blend = [&](double x, std::uint32_t frames = 2) {
        return native_texture_shared_palette_blend(ram_.rdram(), image_of(ram_.rdram(), 0), image_of(ram_.rdram(), 1),
                                                   kFrames, kImageTable, frames, x);
    };
    const auto shown = [&](std::uint64_t copy, std::uint32_t i) {
        const auto palette = static_cast<std::uint32_t>(copy >> 32);
        const std::uint8_t byte = ram_.mem().u8(palette + 32 + i / 2);
        return ram_.mem().u16(palette + 2 * (i % 2 == 0 ? byte >> 4 : byte & 15));
    };
    EXPECT_EQ(blend(0.5, 3), 0u) << "the list ends after two images, not three";
    const std::uint64_t start = blend(0.0);
    const std::uint64_t end = blend(1.0);
    ASSERT_NE(start, 0u);
    ASSERT_NE(end, 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(start >> 32) + 32);
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(shown(start, i), a[i]) << i;
        EXPECT_EQ(shown(end, i), b[i]) << i;
    }

    // A seventeenth colour one step from the first: the cheapest pair merges, toward the many.
    native_texture_frame_end(ram_.rdram(), nullptr);
    native_texture_reset();
    NativeFrameClaim claim{};
    {
        const NativeUnpublishedFrameScope scope(&claim);
        native_texture_frame_begin(ram_.rdram(), nullptr, 0, 0);
    }
    std::vector<std::uint16_t> near = spread_palette();
    near[0] = rgb(1, 31, 0);
    plant(1, near, std::vector<std::uint8_t>(16, 0));
    const std::uint64_t merged = blend(0.0);
    ASSERT_NE(merged, 0u);
    EXPECT_EQ(shown(merged, 0), rgb(1, 31, 0)) << "(1 x red 0 + 16 x red 1) / 17 rounds to 1";
    for (std::uint32_t i = 1; i < 16; ++i)
        EXPECT_EQ(shown(merged, i), a[i]) << i;
}

TEST(MaterialLerp, ExactAtTheEndsAndNeverPastTheSecond) {
    EXPECT_EQ(native_material_lerp(3.0, 7.0, 0.0), 3.0);
    EXPECT_EQ(native_material_lerp(3.0, 7.0, 1.0), 7.0);
    EXPECT_EQ(native_material_lerp(0.1, 0.3, 1.0), 0.3);
    EXPECT_EQ(native_material_lerp(0.0, 31.0, 0.5), 15.5);
    EXPECT_EQ(native_material_lerp(31.0, 30.0, 0.75), 30.25);
}

}  // namespace material_layouts_test
