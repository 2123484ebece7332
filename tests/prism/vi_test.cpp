// The VI snapshot's derived values and the history of the last three configurations, with the
// console's register values worked out by hand.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "prism/vi.h"

namespace vi_test {

constexpr std::uint32_t range(std::uint32_t start, std::uint32_t end) { return (start << 16) | end; }

// The NTSC low-resolution mode: 320 pixels over 640 output pixels, 474 half-lines.
Prism::VI ntsc(std::uint32_t status, std::uint32_t origin) {
    Prism::VI vi;
    vi.status = status;
    vi.origin = origin;
    vi.width = 320;
    vi.h_start = range(108, 748);
    vi.v_start = range(37, 511);
    vi.x_scale = 0x200;
    vi.y_scale = 0x400;
    return vi;
}

constexpr std::uint32_t k16Bit = 2, k32Bit = 3, kSerrate = 0x40, kGamma = 0x8;

TEST(VISnapshotTest, FramebufferAddressStepsBackOverTheLinesTheOriginIsAhead) {
    const struct {
        const char* name;
        std::uint32_t status, origin, vCurrent, address;
        std::uint8_t siz;
    } cases[] = {
        {"blank", 0, 0x100280, 0, 0x100280, 0},
        {"reserved type", 1, 0x100280, 0, 0x100280, 0},
        {"16-bit", k16Bit, 0x100280, 0, 0x100000, 2},
        {"16-bit interlaced, odd field", k16Bit | kSerrate, 0x100280, 1, 0x100280 - 1280, 2},
        {"16-bit interlaced, even field", k16Bit | kSerrate, 0x100280, 2, 0x100000, 2},
        {"odd field without serrate", k16Bit, 0x100280, 1, 0x100000, 2},
        {"32-bit", k32Bit, 0x100500, 0, 0x100000, 3},
        {"origin inside the first line", k16Bit, 0x100, 0, 0x100, 2},
        {"origin exactly one line", k16Bit, 640, 0, 0, 2},
    };
    for (const auto& c : cases) {
        Prism::VI vi = ntsc(c.status, c.origin);
        vi.v_current = c.vCurrent;
        EXPECT_EQ(vi.fbAddress(), c.address) << c.name;
        EXPECT_EQ(vi.fbSiz(), c.siz) << c.name;
    }
}

TEST(VISnapshotTest, FrameSizeHalvesInterlacedWidthAndRoundsLinesToFour) {
    const struct {
        const char* name;
        std::uint32_t status, width, hStart, xScale, vStart, yScale;
        std::uint32_t frameWidth, frameHeight;
    } cases[] = {
        {"NTSC: 237 lines show as 240", k16Bit, 320, range(108, 748), 0x200, range(37, 511), 0x400, 320, 240},
        {"240 lines show as 244", k16Bit, 320, range(108, 748), 0x200, range(37, 517), 0x400, 320, 244},
        // (8 + 2) / 4 = 2.5: the half goes away from zero.
        {"8 lines show as 12", k16Bit, 320, range(108, 748), 0x200, range(0, 16), 0x400, 320, 12},
        {"2 lines show as 4", k16Bit, 4, range(108, 748), 0x200, range(0, 4), 0x400, 4, 4},
        // 640 / 1.875 = 341.3 is more than 640 output pixels at scale 0.5 hold (320).
        {"interlaced 640 at half scale", k16Bit | kSerrate, 640, range(108, 748), 0x200, range(37, 511), 0x400, 320,
         476},
        {"interlaced 640 at full scale", k16Bit | kSerrate, 640, range(108, 748), 0x400, range(37, 511), 0x400, 640,
         240},
        {"no width", k16Bit, 0, range(108, 748), 0x200, range(37, 511), 0x400, 0, 0},
        {"no vertical scale", k16Bit, 320, range(108, 748), 0x200, range(37, 511), 0, 0, 0},
        {"no lines", k16Bit, 320, range(108, 748), 0x200, range(37, 37), 0x400, 0, 0},
    };
    for (const auto& c : cases) {
        Prism::VI vi = ntsc(c.status, 0x100280);
        vi.width = c.width;
        vi.h_start = c.hStart;
        vi.x_scale = c.xScale;
        vi.v_start = c.vStart;
        vi.y_scale = c.yScale;
        EXPECT_EQ(vi.frameSize(), (std::array<std::uint32_t, 2>{c.frameWidth, c.frameHeight})) << c.name;
    }
}

TEST(VISnapshotTest, AWrappedVerticalRangeSaturatesTheHeight) {
    Prism::VI vi = ntsc(k16Bit, 0x100280);
    vi.v_start = range(511, 37);
    vi.y_scale = 0xFFF;
    EXPECT_EQ(vi.frameSize()[1], std::numeric_limits<std::uint32_t>::max());
}

TEST(VISnapshotTest, VisibleNeedsAPixelTypeAndAHorizontalStart) {
    EXPECT_TRUE(ntsc(k16Bit, 0x100280).visible());
    EXPECT_TRUE(ntsc(1, 0x100280).visible());
    EXPECT_FALSE(ntsc(0, 0x100280).visible());
    Prism::VI noStart = ntsc(k32Bit, 0x100280);
    noStart.h_start = range(0, 748);
    EXPECT_FALSE(noStart.visible());
}

TEST(VISnapshotTest, GammaScalesAndOffsets) {
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    Prism::VI vi = ntsc(k16Bit | kGamma, 0x100280);
    vi.x_scale = (0x200u << 16) | 0x400;  // offset 0.5, scale 1
    vi.y_scale = (0x100u << 16) | 0x300;  // offset 0.25, scale 0.75
    EXPECT_EQ(bits(vi.gamma()), 0x3EE8BA2Eu);
    EXPECT_EQ(bits(vi.xOffset()), bits(0.5f));
    EXPECT_EQ(bits(vi.xScaleInverse()), bits(1.0f));
    EXPECT_EQ(bits(vi.yOffset()), bits(0.25f));
    EXPECT_EQ(bits(vi.yScaleInverse()), 0x3FAAAAABu);
    vi.status = k16Bit;
    vi.x_scale = 0;
    EXPECT_EQ(bits(vi.gamma()), bits(1.0f));
    EXPECT_EQ(vi.xScaleInverse(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(vi.cropRect(), (std::array<float, 4>{0.0f, 0.0f, 1.0f, 1.0f}));
}

TEST(VISnapshotTest, DiffersOnEveryWordButGeometryOnlyOnTheShape) {
    const Prism::VI base = ntsc(k16Bit, 0x100280);
    for (std::uint32_t Prism::VI::*word :
         {&Prism::VI::status, &Prism::VI::origin, &Prism::VI::width, &Prism::VI::v_intr, &Prism::VI::v_current,
          &Prism::VI::burst, &Prism::VI::v_sync, &Prism::VI::h_sync, &Prism::VI::leap, &Prism::VI::h_start,
          &Prism::VI::v_start, &Prism::VI::v_burst, &Prism::VI::x_scale, &Prism::VI::y_scale}) {
        Prism::VI other = base;
        other.*word ^= 0x10;
        EXPECT_TRUE(base.differs(other));
    }
    EXPECT_FALSE(base.differs(base));

    const struct {
        const char* name;
        std::uint32_t Prism::VI::*word;
        std::uint32_t flip;
        bool same;
    } cases[] = {
        {"status", &Prism::VI::status, 0x3000, true},
        {"origin", &Prism::VI::origin, 0x2000, true},
        {"width", &Prism::VI::width, 0x1, false},
        {"horizontal start", &Prism::VI::h_start, 1u << 16, false},
        {"horizontal end", &Prism::VI::h_start, 0x1, false},
        {"bits above the horizontal start", &Prism::VI::h_start, 1u << 27, true},
        {"vertical start", &Prism::VI::v_start, 1u << 17, false},
        {"vertical end", &Prism::VI::v_start, 0x2, false},
        {"x scale", &Prism::VI::x_scale, 0x1, false},
        {"x offset", &Prism::VI::x_scale, 1u << 16, false},
        {"bits above the x offset", &Prism::VI::x_scale, 1u << 29, true},
        {"y scale", &Prism::VI::y_scale, 0x1, false},
        {"y offset", &Prism::VI::y_scale, 1u << 20, false},
    };
    for (const auto& c : cases) {
        Prism::VI other = base;
        other.*(c.word) ^= c.flip;
        EXPECT_EQ(base.sameGeometry(other), c.same) << c.name;
    }
}

TEST(VIHistoryTest, RingKeepsTheLastThreeAndStartsAtEntryOne) {
    Prism::VIHistory history;
    history.pushVI(ntsc(k16Bit, 0x100280), 320);
    EXPECT_EQ(history.viIndex, 1);
    EXPECT_EQ(history.entries[1].vi.origin, 0x100280u);
    EXPECT_EQ(history.entries[1].frameWidth, 320u);
    for (std::uint32_t origin : {0x200280u, 0x300280u, 0x400280u}) {
        history.pushVI(ntsc(k16Bit, origin), origin >> 16);
    }
    EXPECT_EQ(history.current().origin, 0x400280u);
    EXPECT_EQ(history.entries[1].frameWidth, 0x40u);  // the first push's entry, overwritten
    EXPECT_EQ(history.recent(1).origin, 0x300280u);
    EXPECT_EQ(history.recent(2).origin, 0x200280u);
}

TEST(VIHistoryTest, RateIsDetectedOnlyFromThreeEqualCounts) {
    const struct {
        std::array<std::uint32_t, 3> counts;
        std::uint32_t rate;
    } cases[] = {
        {{2, 2, 2}, 30}, {{2, 2, 3}, 0}, {{0, 0, 0}, 0}, {{1, 1, 1}, 60}, {{4, 4, 4}, 15}, {{7, 7, 7}, 8},
    };
    for (const auto& c : cases) {
        Prism::VIHistory history;
        for (std::uint32_t n : c.counts) {
            history.pushRepeatCount(n);
        }
        EXPECT_EQ(history.detectedRate(), c.rate) << c.counts[0] << c.counts[1] << c.counts[2];
    }
    Prism::VIHistory twoPushes;
    twoPushes.pushRepeatCount(2);
    twoPushes.pushRepeatCount(2);
    EXPECT_EQ(twoPushes.detectedRate(), 0u);  // count 0 is still zero
}

}  // namespace vi_test
