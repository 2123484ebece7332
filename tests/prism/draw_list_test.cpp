// The framebuffer renderer's draw lists on the CPU. Unless a case says otherwise the pair is a
// 320 x 240 colour image drawn at scale (2, 1) onto a 640 x 240 target twice as wide as the
// source (source aspect 1, target aspect 2), so m = 2, W = 640, H = 240 and the unwidened area
// starts at w = 160. Expected values are worked by hand; fractions with single-precision steps.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "prism/render/draw_lists.h"

namespace {

using Prism::DrawCall;
using Prism::ProjectionType;
using Prism::RendererDraw;
using Prism::RendererDrawKind;
using Prism::SubpixelRect;
using Prism::TargetRect;

constexpr std::uint32_t kFillMode = 3u << 20;

SubpixelRect pixels(int left, int top, int right, int bottom) { return {left * 4, top * 4, right * 4, bottom * 4}; }

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

#define EXPECT_FLOAT_BITS(actual, expected) EXPECT_EQ(bits(actual), bits(expected))

class DrawListTest : public testing::Test {
protected:
    void SetUp() override {
        workload.viewports.push_back({{160.0f, 120.0f, 1.0f}, {160.0f, 120.0f, 0.0f}});
        workload.viewportOrigins.push_back(2048);
        workload.clipRatios.push_back({1, 1, -1, -1});
        workload.framebufferPairs.emplace_back();
        pair().colorWidth = 320;
        pair().colorSiz = 2;
        pair().scissorUnion = pixels(0, 0, 320, 240);
        request.workload = &workload;
        request.nativeWidth = 320;
        request.targetWidth = 640;
        request.targetHeight = 240;
        request.resolutionScale = {2.0f, 1.0f};
        request.sourceAspectRatio = 1.0f;
        request.targetAspectRatio = 2.0f;
    }

    Prism::FramebufferPair& pair() { return workload.framebufferPairs[0]; }

    // A viewport whose clipped rectangle is the given pixels.
    std::uint32_t addViewport(int left, int top, int right, int bottom, std::int16_t origin) {
        const float sx = static_cast<float>(right - left) / 2, sy = static_cast<float>(bottom - top) / 2;
        workload.viewports.push_back(
            {{sx, sy, 1.0f}, {static_cast<float>(left) + sx, static_cast<float>(top) + sy, 0.0f}});
        workload.viewportOrigins.push_back(origin);
        workload.clipRatios.push_back({1, 1, -1, -1});
        return static_cast<std::uint32_t>(workload.viewports.size() - 1);
    }

    DrawCall& add(ProjectionType type, DrawCall drawCall, std::uint32_t viewport = 0) {
        if (!pair().lastProjectionMatches(viewport, type)) {
            pair().addProjection(viewport, type);
        }
        if (drawCall.scissor.isNull()) {
            drawCall.scissor = pixels(0, 0, 320, 240);
        }
        pair().addDrawCall(drawCall);
        return pair().projections.back().drawCalls.back();
    }

    const std::vector<std::uint32_t>& build() {
        builder.reset();
        drawList.clear();
        builder.build(request, drawList, viewport);
        return drawList;
    }

    const RendererDraw& only() {
        build();
        EXPECT_EQ(builder.draws.size(), 1u);
        return builder.draws.at(0);
    }

    Prism::Workload workload;
    Prism::DrawListRequest request;
    Prism::DrawListBuilder builder;
    std::vector<std::uint32_t> drawList;
    Prism::FloatViewport viewport;
};

// ---- Conversions ----

struct DepthCase {
    std::uint16_t value;
    float depth;
};

TEST(FillDepthTest, DecodesTheConsolesCompressedDepth) {
    // z / 2^18 with the largest z at 1.0. 0xFFFC: 0x7FF + 0x40000 - 0x800 = 262143, the largest;
    // 0xC000: 0x40000 - 0x1000 = 258048 = 0x3F000, 0x1.f8p-1; 0xC004: 258049, 0x1.f8008p-1;
    // 0x2004: exponent 1, mantissa 1 shifted by 5, 32 + 0x40000 - 0x20000 = 0x20020, 0x1.001p-1.
    for (const DepthCase& c : {DepthCase{0xFFFC, 1.0f}, DepthCase{0x0000, 0.0f}, DepthCase{0xC000, 0x1.f8p-1f},
                               DepthCase{0xC004, 0x1.f8008p-1f}, DepthCase{0x2004, 0x1.001p-1f}}) {
        EXPECT_FLOAT_BITS(Prism::decodeFillDepth(c.value), c.depth) << std::hex << c.value;
    }
}

TEST(FillColorTest, UnpacksAndPacksTheConsolesColors) {
    // R 31, G 16, B 5, A 0: each widened by its top three bits.
    const std::array<float, 4> fiveFiveFiveOne = Prism::unpackColorRGBA5551(0xFC0A);
    EXPECT_FLOAT_BITS(fiveFiveFiveOne[0], 1.0f);
    EXPECT_FLOAT_BITS(fiveFiveFiveOne[1], 0x1.09090ap-1f);  // 132 / 255
    EXPECT_FLOAT_BITS(fiveFiveFiveOne[2], 0x1.49494ap-3f);  // 41 / 255
    EXPECT_FLOAT_BITS(fiveFiveFiveOne[3], 0.0f);
    EXPECT_FLOAT_BITS(Prism::unpackColorRGBA5551(0x0001)[3], 1.0f);

    const std::array<float, 4> eight = Prism::unpackColorRGBA8(0x11223344);
    EXPECT_FLOAT_BITS(eight[0], 0x1.111112p-4f);
    EXPECT_FLOAT_BITS(eight[1], 0x1.111112p-3f);
    EXPECT_FLOAT_BITS(eight[2], 0x1.99999ap-3f);
    EXPECT_FLOAT_BITS(eight[3], 0x1.111112p-2f);

    // 127.5 rounds down, 63.75 up; out-of-range channels clamp.
    EXPECT_EQ(Prism::packColorRGBA8({0.5f, 0.25f, 1.0f, -0.1f}), 0x7F40FF00u);
    EXPECT_EQ(Prism::packColorRGBA8({2.0f, 0.0f, 1.0f / 255.0f, 0.75f}), 0xFF0001BFu);
}

struct ScissorCase {
    const char* name;
    SubpixelRect rect;
    Prism::ScreenMapping mapping;
    std::int32_t margin;
    std::uint16_t leftOrigin, rightOrigin;
    TargetRect expected;
};

class ScaledScissorTest : public testing::TestWithParam<ScissorCase> {};

TEST_P(ScaledScissorTest, SnapsAnchoredEdgesToTheScalesGrid) {
    const ScissorCase& c = GetParam();
    EXPECT_EQ(Prism::scaledScissorRect(c.rect, c.mapping, c.margin, c.leftOrigin, c.rightOrigin), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ScaledScissorTest,
    testing::Values(
        // Left -2 px at 1.5 is -3, snapped to the grid of 2 with the remainder's sign: -2; right
        // 10 px is 15, snapped to 14.
        ScissorCase{"NegativeEdgeKeepsItsSign",
                    {-8, 0, 40, 8},
                    {{1.5f, 2.0f}, 320, 1.0f, 1.0f},
                    0,
                    0,
                    0,
                    TargetRect{-2, 0, 14, 4}},
        ScissorCase{"UnanchoredEdgesAreNotSnapped",
                    {-8, 0, 40, 8},
                    {{1.5f, 2.0f}, 320, 1.0f, 1.0f},
                    0,
                    2048,
                    2048,
                    TargetRect{-3, 0, 15, 4}},
        // A scale below one half has no grid: only the margin moves the anchored edges.
        ScissorCase{
            "ScaleBelowOneHalf", {0, 0, 40, 40}, {{0.25f, 0.25f}, 320, 1.0f, 1.0f}, 1, 0, 0, TargetRect{-1, 0, 2, 3}},
        ScissorCase{"Inverted", {40, 0, 0, 40}, {{2.0f, 2.0f}, 320, 1.0f, 1.0f}, 0, 0, 0, TargetRect{}}),
    [](const auto& info) { return info.param.name; });

// ---- Scene candidates ----

struct SceneCase {
    const char* name;
    std::uint32_t otherModeLow;
    std::uint32_t otherModeHigh;
    int drawCount;
    bool candidate;
};

constexpr std::uint32_t kForceBlend = 1u << 14;
constexpr std::uint32_t kBlendColorCycle0 = (3u << 26) | (2u << 22) | (1u << 18);
constexpr std::uint32_t kBlendColorCycle1 = (3u << 24) | (2u << 20) | (1u << 16);

class SceneCandidateTest : public DrawListTest, public testing::WithParamInterface<SceneCase> {};

TEST_P(SceneCandidateTest, OnlyALoneFlatBlendColorFillIsNoScene) {
    const SceneCase& c = GetParam();
    for (int i = 0; i < c.drawCount; ++i) {
        DrawCall dc;
        dc.otherModeLow = c.otherModeLow;
        dc.otherModeHigh = c.otherModeHigh;
        add(ProjectionType::Rectangle, dc);
    }
    EXPECT_EQ(pair().isSceneCandidate(), c.candidate);
}

INSTANTIATE_TEST_SUITE_P(
    Blenders, SceneCandidateTest,
    testing::Values(SceneCase{"OneCycleForcedBlend", kBlendColorCycle0 | kForceBlend, 0, 1, false},
                    SceneCase{"TwoOfThem", kBlendColorCycle0 | kForceBlend, 0, 2, true},
                    SceneCase{"OneCycleWithoutForcedBlend", kBlendColorCycle0, 0, 1, true},
                    SceneCase{"TwoCycleSecondCycle", kBlendColorCycle1 | kForceBlend, 1u << 20, 1, false},
                    SceneCase{"TwoCycleSecondCycleUnforced", kBlendColorCycle1, 1u << 20, 1, true},
                    SceneCase{"TwoCycleFirstCycleUnforced", kBlendColorCycle0, 1u << 20, 1, false},
                    SceneCase{"BlendColorOverMemory", (3u << 26) | (2u << 22) | (3u << 18) | kForceBlend, 0, 1, true},
                    SceneCase{"FillMode", kBlendColorCycle0 | kForceBlend, kFillMode, 1, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(DrawListTest, AFillOfATriangleProjectionIsAScene) {
    DrawCall dc;
    dc.otherModeLow = kBlendColorCycle0 | kForceBlend;
    add(ProjectionType::Perspective, dc);
    EXPECT_TRUE(pair().isSceneCandidate());
}

// ---- Rectangles on the widened screen ----

struct RectangleCase {
    const char* name;
    SubpixelRect rect;
    std::uint16_t leftOrigin, rightOrigin;
    std::uint8_t stretchOverride;
    std::array<float, 2> screenScale, screenOffset;
    TargetRect scissor;
    Prism::RepetitionRange repetition;
};

constexpr float kScaleY40 = 0x1.555556p-3f;     // 40 / 240
constexpr float kOffsetY40 = 0x1.533334p-1f;    // rows 20-60: (120 - 40) / 120 - 1 / 240
constexpr float kHalfPixelX = 0x1.99999ap-10f;  // 1 / 640

class RectangleDrawTest : public DrawListTest, public testing::WithParamInterface<RectangleCase> {};

TEST_P(RectangleDrawTest, LandsWhereItsOriginsPutIt) {
    const RectangleCase& c = GetParam();
    DrawCall dc;
    dc.rect = c.rect;
    dc.rectOriginLeft = c.leftOrigin;
    dc.rectOriginRight = c.rightOrigin;
    dc.stretchOverride = c.stretchOverride;
    dc.triangleCount = 2;
    dc.rectIndexStart = 42;
    add(ProjectionType::Rectangle, dc);
    const RendererDraw& draw = only();
    EXPECT_EQ(draw.kind, RendererDrawKind::Rectangles);
    EXPECT_EQ(draw.start, 42u);
    EXPECT_EQ(draw.triangleCount, 2u);
    EXPECT_FLOAT_BITS(draw.screenScale[0], c.screenScale[0]);
    EXPECT_FLOAT_BITS(draw.screenScale[1], c.screenScale[1]);
    EXPECT_FLOAT_BITS(draw.screenOffset[0], c.screenOffset[0]);
    EXPECT_FLOAT_BITS(draw.screenOffset[1], c.screenOffset[1]);
    EXPECT_EQ(draw.scissor, c.scissor);
    EXPECT_EQ(draw.repetition.first, c.repetition.first);
    EXPECT_EQ(draw.repetition.last, c.repetition.last);
    EXPECT_FLOAT_BITS(draw.repetition.step, c.repetition.step);
    if (c.repetition.step > 0) {
        EXPECT_EQ(draw.repetition, c.repetition);
    }
}

// A full-screen draw-call scissor squeezed by 1/m around the centre is target columns 160-480.
constexpr TargetRect kCentreScissor{160, 0, 480, 240};
constexpr TargetRect kFullScissor{0, 0, 640, 240};

INSTANTIATE_TEST_SUITE_P(Origins, RectangleDrawTest,
                         testing::Values(
                             // Columns 100-140 about the centre 160 at half width: target 260-300.
                             RectangleCase{"CentredIsSqueezed",
                                           pixels(100, 20, 140, 60),
                                           2048,
                                           2048,
                                           0,
                                           {0.0625f, kScaleY40},
                                           {-0x1.f9999ap-4f, kOffsetY40},
                                           kCentreScissor,
                                           {}},
                             RectangleCase{"FullWidthStretches",
                                           pixels(0, 20, 320, 60),
                                           2048,
                                           2048,
                                           0,
                                           {1.0f, kScaleY40},
                                           {kHalfPixelX, kOffsetY40},
                                           kFullScissor,
                                           {}},
                             RectangleCase{"NeverStretchOverride",
                                           pixels(0, 20, 320, 60),
                                           2048,
                                           2048,
                                           2,
                                           {0.5f, kScaleY40},
                                           {kHalfPixelX, kOffsetY40},
                                           kCentreScissor,
                                           {}},
                             // Target 200-280 at full width.
                             RectangleCase{"AlwaysStretchOverride",
                                           pixels(100, 20, 140, 60),
                                           2048,
                                           2048,
                                           1,
                                           {0.125f, kScaleY40},
                                           {-0x1.fcccccp-3f, kOffsetY40},
                                           kFullScissor,
                                           {}},
                             // Columns 0-16 about the centre: target 160-176, repeated every 160 native pixels at
                             // U = 1 from repetition -1 (target 0-16) to 2 (target 480-496).
                             RectangleCase{"RepeatsEvery160",
                                           pixels(0, 20, 16, 60),
                                           2049,
                                           2049,
                                           0,
                                           {0x1.99999ap-6f, kScaleY40},
                                           {-0x1.e4ccccp-2f, kOffsetY40},
                                           kFullScissor,
                                           {-1, 2, 160.0f, -160.0f, -144.0f, 1.0f}},
                             // -176 / 162 floors to -2, 480 / 162 ceils to 3.
                             RectangleCase{"RepeatsEvery162",
                                           pixels(0, 20, 16, 60),
                                           2050,
                                           2050,
                                           0,
                                           {0x1.99999ap-6f, kScaleY40},
                                           {-0x1.e4ccccp-2f, kOffsetY40},
                                           kFullScissor,
                                           {-1, 2, 162.0f, -160.0f, -144.0f, 1.0f}},
                             RectangleCase{"FullWidthScissorWithoutRepeating",
                                           pixels(0, 20, 16, 60),
                                           2051,
                                           2051,
                                           0,
                                           {0x1.99999ap-6f, kScaleY40},
                                           {-0x1.e4ccccp-2f, kOffsetY40},
                                           kFullScissor,
                                           {}},
                             // Anchored at 80 native pixels (target 160 = W / 4); the scissor moves by -w / 2.
                             RectangleCase{"QuarterWidth",
                                           pixels(70, 20, 90, 60),
                                           2052,
                                           2052,
                                           0,
                                           {0x1.0p-5f, kScaleY40},
                                           {-0x1.fe6666p-2f, kOffsetY40},
                                           TargetRect{80, 0, 400, 240},
                                           {}},
                             // Anchored at 240 native pixels (target 480 = 3 W / 4).
                             RectangleCase{"ThreeQuarterWidth",
                                           pixels(230, 20, 250, 60),
                                           2053,
                                           2053,
                                           0,
                                           {0x1.0p-5f, kScaleY40},
                                           {0x1.00ccccp-1f, kOffsetY40},
                                           TargetRect{240, 0, 560, 240},
                                           {}},
                             // Anchored at the left edge: target 10-30, the scissor moves to the left by w.
                             RectangleCase{"LeftAnchored",
                                           pixels(10, 20, 30, 60),
                                           0,
                                           0,
                                           0,
                                           {0x1.0p-5f, kScaleY40},
                                           {-0x1.df3334p-1f, kOffsetY40},
                                           TargetRect{0, 0, 320, 240},
                                           {}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DrawListTest, WithoutAWiderTargetOriginsChangeNothing) {
    request.targetAspectRatio = 1.0f;
    DrawCall dc;
    dc.rect = pixels(0, 20, 16, 60);
    dc.rectOriginLeft = dc.rectOriginRight = 2049;
    add(ProjectionType::Rectangle, dc);
    const RendererDraw& draw = only();
    EXPECT_EQ(draw.repetition, Prism::RepetitionRange{});
    EXPECT_EQ(draw.scissor, kFullScissor);                   // m = 1: the full-screen scissor at scale 2
    EXPECT_FLOAT_BITS(draw.screenScale[0], 0x1.99999ap-5f);  // columns 0-32 of 640
}

// The caller's misalignment shifts a squeezed rectangle's anchored edges, not a stretched one's.
TEST_F(DrawListTest, MisalignmentMovesOnlyAnchoredSqueezedEdges) {
    request.horizontalMisalignment = 1.0f;
    DrawCall anchored;
    anchored.rect = pixels(10, 20, 30, 60);
    anchored.rectOriginLeft = anchored.rectOriginRight = 0;
    anchored.scissorOriginLeft = anchored.scissorOriginRight = 0;
    add(ProjectionType::Rectangle, anchored);
    const RendererDraw& draw = only();
    // Target 10-30 moves to 9-29; the scissor (0-640 at the left anchor, halved) to -1..319, then
    // by -w to -161..159.
    EXPECT_FLOAT_BITS(draw.screenScale[0], 0x1.0p-5f);
    EXPECT_FLOAT_BITS(draw.screenOffset[0], -0x1.e0cccep-1f);
    EXPECT_EQ(draw.scissor, (TargetRect{-161, 0, 159, 240}));
}

// ---- Which pairs widen ----

struct WidthCase {
    const char* name;
    std::uint32_t nativeWidth;
    SubpixelRect extent;
    TargetRect scissor;
};

class PairWidthTest : public DrawListTest, public testing::WithParamInterface<WidthCase> {};

// With aspects 4/3 and 8/3 a pair that widens has m = 2.
TEST_P(PairWidthTest, WidensWhenThePairIs320WideOrDrawnInTheSourceShape) {
    const WidthCase& c = GetParam();
    request.nativeWidth = c.nativeWidth;
    request.sourceAspectRatio = 4.0f / 3.0f;
    request.targetAspectRatio = 8.0f / 3.0f;
    pair().colorWidth = static_cast<std::uint16_t>(c.nativeWidth);
    pair().scissorUnion = c.extent;
    DrawCall dc;
    dc.rect = pixels(10, 20, 30, 60);
    dc.scissor = c.extent;
    add(ProjectionType::Rectangle, dc);
    EXPECT_EQ(only().scissor, c.scissor);
}

INSTANTIATE_TEST_SUITE_P(Extents, PairWidthTest,
                         testing::Values(
                             // Centre 160, halved about it: 80-240 native, 160-480 target.
                             WidthCase{"320WideWhateverItsExtent", 320, pixels(0, 0, 320, 120),
                                       TargetRect{160, 0, 480, 240 / 2}},
                             // 256 wide: centre 128; an extent of 4:3 widens, 256:240 does not.
                             WidthCase{"SourceShapedExtent", 256, pixels(0, 0, 320, 240), TargetRect{128, 0, 448, 240}},
                             WidthCase{"NarrowerExtent", 256, pixels(0, 0, 256, 240), TargetRect{0, 0, 512, 240}}),
                         [](const auto& info) { return info.param.name; });

// ---- Triangles ----

struct TriangleCase {
    const char* name;
    ProjectionType type;
    SubpixelRect viewport;
    std::int16_t origin;
    std::array<float, 2> screenScale, screenOffset;
    TargetRect scissor;
};

class TriangleDrawTest : public DrawListTest, public testing::WithParamInterface<TriangleCase> {};

TEST_P(TriangleDrawTest, FillTheWidenedScreenOnlyWhenTheyCoverIt) {
    const TriangleCase& c = GetParam();
    const std::uint32_t v = addViewport(c.viewport.left(false), c.viewport.top(false), c.viewport.right(false),
                                        c.viewport.bottom(false), c.origin);
    DrawCall dc;
    dc.triangleCount = 4;
    dc.triangleIndexStart = 30;
    add(c.type, dc, v);
    std::vector<std::uint32_t> list = build();
    ASSERT_EQ(list, std::vector<std::uint32_t>{0});
    const RendererDraw& draw = builder.draws[0];
    EXPECT_EQ(draw.kind, RendererDrawKind::Triangles);
    EXPECT_EQ(draw.start, 30u);
    EXPECT_FLOAT_BITS(draw.screenScale[0], c.screenScale[0]);
    EXPECT_FLOAT_BITS(draw.screenScale[1], c.screenScale[1]);
    EXPECT_FLOAT_BITS(draw.screenOffset[0], c.screenOffset[0]);
    EXPECT_FLOAT_BITS(draw.screenOffset[1], c.screenOffset[1]);
    EXPECT_EQ(draw.scissor, c.scissor);
    EXPECT_EQ(viewport, (Prism::FloatViewport{0, 0, 640, 240, 0, 1}));
}

constexpr float kNegHalfPixelY = -0x1.111112p-8f;  // -1 / 240

INSTANTIATE_TEST_SUITE_P(
    Projections, TriangleDrawTest,
    testing::Values(TriangleCase{"PerspectiveWithoutOrigin",
                                 ProjectionType::Perspective,
                                 pixels(100, 20, 140, 200),
                                 2048,
                                 {1, 1},
                                 {kHalfPixelX, kNegHalfPixelY},
                                 TargetRect{200, 20, 280, 200}},
                    TriangleCase{"OrthographicSpanningLandscape",
                                 ProjectionType::Orthographic,
                                 pixels(0, 20, 320, 200),
                                 2048,
                                 {1, 1},
                                 {kHalfPixelX, kNegHalfPixelY},
                                 TargetRect{0, 20, 640, 200}},
                    // Squeezed into the centre: viewport 260-300, the scissor clamped to it.
                    TriangleCase{"OrthographicPortrait",
                                 ProjectionType::Orthographic,
                                 pixels(100, 20, 140, 200),
                                 2048,
                                 {0.5f, 1},
                                 {kHalfPixelX, kNegHalfPixelY},
                                 TargetRect{260, 20, 300, 200}},
                    TriangleCase{"OrthographicFullScreen",
                                 ProjectionType::Orthographic,
                                 pixels(0, 0, 320, 240),
                                 2048,
                                 {1, 1},
                                 {kHalfPixelX, kNegHalfPixelY},
                                 TargetRect{0, 0, 640, 240}},
                    // Anchored at the left: moved left by w; its viewport 100-140 misses the centred scissor.
                    TriangleCase{"PerspectiveAnchoredLeft",
                                 ProjectionType::Perspective,
                                 pixels(100, 20, 140, 200),
                                 0,
                                 {0.5f, 1},
                                 {-0x1.fe6666p-2f, kNegHalfPixelY},
                                 TargetRect{160, 20, 140, 200}}),
    [](const auto& info) { return info.param.name; });

// ---- Fills ----

struct FillCase {
    const char* name;
    SubpixelRect rect;
    std::uint8_t colorSiz;
    bool hasColorTarget;
    std::uint32_t fillColor;
    std::uint32_t highlight;
    TargetRect clearRect;
    std::array<float, 4> value;
};

class FillDrawTest : public DrawListTest, public testing::WithParamInterface<FillCase> {};

TEST_P(FillDrawTest, ClearsItsRectangleWithItsValue) {
    const FillCase& c = GetParam();
    pair().colorSiz = c.colorSiz;
    request.hasColorTarget = c.hasColorTarget;
    DrawCall dc;
    dc.otherModeHigh = kFillMode;
    dc.rect = c.rect;
    dc.fillColor = c.fillColor;
    dc.highlightColor = c.highlight;
    add(ProjectionType::Rectangle, dc);
    const RendererDraw& draw = only();
    EXPECT_EQ(draw.kind, RendererDrawKind::Clear);
    EXPECT_EQ(draw.clear.rect, c.clearRect);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_BITS(draw.clear.color[i], c.value[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, FillDrawTest,
                         testing::Values(FillCase{"FullWidthIsWidened",
                                                  pixels(0, 0, 320, 240),
                                                  2,
                                                  true,
                                                  0xFC0AFC0A,
                                                  0,
                                                  TargetRect{0, 0, 640, 240},
                                                  {1.0f, 0x1.09090ap-1f, 0x1.49494ap-3f, 0.0f}},
                                         // The fill command of pixels 0 to 319 ends inside the last one.
                                         FillCase{"FullWidthFillCommandIsWidened",
                                                  SubpixelRect{0, 0, 1279, 959},
                                                  2,
                                                  true,
                                                  0xFC0AFC0A,
                                                  0,
                                                  TargetRect{0, 0, 640, 240},
                                                  {1.0f, 0x1.09090ap-1f, 0x1.49494ap-3f, 0.0f}},
                                         // 10-310 about the centre at half width: 170-470.
                                         FillCase{"NarrowerIsSqueezed",
                                                  pixels(10, 0, 310, 240),
                                                  2,
                                                  true,
                                                  0x0001,
                                                  0,
                                                  TargetRect{170, 0, 470, 240},
                                                  {0.0f, 0.0f, 0.0f, 1.0f}},
                                         FillCase{"ThirtyTwoBitColor",
                                                  pixels(0, 0, 320, 240),
                                                  3,
                                                  true,
                                                  0x80402010,
                                                  0,
                                                  TargetRect{0, 0, 640, 240},
                                                  {0x1.010102p-1f, 0x1.010102p-2f, 0x1.010102p-3f, 0x1.010102p-4f}},
                                         FillCase{"HighlightWins",
                                                  pixels(0, 0, 320, 240),
                                                  2,
                                                  true,
                                                  0xFC0AFC0A,
                                                  0x11223344,
                                                  TargetRect{0, 0, 640, 240},
                                                  {0x1.111112p-4f, 0x1.111112p-3f, 0x1.99999ap-3f, 0x1.111112p-2f}},
                                         FillCase{"DepthOnlyFarPlane",
                                                  pixels(0, 0, 320, 240),
                                                  2,
                                                  false,
                                                  0xFFFCFFFC,
                                                  0,
                                                  TargetRect{0, 0, 640, 240},
                                                  {1.0f, 0, 0, 0}}),
                         [](const auto& info) { return info.param.name; });

// ---- Draw kinds, vertex-test groups and limits ----

TEST_F(DrawListTest, EachDrawCallBecomesOneRecordOfItsKind) {
    DrawCall fill;
    fill.otherModeHigh = kFillMode;
    fill.rect = pixels(0, 0, 320, 240);
    fill.index = 7;
    add(ProjectionType::Rectangle, fill);

    DrawCall testStart;
    testStart.vertexTestKind = 1;
    testStart.testVertexIndex = 55;
    testStart.triangleIndexStart = 90;
    testStart.index = 8;
    add(ProjectionType::Perspective, testStart);
    DrawCall first;
    first.triangleCount = 2;
    first.triangleIndexStart = 93;
    first.index = 9;
    first.firstTile = 4;
    first.tileCount = 2;
    first.highlightColor = 0xAABBCCDD;
    add(ProjectionType::Perspective, first);
    DrawCall second;
    second.triangleCount = 3;
    second.triangleIndexStart = 99;
    second.index = 10;
    add(ProjectionType::Perspective, second);
    DrawCall testEnd;
    testEnd.vertexTestKind = 2;
    testEnd.index = 11;
    add(ProjectionType::Perspective, testEnd);
    DrawCall outside;
    outside.triangleCount = 1;
    outside.triangleIndexStart = 108;
    outside.index = 12;
    add(ProjectionType::Perspective, outside);

    DrawCall raw;
    raw.triangleCount = 1;
    raw.rectIndexStart = 6;
    raw.index = 13;
    add(ProjectionType::RawTriangles, raw);
    DrawCall rectangle;
    rectangle.rect = pixels(0, 0, 8, 8);
    rectangle.rectIndexStart = 9;
    rectangle.triangleCount = 2;
    rectangle.otherModeLow = 0x20;
    rectangle.otherModeHigh = 0x80;
    rectangle.shaderCombine = 0x1122334455667788;
    rectangle.shaderFlags = 0x0A;
    rectangle.index = 14;
    add(ProjectionType::Rectangle, rectangle);

    const std::vector<std::uint32_t> list = build();
    EXPECT_EQ(list, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    std::vector<RendererDrawKind> kinds;
    for (const RendererDraw& draw : builder.draws) {
        kinds.push_back(draw.kind);
    }
    using K = RendererDrawKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Clear, K::VertexTest, K::Triangles, K::Triangles, K::None, K::Triangles,
                                     K::RawTriangles, K::Rectangles}));
    // The group reads the test indices from 90 + 3 and writes them from position 0 on; its draws
    // follow each other from there.
    EXPECT_EQ(builder.draws[1].vertexTest, (Prism::RSPVertexTestZCB{{2.0f, 1.0f}, 55, 93, 0, 15}));
    EXPECT_EQ(builder.draws[2].start, 0u);
    EXPECT_EQ(builder.draws[3].start, 6u);
    EXPECT_EQ(builder.draws[2].flags, Prism::RendererDrawFlag::TestGroupMember);
    EXPECT_EQ(builder.draws[5].start, 108u);
    EXPECT_EQ(builder.draws[5].flags, 0);
    EXPECT_EQ(builder.draws[6].start, 6u);
    EXPECT_EQ(builder.draws[7].start, 9u);
    EXPECT_EQ(builder.draws[7].renderParams, (Prism::ShaderDescription{0x55667788, 0x11223344, 0x20, 0x80, 0x0A}));
    ASSERT_EQ(builder.renderIndices.size(), 8u);
    EXPECT_EQ(builder.renderIndices[2], (Prism::RenderIndices{9, 93, 4, 2, 0xAABBCCDD}));
    EXPECT_EQ(builder.renderIndices[7].instanceIndex, 14u);
}

TEST_F(DrawListTest, ASecondTestGroupContinuesAtTheRunningPosition) {
    for (int group = 0; group < 2; ++group) {
        DrawCall start;
        start.vertexTestKind = 1;
        add(ProjectionType::Perspective, start);
        DrawCall member;
        member.triangleCount = 2;
        add(ProjectionType::Perspective, member);
        DrawCall end;
        end.vertexTestKind = 2;
        add(ProjectionType::Perspective, end);
    }
    build();
    EXPECT_EQ(builder.draws[3].vertexTest.dstIndexStart, 6u);
    EXPECT_EQ(builder.draws[3].vertexTest.indexCount, 6u);
    EXPECT_EQ(builder.draws[4].start, 6u);
}

TEST_F(DrawListTest, PostBlendNoiseMarksOnlyNoiseDitheredRectanglesWithoutDepth) {
    request.postBlendDither = true;
    for (std::uint32_t low : {0x00u, 0x10u, 0x20u}) {
        DrawCall dc;
        dc.rect = pixels(0, 0, 8, 8);
        dc.otherModeHigh = 0x80;
        dc.otherModeLow = low;
        add(ProjectionType::Rectangle, dc);
    }
    DrawCall patternDither;
    patternDither.rect = pixels(0, 0, 8, 8);
    patternDither.otherModeHigh = 0x40;
    add(ProjectionType::Rectangle, patternDither);
    build();
    ASSERT_EQ(builder.draws.size(), 4u);
    EXPECT_EQ(builder.draws[0].flags, Prism::RendererDrawFlag::PostBlendNoise);
    EXPECT_EQ(builder.draws[1].flags, 0);
    EXPECT_EQ(builder.draws[2].flags, 0);
    EXPECT_EQ(builder.draws[3].flags, 0);

    request.postBlendDitherNegative = true;
    build();
    EXPECT_EQ(builder.draws[0].flags, Prism::RendererDrawFlag::PostBlendNoise | Prism::RendererDrawFlag::NegativeNoise);
}

TEST_F(DrawListTest, TheDrawCallLimitStopsThePairsList) {
    for (int i = 0; i < 3; ++i) {
        DrawCall dc;
        dc.rect = pixels(0, 0, 8, 8);
        dc.index = i;
        add(i == 2 ? ProjectionType::Perspective : ProjectionType::Rectangle, dc);
    }
    request.drawCallLimit = 0;
    EXPECT_TRUE(build().empty());
    EXPECT_TRUE(builder.renderIndices.empty());
    request.drawCallLimit = 2;
    EXPECT_EQ(build(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(builder.renderIndices.size(), 2u);
}

TEST_F(DrawListTest, AProjectionWithoutAScissorContributesNothing) {
    DrawCall dc;
    dc.rect = pixels(0, 0, 8, 8);
    add(ProjectionType::Rectangle, dc);
    pair().projections.back().rect = SubpixelRect{};
    add(ProjectionType::Perspective, DrawCall{});
    EXPECT_EQ(build(), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(builder.draws[0].kind, RendererDrawKind::Triangles);
}

// Records are numbered across the frame: a second pair continues after the first.
TEST_F(DrawListTest, RecordsAreIndexedAcrossTheFramesPairs) {
    DrawCall dc;
    dc.rect = pixels(0, 0, 8, 8);
    add(ProjectionType::Rectangle, dc);
    workload.framebufferPairs.push_back(pair());
    builder.reset();
    std::vector<std::uint32_t> first, second;
    builder.build(request, first, viewport);
    request.pairIndex = 1;
    builder.build(request, second, viewport);
    EXPECT_EQ(first, std::vector<std::uint32_t>{0});
    EXPECT_EQ(second, std::vector<std::uint32_t>{1});
}

}  // namespace
