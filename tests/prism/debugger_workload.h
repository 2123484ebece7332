#pragma once
// A small workload for the debugger's tests, every draw call at a place and depth of its own:
// pair 0 holds a perspective projection (a triangle at depth 0.5, then a zero-area triangle and a
// triangle at depth 0.25), a rectangle projection (quarter-pixel rectangles 0-40 and 40-80) and a
// raw-triangle projection whose triangle lies at depth 2, behind the depth range.

#include <array>
#include <cstdint>

#include "prism/workload.h"

namespace prism_test {

inline void addScreenTriangle(Prism::Workload& w, std::array<std::array<float, 3>, 3> corners) {
    for (const auto& c : corners) {
        w.faceIndices.push_back(uint32_t(w.screenPositions.size()));
        w.screenPositions.push_back({c[0], c[1], c[2], 1.0f});
    }
}

inline Prism::Workload debuggerWorkload() {
    using Prism::ProjectionType;
    Prism::Workload w;
    Prism::FramebufferPair pair;
    pair.colorAddress = 0x100000;
    pair.depthAddress = 0x200000;

    Prism::Projection perspective;
    perspective.type = ProjectionType::Perspective;
    Prism::DrawCall far;
    far.triangleIndexStart = 0;
    far.triangleCount = 1;
    addScreenTriangle(w, {{{0, 0, 0.5f}, {100, 0, 0.5f}, {0, 100, 0.5f}}});
    Prism::DrawCall near;
    near.triangleIndexStart = 3;
    near.triangleCount = 2;
    addScreenTriangle(w, {{{10, 10, 0.1f}, {10, 10, 0.1f}, {10, 10, 0.1f}}});
    addScreenTriangle(w, {{{0, 0, 0.25f}, {100, 0, 0.25f}, {0, 100, 0.25f}}});
    perspective.drawCalls = {far, near};
    pair.projections.push_back(perspective);

    Prism::Projection rectangles;
    rectangles.type = ProjectionType::Rectangle;
    Prism::DrawCall first, second;
    first.rect = {0, 0, 40, 40};
    second.rect = {40, 40, 80, 80};
    first.triangleCount = second.triangleCount = 2;
    rectangles.drawCalls = {first, second};
    pair.projections.push_back(rectangles);

    Prism::Projection raw;
    raw.type = ProjectionType::RawTriangles;
    Prism::DrawCall behind;
    behind.rectIndexStart = 0;
    behind.triangleCount = 1;
    w.rectPositions = {{0, 0, 2.0f, 1}, {100, 0, 2.0f, 1}, {0, 100, 2.0f, 1}};
    raw.drawCalls = {behind};
    pair.projections.push_back(raw);

    w.framebufferPairs.push_back(pair);
    return w;
}

}  // namespace prism_test
