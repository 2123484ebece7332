// The creature gauge: opening, values turned into bar lengths by the game's integer arithmetic,
// and the display list of its frame, bar and fading tip.
#include "game/section03/gauge.h"
#include "game/section00/addresses.h"
#include "section03_fixture.h"

#include <bit>
#include <vector>

namespace gauge_test {

using namespace game::section03;
using game::section00::kDisplayListPointer;
using section03_test::Section03Test;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kList = 0x80300000;
constexpr std::size_t kSetUpAndFrameWords = 2 * (6 + 3 * 12);

class GaugeTest : public Section03Test {
protected:
    GaugeTest() {
        mem.set_u32(kDisplayListPointer, kList);
        // Tip alphas 150 next to the bar, 12.5 less per column outward.
        mem.set_f64(gauge::kTipAlpha, 150.0);
        mem.set_f64(gauge::kTipAlphaStep, 12.5);
        mem.set_f64(gauge::kUnsignedBias, 2147483648.0);
        call(velm_gauge_reset);
    }
    float bar() const { return mem.f32(gauge::kBar); }
    Words written() const { return ram.read_words(kList, (mem.u32(kDisplayListPointer) - kList) / 4); }
    void draw_bar(float length) { call(velm_gauge_draw_bar, {0x10, 0x20, 0x30, std::bit_cast<std::uint32_t>(length)}); }
};

TEST_F(GaugeTest, ValuesBecomeBarLengthsByIntegerDivisionWithoutClamping) {
    struct Case {
        std::int16_t maximum;
        std::int16_t value;
        float expected;
    };
    const Case cases[] = {{100, 0, 0.0f}, {100, 100, 135.0f}, {100, 150, 202.0f}, {7, 1, 19.0f}, {30, -7, -31.0f}};
    for (const Case& c : cases) {
        call(velm_gauge_reset);
        call(velm_gauge_open, {static_cast<std::uint32_t>(c.maximum), 1, 2, 3});
        call(velm_gauge_set_value, {static_cast<std::uint32_t>(c.value)});
        EXPECT_EQ(bar(), c.expected) << c.maximum << " " << c.value;
    }
}

TEST_F(GaugeTest, ASecondOpenKeepsTheFirstAndAHiddenGaugeIgnoresValues) {
    call(velm_gauge_set_value, {50});
    EXPECT_EQ(bar(), 0.0f);
    call(velm_gauge_open, {100, 0x1FF, 0x22, 0x33});
    call(velm_gauge_open, {10, 4, 5, 6});
    EXPECT_EQ(mem.s16(gauge::kMaximum), 100);
    EXPECT_EQ(mem.u8(gauge::kRed), 0xFF);
    EXPECT_EQ(mem.u8(gauge::kBlue), 0x33);
    call(velm_gauge_draw);
    EXPECT_EQ(written().size(), kSetUpAndFrameWords) << "no value yet: only the frame";
    call(velm_gauge_reset);
    mem.set_u32(kDisplayListPointer, kList);
    call(velm_gauge_draw);
    EXPECT_TRUE(written().empty());
}

TEST_F(GaugeTest, TheFrameIsTwelveLayersOfTwoRectangles) {
    draw_bar(0.0f);
    const Words words = written();
    ASSERT_EQ(words.size(), kSetUpAndFrameWords);
    EXPECT_EQ(Words(words.begin(), words.begin() + 12),
              (Words{0xE7000000, 0, 0xE3000A01, 0, 0xD9C0F9FB, 0, 0xD9FFFFFF, 0x00200404, 0xFCFFFFFF, 0xFFFDF6FB,
                     0xE200001C, 0x00504240}));
    EXPECT_EQ(Words(words.begin() + 12, words.begin() + 18),
              (Words{0xFA000000, 0x00000014, 0xF61B8370, 0x00060340, 0xF62C0370, 0x00140340}));
    EXPECT_EQ(Words(words.end() - 6, words.end()),
              (Words{0xFA000000, 0x00000014, 0xF60DC370, 0x0006036C, 0xF62C0344, 0x0021C340}));
}

// A full bar spans x 24 to 159; the tip's columns run from 169-170 (alpha 150 - 10 x 12.5 = 25) in
// to 159-160 (alpha 150).
TEST_F(GaugeTest, TheBarAndItsTipFadeOutwardFromTheBarsEnd) {
    draw_bar(135.0f);
    const Words words = written();
    ASSERT_EQ(words.size(), kSetUpAndFrameWords + 2 * (3 + 2 * 11));
    const Words after_frame(words.begin() + kSetUpAndFrameWords, words.end());
    EXPECT_EQ(Words(after_frame.begin(), after_frame.begin() + 10),
              (Words{0xE200001C, 0x00504240, 0xFA000000, 0x10203096, 0xF627C368, 0x00060348, 0xFA000000, 0x10203019,
                     0xF62A8368, 0x002A4348}));
    EXPECT_EQ(Words(after_frame.end() - 4, after_frame.end()), (Words{0xFA000000, 0x10203096, 0xF6280368, 0x0027C348}));
}

// The tip's alpha is converted from double to unsigned through the bias the module keeps in its
// data, and only its low byte is used.
TEST_F(GaugeTest, TipAlphasAboveTheSignedRangeKeepTheirLowByte) {
    mem.set_f64(gauge::kTipAlpha, 4294967295.0);
    mem.set_f64(gauge::kTipAlphaStep, 1.0);
    draw_bar(19.0f);
    const Words words = written();
    const std::size_t first_tip = kSetUpAndFrameWords + 6;
    EXPECT_EQ(words[first_tip + 1], 0x102030F5u) << "0xFFFFFFFF - 10";
    EXPECT_EQ(words[words.size() - 3], 0x102030FFu);
}

}  // namespace gauge_test
