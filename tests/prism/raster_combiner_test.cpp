// The ubershader's combiner and blender against the console's 8-bit arithmetic: every pixel of
// a full-target rectangle equals the reference below within one step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "raster_fixture.h"

namespace prism_test {
namespace {

// Raw combiner fields of one cycle: colour a, b, c, d, alpha a, b, c, d.
struct Cycle {
    uint32_t a, b, c, d, aa, ab, ac, ad;
};

std::array<uint32_t, 2> combineWords(const Cycle& c0, const Cycle& c1) {
    const uint32_t w0 = (c0.a << 20) | (c0.c << 15) | (c0.aa << 12) | (c0.ac << 9) | (c1.a << 5) | c1.c;
    const uint32_t w1 = (c0.b << 28) | (c1.b << 24) | (c1.aa << 21) | (c1.ac << 18) | (c0.d << 15) | (c0.ab << 12) |
                        (c0.ad << 9) | (c1.d << 6) | (c1.ab << 3) | c1.ad;
    return {w0, w1};
}

// Blender fields P, A, M, B of both cycles.
uint32_t blenderWord(std::array<uint32_t, 4> c0, std::array<uint32_t, 4> c1, bool force) {
    return (c0[0] << 30) | (c1[0] << 28) | (c0[1] << 26) | (c1[1] << 24) | (c0[2] << 22) | (c1[2] << 20) |
           (c0[3] << 18) | (c1[3] << 16) | (force ? 1u << 14 : 0u);
}

using Rgba = std::array<int, 4>;

// The draw's inputs as 8-bit values.
const Rgba kTexel0{200, 100, 50, 160};
const Rgba kTexel1{30, 240, 120, 80};
const Rgba kShade{128, 64, 250, 90};
const Rgba kPrim{10, 220, 140, 200};
const Rgba kEnv{180, 40, 90, 60};
const Rgba kBlend{70, 150, 230, 100};
const Rgba kFog{250, 20, 110, 130};
const Rgba kMemory{40, 200, 90, 255};
const std::array<int, 3> kKeyCenter{60, 70, 80};
const std::array<int, 3> kKeyScale{100, 110, 120};
const int kPrimLodFrac = 77, kK4 = 33, kK5 = 190;
// 1.515625 texels per pixel: 48 in 10.5 fixed point, half of its octave.
const int kLodFraction = 128;
constexpr float kTexelsPerPixel = 1.515625f;

struct Inputs {
    Rgba combined{}, texel0 = kTexel0, texel1 = kTexel1;
};

// The console's combiner: ((a - b) x c + d x 256 + 128) >> 8, clamped; its one is 256.
int combineChannel(int a, int b, int c, int d) { return std::clamp(((a - b) * c + d * 256 + 128) >> 8, 0, 255); }

int colorInput(uint32_t slot, uint32_t raw, int channel, const Inputs& in) {
    const Rgba* sources[] = {&in.combined, &in.texel0, &in.texel1, &kPrim, &kShade, &kEnv};
    if (raw <= 5) {
        return (*sources[raw])[channel];
    }
    switch (slot) {
        case 0:
            return raw == 6 ? 256 : raw == 7 ? 0 : 0;
        case 1:
            return raw == 6 ? kKeyCenter[channel] : raw == 7 ? kK4 : 0;
        case 2:
            if (raw == 6) {
                return kKeyScale[channel];
            }
            if (raw >= 7 && raw <= 12) {
                return (*sources[raw - 7])[3];
            }
            return raw == 13 ? kLodFraction : raw == 14 ? kPrimLodFrac : raw == 15 ? kK5 : 0;
        default:
            return raw == 6 ? 256 : 0;
    }
}

int alphaInput(uint32_t slot, uint32_t raw, const Inputs& in) {
    const Rgba* sources[] = {&in.combined, &in.texel0, &in.texel1, &kPrim, &kShade, &kEnv};
    if (slot == 2) {
        return raw == 0 ? kLodFraction : raw <= 5 ? (*sources[raw])[3] : raw == 6 ? kPrimLodFrac : 0;
    }
    return raw <= 5 ? (*sources[raw])[3] : raw == 6 ? 256 : 0;
}

Rgba combineCycle(const Cycle& c, const Inputs& in) {
    Rgba out{};
    for (int ch = 0; ch < 3; ch++) {
        out[ch] = combineChannel(colorInput(0, c.a, ch, in), colorInput(1, c.b, ch, in), colorInput(2, c.c, ch, in),
                                 colorInput(3, c.d, ch, in));
    }
    out[3] = combineChannel(alphaInput(0, c.aa, in), alphaInput(1, c.ab, in), alphaInput(2, c.ac, in),
                            alphaInput(3, c.ad, in));
    return out;
}

// The console's blender: (p x a + m x b) / (a + b); the memory alpha of a full pixel is 255.
std::array<int, 3> blendCycle(std::array<uint32_t, 4> f, const std::array<int, 3>& in, int inAlpha) {
    const int a = f[1] == 0 ? inAlpha : f[1] == 1 ? kFog[3] : f[1] == 2 ? kShade[3] : 0;
    const int b = f[3] == 0 ? 255 - a : f[3] == 3 ? 0 : 255;
    std::array<int, 3> out{};
    for (int ch = 0; ch < 3; ch++) {
        auto pick = [&](uint32_t s) { return s == 0 ? in[ch] : s == 1 ? kMemory[ch] : s == 2 ? kBlend[ch] : kFog[ch]; };
        out[ch] = a + b == 0 ? 0 : (pick(f[0]) * a + pick(f[2]) * b) / (a + b);
    }
    return out;
}

struct CombinerCase {
    const char* name;
    bool twoCycle;
    Cycle c0, c1;
    std::array<uint32_t, 4> b0, b1;
    bool force;
};

Rgba reference(const CombinerCase& k) {
    Inputs in;
    Rgba combined;
    if (k.twoCycle) {
        in.combined = combineCycle(k.c0, in);
        std::swap(in.texel0, in.texel1);
        combined = combineCycle(k.c1, in);
    } else {
        combined = combineCycle(k.c1, in);
    }
    std::array<int, 3> color{combined[0], combined[1], combined[2]};
    auto pass = [&](uint32_t p, const std::array<int, 3>& value) {
        std::array<int, 3> out{};
        for (int ch = 0; ch < 3; ch++) {
            out[ch] = p == 0 ? value[ch] : p == 1 ? kMemory[ch] : p == 2 ? kBlend[ch] : kFog[ch];
        }
        return out;
    };
    if (k.twoCycle) {
        color = blendCycle(k.b0, color, combined[3]);
        color = k.force ? blendCycle(k.b1, color, combined[3]) : pass(k.b1[0], color);
    } else {
        color = k.force ? blendCycle(k.b0, color, combined[3]) : pass(k.b0[0], color);
    }
    return {color[0], color[1], color[2], 255};
}

class RasterCombinerTest : public RasterTest, public testing::WithParamInterface<CombinerCase> {};

std::vector<uint8_t> uniformTexels(const Rgba& c) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 16; i++) {
        bytes.insert(bytes.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3])});
    }
    return bytes;
}

Prism::Color4 unit(const Rgba& c) { return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f}; }

TEST_P(RasterCombinerTest, PixelsMatchTheConsolesArithmetic) {
    const CombinerCase& k = GetParam();
    Prism::RDPTile tile;
    tile.shifts = tile.shiftt = 1.0f;
    tile.lrs = tile.lrt = 12.0f;
    tile.cms = tile.cmt = 2;  // no masks: clamped
    setTiles({{tile, 4, 4, uniformTexels(kTexel0)}, {tile, 4, 4, uniformTexels(kTexel1)}});
    RasterDraw d;
    const auto words = combineWords(k.c0, k.c1);
    d.description = {words[0], words[1], blenderWord(k.b0, k.b1, k.force), (k.twoCycle ? 1u : 0u) << 20, 1u << 3};
    d.params.primColor = unit(kPrim);
    d.params.envColor = unit(kEnv);
    d.params.blendColor = unit(kBlend);
    d.params.fogColor = unit(kFog);
    d.params.keyCenter = {kKeyCenter[0] / 255.0f, kKeyCenter[1] / 255.0f, kKeyCenter[2] / 255.0f};
    d.params.keyScale = {kKeyScale[0] / 255.0f, kKeyScale[1] / 255.0f, kKeyScale[2] / 255.0f};
    d.params.primLOD = {kPrimLodFrac / 255.0f, 0.0f};
    d.params.convertK = {1, 2, 3, 4, kK4, kK5};
    const auto shade = unit(kShade);
    d.shade = {shade[0], shade[1], shade[2], shade[3]};
    d.step = {kTexelsPerPixel, kTexelsPerPixel};
    clearTarget({uint8_t(kMemory[0]), uint8_t(kMemory[1]), uint8_t(kMemory[2]), uint8_t(kMemory[3])}, 1.0f);
    draw(d);
    const auto pixels = readColor();
    const Rgba expected = reference(k);
    for (uint32_t p = 0; p < kSize * kSize; p++) {
        for (int ch = 0; ch < 4; ch++) {
            ASSERT_LE(std::abs(int(pixels[p * 4 + ch]) - expected[ch]), 1)
                << "pixel " << p << " channel " << ch << ": " << int(pixels[p * 4 + ch]) << " vs " << expected[ch];
        }
    }
}

// Raw codes: colour a 1 TEXEL0 .. 5 ENV, 6 ONE, 8 ZERO; b 6 KEY_CENTER, 7 K4, 8 ZERO; c 6 KEY_SCALE,
// 7 COMBINED_ALPHA, 8-12 TEXEL0..ENV alpha, 13 LOD_FRACTION, 14 PRIM_LOD_FRAC, 15 K5, 16 ZERO;
// d 6 ONE, 7 ZERO. Alpha a, b, d: 6 ONE, 7 ZERO; alpha c: 0 LOD_FRACTION, 6 PRIM_LOD_FRAC, 7 ZERO.
// Blender P and M: 0 IN, 1 memory, 2 blend, 3 fog; A: 0 IN alpha, 1 fog alpha, 2 shade alpha,
// 3 zero; B: 0 1 - A, 1 memory alpha, 2 one, 3 zero.
constexpr Cycle kUnused{8, 8, 16, 7, 7, 7, 7, 7};
INSTANTIATE_TEST_SUITE_P(
    Equations, RasterCombinerTest,
    testing::Values(
        CombinerCase{"Modulate", false, kUnused, {1, 8, 4, 7, 1, 7, 4, 7}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        CombinerCase{
            "PrimEnvByTexelAlpha", false, kUnused, {3, 5, 9, 5, 3, 5, 1, 5}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        CombinerCase{
            "OneMinusShadeByLod", false, kUnused, {6, 4, 13, 2, 6, 7, 6, 7}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        CombinerCase{"KeyCenterAndScale", false, kUnused, {1, 6, 6, 3, 4, 5, 0, 6}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        CombinerCase{"ConvertConstants", false, kUnused, {5, 7, 15, 4, 6, 2, 5, 7}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        CombinerCase{
            "PrimLodFracAndEnvAlpha", false, kUnused, {2, 1, 14, 0, 5, 3, 2, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        CombinerCase{"TwoCyclesSwapTexels",
                     true,
                     {1, 2, 10, 2, 1, 7, 6, 7},
                     {0, 5, 7, 1, 0, 7, 4, 7},
                     {0, 0, 0, 0},
                     {0, 0, 0, 0},
                     false},
        CombinerCase{"TwoCyclesAlphaSources",
                     true,
                     {4, 3, 11, 7, 2, 4, 3, 5},
                     {0, 8, 12, 2, 0, 1, 0, 3},
                     {0, 0, 0, 0},
                     {0, 0, 0, 0},
                     false},
        CombinerCase{"TwoCyclesTexelAlphaScale",
                     true,
                     {3, 8, 8, 6, 6, 1, 2, 7},
                     {1, 0, 7, 7, 1, 0, 3, 0},
                     {0, 0, 0, 0},
                     {0, 0, 0, 0},
                     false},
        CombinerCase{
            "AlphaBlendOverMemory", false, kUnused, {1, 8, 4, 7, 1, 7, 4, 7}, {0, 0, 1, 0}, {0, 0, 1, 0}, true},
        CombinerCase{"FogOverPixel", false, kUnused, {1, 8, 4, 7, 1, 7, 4, 7}, {3, 2, 0, 0}, {0, 0, 0, 0}, true},
        CombinerCase{
            "BlendColourPlusMemory", false, kUnused, {3, 8, 4, 7, 3, 7, 6, 7}, {2, 1, 1, 2}, {0, 0, 0, 0}, true},
        CombinerCase{
            "MemoryWithoutForceBlend", false, kUnused, {1, 8, 4, 7, 1, 7, 4, 7}, {1, 0, 0, 0}, {0, 0, 0, 0}, false},
        CombinerCase{"TwoCycleFogThenAlphaBlend",
                     true,
                     {1, 8, 4, 7, 1, 7, 4, 7},
                     {0, 8, 16, 0, 7, 7, 7, 0},
                     {3, 2, 0, 0},
                     {0, 0, 1, 0},
                     true},
        CombinerCase{"TwoCycleBlendPassesSecondP",
                     true,
                     {3, 8, 4, 7, 3, 7, 4, 7},
                     {0, 8, 16, 0, 7, 7, 7, 0},
                     {2, 1, 0, 0},
                     {0, 0, 1, 0},
                     false}),
    [](const testing::TestParamInfo<CombinerCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace prism_test
