// The debugger's names of the console's graphics vocabulary and the combiner equation text, with
// the combiner words built by hand from the command's bit layout.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "prism/inspector/debugger_names.h"

namespace {

using namespace Prism;

// Places `value` at bit `shift` of the first (word 0) or second (word 1) command word.
uint64_t at(uint32_t word, uint32_t shift, uint64_t value) { return value << (shift + 32 * word); }

TEST(DebuggerNames, FormatsSizesAndAddressingNameEveryValueOrTellItIsUnknown) {
    const struct {
        std::string got, expected;
    } cases[] = {
        {imageFormatName(0), "G_IM_FMT_RGBA"},
        {imageFormatName(1), "Unknown (1)"},
        {imageFormatName(2), "G_IM_FMT_CI"},
        {imageFormatName(3), "G_IM_FMT_IA"},
        {imageFormatName(4), "G_IM_FMT_I"},
        {imageFormatName(7), "Unknown (7)"},
        {imageSizeName(0), "G_IM_SIZ_4b"},
        {imageSizeName(3), "G_IM_SIZ_32b"},
        {imageSizeName(5), "Unknown (5)"},
        {addressingName(0), "G_TX_WRAP"},
        {addressingName(1), "G_TX_MIRROR"},
        {addressingName(2), "G_TX_CLAMP"},
        {addressingName(3), "G_TX_MIRROR | G_TX_CLAMP"},
        {addressingName(4), "Unknown (4)"},
        {colorInputName(20), "C_ZERO"},
        {colorInputName(21), "C_UNKNOWN"},
        {alphaInputName(9), "A_ZERO"},
        {alphaInputName(10), "A_UNKNOWN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(DebuggerNames, TheCombinerTextNamesEachInputWithItsRawValue) {
    // Cycle 0: colour a first 20-23, b second 28-31, c first 15-19, d second 15-17; alpha a first
    // 12-14, b second 12-14, c first 9-11, d second 9-11. Cycle 1: colour a first 5-8, b second
    // 24-27, c first 0-4, d second 6-8; alpha a second 21-23, b second 3-5, c second 18-20, d
    // second 0-2.
    const uint64_t cycle0 = at(0, 20, 1) | at(1, 28, 15) | at(0, 15, 4) | at(1, 15, 7) | at(0, 12, 0) | at(1, 12, 6) |
                            at(0, 9, 0) | at(1, 9, 3);
    const uint64_t cycle1 = at(0, 5, 7) | at(1, 24, 7) | at(0, 0, 16) | at(1, 6, 6) | at(1, 21, 2) | at(1, 3, 7) |
                            at(1, 18, 6) | at(1, 0, 5);
    const struct {
        const char* name;
        std::string got, expected;
    } cases[] = {
        {"colour, cycle 0", colorCombinerText(cycle0, 0), "(C_TEXEL0(1) - C_ZERO(15)) * C_SHADE(4) + C_ZERO(7)"},
        {"alpha, cycle 0: C's 0 is the LOD fraction, A's 0 the combined value", alphaCombinerText(cycle0, 0),
         "(A_COMBINED(0) - A_ONE(6)) * A_LOD_FRACTION(0) + A_PRIMITIVE(3)"},
        {"colour, cycle 1: A 7 noise, B 7 K4, C 16 zero, D 6 one", colorCombinerText(cycle1, 1),
         "(C_NOISE(7) - C_K4(7)) * C_ZERO(16) + C_ONE(6)"},
        {"any cycle but 0 is cycle 1", colorCombinerText(cycle1, 5), "(C_NOISE(7) - C_K4(7)) * C_ZERO(16) + C_ONE(6)"},
        {"alpha, cycle 1: C 6 the primitive LOD fraction, B 7 zero", alphaCombinerText(cycle1, 1),
         "(A_TEXEL1(2) - A_ZERO(7)) * A_PRIM_LOD_FRAC(6) + A_ENVIRONMENT(5)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name;
    }
}

TEST(DebuggerNames, ColourCAboveFifteenIsAlwaysZero) {
    for (uint64_t c = 16; c < 32; ++c) {
        const std::string text = colorCombinerText(at(0, 15, c), 0);
        EXPECT_NE(text.find("* C_ZERO(" + std::to_string(c) + ")"), std::string::npos) << text;
    }
}

TEST(DebuggerNames, ATransformGroupShowsItsIdAndTwelveSettingsFromPosition) {
    TransformGroup group;
    group.id = 0x00C0FFEE;
    for (size_t i = 0; i < group.settings.size(); ++i) {
        group.settings[i] = uint8_t(i * 3);  // the decompose byte (0) is not shown
    }
    EXPECT_EQ(transformGroupText(group),
              "0x00C0FFEE (POS 3 ROT 6 SCA 9 SKEW 12 PERSP 15 VERT 18 TC 21 TILE 24 LOOKAT 27 ORDER 30 ASPECT 33 "
              "EDIT 36)");
}

}  // namespace
