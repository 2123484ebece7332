// The debugger's picking, colouring, focus and hand-over, on a synthetic workload.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "debugger_workload.h"
#include "prism/inspector/debugger_state.h"

namespace {

using Prism::DebuggerState;
using Prism::DrawCallRef;
namespace Color = Prism::DebuggerColor;

TEST(DebuggerPicking, ThePickListsEveryCallUnderTheCursorNearestFirstAndEachOnce) {
    const Prism::Workload w = prism_test::debuggerWorkload();
    const struct {
        const char* name;
        std::array<float, 2> cursor;
        std::vector<DrawCallRef> expected;
    } cases[] = {
        // Rectangles by their place in the workload (calls 2 and 3 of 5: depths 0.6 and 0.4), both
        // hit on their shared corner; the zero-area triangle is skipped, the raw triangle lies
        // behind the depth range.
        {"on the rectangles' shared corner", {10.0f, 10.0f}, {{0, 0, 1}, {0, 1, 1}, {0, 0, 0}, {0, 1, 0}}},
        // 5.1 pixels are 20.4 quarter pixels, rounded to 20: inside the first rectangle only.
        {"inside the first rectangle", {5.1f, 5.1f}, {{0, 0, 1}, {0, 0, 0}, {0, 1, 0}}},
        {"outside the triangles", {90.0f, 90.0f}, {}},
        {"no pixel: a picture of no area", {std::numeric_limits<float>::quiet_NaN(), 10.0f}, {}},
        {"no pixel: beyond any framebuffer", {10.0f, std::numeric_limits<float>::infinity()}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DebuggerState::findDrawCalls(w, c.cursor), c.expected) << c.name;
    }
}

TEST(DebuggerPicking, ARectangleWhoseRightEdgeIsLeftOfItsLeftEdgeContainsNothing) {
    Prism::Workload w = prism_test::debuggerWorkload();
    w.framebufferPairs[0].projections[1].drawCalls[0].rect = {40, 0, 0, 40};
    const auto found = DebuggerState::findDrawCalls(w, {5.0f, 5.0f});
    EXPECT_EQ(std::count(found.begin(), found.end(), DrawCallRef{0, 1, 0}), 0);
}

TEST(DebuggerColouring, NativeSamplerColoursCountTheCallsNativeTiles) {
    Prism::Workload w = prism_test::debuggerWorkload();
    w.tileParams.resize(6);
    w.tileParams[1].nativeSampler = w.tileParams[2].nativeSampler = w.tileParams[4].nativeSampler = 1;
    auto& calls = w.framebufferPairs[0].projections[0].drawCalls;
    auto& rects = w.framebufferPairs[0].projections[1].drawCalls;
    calls[0].firstTile = 1, calls[0].tileCount = 2;  // both native
    calls[1].firstTile = 3, calls[1].tileCount = 2;  // one of two
    rects[0].firstTile = 5, rects[0].tileCount = 1;  // none
    DebuggerState debugger;
    debugger.viewNativeSamplers = true;
    debugger.colorDrawCalls(w);
    EXPECT_EQ(calls[0].highlightColor, Color::kAllTilesNative);
    EXPECT_EQ(calls[1].highlightColor, Color::kSomeTilesNative);
    EXPECT_EQ(rects[0].highlightColor, Color::kNoTileNative);
    EXPECT_EQ(rects[1].highlightColor, Color::kNeutral);  // no tiles
}

TEST(DebuggerColouring, TransformGroupsColourGeometryByGroupAndTheHoveredCallKeepsItsHighlight) {
    Prism::Workload w = prism_test::debuggerWorkload();
    w.transformGroups = {{7, {}}, {Prism::kDefaultTransformGroup, {}}, {Prism::kNoTransformGroup, {}}};
    w.worldGroupPositions = {0, 0, 2, 1};
    auto& calls = w.framebufferPairs[0].projections[0].drawCalls;
    auto& rects = w.framebufferPairs[0].projections[1].drawCalls;
    calls[0].minWorldIndex = 0;  // group id 7
    calls[1].minWorldIndex = 3;  // the default group, coloured by the world index
    rects[0].highlightColor = 0x12345678;
    rects[1].highlightColor = Color::kHighlight;
    DebuggerState debugger;
    debugger.viewTransformGroups = true;
    debugger.hoveredPair = 0, debugger.hoveredProjection = 1, debugger.hoveredCall = 1;
    // Packed from the generator's two draws: id 7 gives 0.1278950 and 0.8542758, index 3 gives
    // 0.7310413 and 0.9736202 (state x 1664525 + 1013904223, low 24 bits / 2^24).
    for (int pass = 0; pass < 2; ++pass) {
        debugger.colorDrawCalls(w);
        EXPECT_EQ(calls[0].highlightColor, 0xE308007Fu);
        EXPECT_EQ(calls[1].highlightColor, 0x003ECC7Fu);
        EXPECT_EQ(rects[0].highlightColor, 0u) << "rectangles have no transform group";
        EXPECT_EQ(rects[1].highlightColor, Color::kHighlight) << "the popup's hovered call";
    }
    calls[0].minWorldIndex = 2;  // group id 0
    debugger.colorDrawCalls(w);
    EXPECT_EQ(calls[0].highlightColor, Color::kNeutral);
}

TEST(DebuggerColouring, TheFrameIsCountedAndTheViewedFramebufferNamed) {
    Prism::Workload w = prism_test::debuggerWorkload();
    w.framebufferPairs.push_back(w.framebufferPairs[0]);
    w.framebufferPairs.push_back(w.framebufferPairs[0]);
    w.framebufferPairs[1].needsSync = true;
    w.framebufferPairs[1].colorAddress = 0x300000;
    w.framebufferPairs[1].depthAddress = 0x340000;
    DebuggerState debugger;
    debugger.viewFramebuffer = 1;
    const Prism::DebuggerFrameStats stats = debugger.colorDrawCalls(w);
    EXPECT_EQ(stats.framebufferPairs, 3u);
    EXPECT_EQ(stats.drawCalls, 15u);
    EXPECT_EQ(stats.triangles, 3u * (1 + 2 + 2 + 2 + 1));
    EXPECT_EQ(stats.ramSynchronizations, 2u) << "the synchronised pair and the last";
    EXPECT_EQ(debugger.viewFramebufferAddress, 0x300000u);
    debugger.viewDepthBuffer = true;
    debugger.colorDrawCalls(w);
    EXPECT_EQ(debugger.viewFramebufferAddress, 0x340000u);
}

TEST(DebuggerFocus, AWarningFocusesTheCallThatLoadedOrSampledWhatItNames) {
    Prism::Workload w = prism_test::debuggerWorkload();
    auto& rects = w.framebufferPairs[0].projections[1].drawCalls;
    rects[0].firstLoad = 4, rects[0].loadCount = 2;
    rects[1].firstTile = 6, rects[1].tileCount = 1;
    DebuggerState debugger;
    debugger.focusTile = 99;
    debugger.focusWarning(w, {Prism::MessageKind::LoadOperation, "load", 5});
    EXPECT_TRUE(debugger.focusRequested);
    EXPECT_EQ((DrawCallRef{debugger.focusPair, debugger.focusProjection, debugger.focusCall}), (DrawCallRef{0, 1, 0}));
    EXPECT_EQ(debugger.focusLoadOperation, 5u);
    EXPECT_EQ(debugger.focusTile, 99u) << "a load warning leaves the tile focus";

    DebuggerState unmatched;
    unmatched.focusWarning(w, {Prism::MessageKind::TextureTile, "tile", 7});
    EXPECT_FALSE(unmatched.focusRequested);

    debugger.focusWarning(w, {Prism::MessageKind::TextureTile, "tile", 6});
    EXPECT_EQ(debugger.focusCall, 1u);
    EXPECT_EQ(debugger.focusTile, 6u);

    debugger.focusWarning(w, {Prism::MessageKind::Blender, "blender", 0, 2, 0});
    EXPECT_EQ((DrawCallRef{debugger.focusPair, debugger.focusProjection, debugger.focusCall}), (DrawCallRef{0, 2, 0}));
    EXPECT_EQ(debugger.focusLoadOperation, DebuggerState::kNone);
    EXPECT_EQ(debugger.focusTile, DebuggerState::kNone);
}

TEST(DebuggerS2DCommands, ACommandHighlightsTheCallsItDrewAndNoneItDidNot) {
    // Calls by place: (0, 0, 0) (0, 0, 1) (0, 1, 0) (0, 1, 1) (0, 2, 0).
    const struct {
        const char* name;
        Prism::S2DCommandInfo command;
        std::vector<DrawCallRef> highlighted;
    } cases[] = {
        {"one rectangle", {0, 1, 1, 1, 0xAB}, {{0, 1, 1}}},
        {"both perspective calls", {0, 0, 0, 2, 0xAB}, {{0, 0, 0}, {0, 0, 1}}},
        {"a count past the projection's calls", {0, 1, 1, 9, 0xAB}, {{0, 1, 1}}},
        {"a first call past them", {0, 1, 2, 1, 0xAB}, {}},
        {"a projection the pair lacks", {0, 3, 0, 1, 0xAB}, {}},
        {"a pair the workload lacks", {1, 0, 0, 1, 0xAB}, {}},
        {"no calls", {0, 0, 0, 0, 0xAB}, {}},
    };
    for (const auto& c : cases) {
        Prism::Workload w = prism_test::debuggerWorkload();
        DebuggerState::highlightS2DCommand(w, c.command);
        std::vector<DrawCallRef> highlighted;
        const auto& projections = w.framebufferPairs[0].projections;
        for (uint32_t k = 0; k < projections.size(); ++k) {
            for (uint32_t l = 0; l < projections[k].drawCalls.size(); ++l) {
                if (projections[k].drawCalls[l].highlightColor == Color::kHighlight) {
                    highlighted.push_back({0, k, l});
                }
            }
        }
        EXPECT_EQ(highlighted, c.highlighted) << c.name;
    }
}

TEST(DebuggerHandOver, ASubmittedWorkloadCarriesTheViewLimitsAndTheFreeCamera) {
    DebuggerState debugger;
    debugger.viewFramebuffer = 2;
    debugger.viewDrawCall = 17;
    debugger.freeCamera.enabled = true;
    debugger.freeCamera.view[3] = {1.0f, 2.0f, 3.0f, 1.0f};
    Prism::Workload w;
    debugger.stampWorkload(w);
    EXPECT_EQ(w.breakPairLimit, 2);
    EXPECT_EQ(w.breakDrawCallLimit, 17);
    EXPECT_TRUE(w.freeCamera.enabled);
    EXPECT_EQ(w.freeCamera.view, debugger.freeCamera.view);
}

TEST(DebuggerHandOver, HighlightsReachTheRenderedWorkloadOnlyWhenItHoldsTheSameCalls) {
    Prism::Workload inspected = prism_test::debuggerWorkload();
    inspected.framebufferPairs[0].projections[1].drawCalls[1].highlightColor = Color::kHighlight;
    Prism::Workload rendered = prism_test::debuggerWorkload();
    Prism::copyHighlightColors(inspected, rendered);
    EXPECT_EQ(rendered.framebufferPairs[0].projections[1].drawCalls[1].highlightColor, Color::kHighlight);
    Prism::Workload other = prism_test::debuggerWorkload();
    other.framebufferPairs[0].projections[1].drawCalls.pop_back();
    other.framebufferPairs[0].projections[1].drawCalls.push_back({});
    other.framebufferPairs[0].projections[2].drawCalls.push_back({});
    Prism::copyHighlightColors(inspected, other);
    EXPECT_EQ(other.framebufferPairs[0].projections[1].drawCalls[1].highlightColor, 0u);
}

TEST(DebuggerLabels, PairsAndProjectionsAreNamedByIndexAndType) {
    const Prism::Workload w = prism_test::debuggerWorkload();
    EXPECT_EQ(DebuggerState::framebufferPairLabel(3), "Framebuffers #3");
    EXPECT_EQ(DebuggerState::projectionLabel(w, 0, 0), "Perspective #0");
    EXPECT_EQ(DebuggerState::projectionLabel(w, 0, 1), "Rectangle #1");
    EXPECT_EQ(DebuggerState::projectionLabel(w, 0, 2), "Triangle #2");
}

}  // namespace
