// The gizmo context's frame cycle: draw lists from the unsorted and sortable lists, the back-to-front
// merge of the kinds, the cull planes taken from the input, and the mode and local keys.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "prism/inspector/gizmo_context.h"

namespace {

using Prism::GizmoContext;
using Prism::GizmoPrimitive;
using Prism::GizmoVertex;

// A vertex at squared distance d from the origin, tagged so the draw lists show which it is.
GizmoVertex at(float squaredDistance, uint32_t tag) { return {{std::sqrt(squaredDistance), 0.0f, 0.0f}, {tag, 0}}; }

TEST(GizmoContext, AFrameWithNothingDrawnHasNoDrawListsAndIsSorted) {
    GizmoContext context;
    context.newFrame();
    context.endFrame();
    EXPECT_TRUE(context.drawLists().empty());
    EXPECT_TRUE(context.textDrawLists().empty());
    EXPECT_TRUE(context.sorted());
    EXPECT_TRUE(context.frameEnded());
}

TEST(GizmoContext, SortableTrianglesOfALayerBecomeOneListFarthestFirst) {
    GizmoContext context;
    context.newFrame();
    context.addTriangle(at(4, 1), at(4, 1), at(4, 1), true);
    context.addTriangle(at(9, 2), at(9, 2), at(9, 2), true);
    context.endFrame();
    ASSERT_EQ(context.drawLists().size(), 1u);
    const Prism::GizmoDrawList& list = context.drawLists()[0];
    EXPECT_EQ(list.kind, GizmoPrimitive::Triangle);
    EXPECT_EQ(list.vertexCount, 6u);
    EXPECT_EQ(list.vertices[0].attributes[0], 2u);
    EXPECT_EQ(list.vertices[3].attributes[0], 1u);
}

TEST(GizmoContext, TheKindsMergeByDepthAndAnUnsortedListComesFirst) {
    GizmoContext context;
    context.newFrame();
    context.addPoint(at(5, 1), true);
    context.addLine(at(7, 2), at(7, 2), true);
    context.addTriangle(at(6, 3), at(6, 3), at(6, 3), true);
    context.addPoint(at(100, 4), false);
    context.endFrame();
    ASSERT_EQ(context.drawLists().size(), 4u);
    const GizmoPrimitive expected[] = {GizmoPrimitive::Point, GizmoPrimitive::Line, GizmoPrimitive::Triangle,
                                       GizmoPrimitive::Point};
    const uint32_t tags[] = {4, 2, 3, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(context.drawLists()[i].kind, expected[i]) << i;
        EXPECT_EQ(context.drawLists()[i].vertices[0].attributes[0], tags[i]) << i;
    }
}

TEST(GizmoContext, AFrameStartsAfreshButALayerUsedBeforeIsReused) {
    GizmoContext context;
    context.pushLayer(7);
    context.addPoint(at(1, 1), false);
    context.addText({1.0f, 2.0f, 3.0f}, 0xFF00FF00u, "ab");
    context.pushLayer(0);
    context.pushLayer(7);
    EXPECT_EQ(context.layerIds(), (std::vector<uint32_t>{0, 7}));
    context.endFrame();
    ASSERT_EQ(context.drawLists().size(), 1u);
    EXPECT_EQ(context.drawLists()[0].layerId, 7u);
    ASSERT_EQ(context.textDrawLists().size(), 1u);
    EXPECT_EQ(context.textDrawLists()[0].layerId, 7u);
    EXPECT_EQ(std::string(context.textDrawLists()[0].characters, context.textDrawLists()[0].records[0].length), "ab");
    context.newFrame();
    context.endFrame();
    EXPECT_TRUE(context.drawLists().empty());
    EXPECT_TRUE(context.textDrawLists().empty());
}

TEST(GizmoContext, OnlyPlanesWithAFiniteFourthComponentAreCulledWith) {
    GizmoContext context;
    context.newFrame();
    EXPECT_TRUE(context.activeCullPlanes().empty());
    context.input.cullPlanes[0] = {0.0f, 1.0f, 0.0f, 0.0f};
    context.input.cullPlanes[3] = {1.0f, 0.0f, 0.0f, -2.0f};
    context.newFrame();
    EXPECT_EQ(context.activeCullPlanes().size(), 2u);
    context.input.projection = true;
    context.newFrame();
    ASSERT_EQ(context.activeCullPlanes().size(), 1u);
    EXPECT_EQ(context.activeCullPlanes()[0][3], -2.0f);
}

TEST(GizmoContext, ModeKeysActOnlyWhenNewlyPressedAndKeyOneTogglesLocal) {
    GizmoContext context;
    context.input.keys[2] = 1;
    context.newFrame();
    EXPECT_EQ(context.gizmoMode, 1u);
    context.input.keys = {};
    context.input.keys[4] = 1;
    context.hotId = 5;
    context.newFrame();
    EXPECT_EQ(context.gizmoMode, 0u);
    EXPECT_EQ(context.hotId, 0u) << "a mode change clears the hot item";
    context.hotId = 5;
    context.newFrame();  // key 4 still held
    EXPECT_EQ(context.hotId, 5u);
    context.input.keys = {};
    for (int press = 0; press < 2; ++press) {
        context.input.keys[1] = 1;
        context.newFrame();
        context.input.keys[1] = 0;
        context.newFrame();
    }
    EXPECT_FALSE(context.localFlag);
    context.input.keys[1] = 1;
    context.newFrame();
    EXPECT_TRUE(context.localFlag);
}

TEST(GizmoContext, TheViewDirectionIsNormalised) {
    GizmoContext context;
    context.input.viewDirection = {0.0f, 3.0f, 4.0f};
    context.newFrame();
    EXPECT_EQ(context.input.viewDirection, (std::array<float, 3>{0.0f, 3.0f / 5.0f, 4.0f / 5.0f}));
}

}  // namespace
