#pragma once
// Synthetic game frames for frame matching and interpolation: four workload slots, filled the way
// display-list interpretation fills them (projections with their viewports and transforms, world
// transforms with their vertices, transform groups, tiles and lookAts).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "prism/render/frame_record.h"

namespace prism_test {

using Prism::Matrix4;

// The settings bytes of a transform group, in order: decompose, POS, ROT, SCA, SKEW, PERSP, VERT,
// TC, TILE, LOOKAT, ORDER, ASPECT, EDIT.
using GroupSettings = std::array<uint8_t, 13>;
constexpr GroupSettings kDefaultGroupSettings{1, 2, 2, 2, 2, 2, 0, 0, 2, 2, 1, 0, 0};
// Interpolated element by element in every part, matched by draw-call order.
constexpr GroupSettings kPartsGroupSettings{0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0};

inline Matrix4 translated(float x, float y, float z) {
    Matrix4 m = Prism::identityMatrix();
    m[3] = {x, y, z, 1.0f};
    return m;
}

// Sixteen different elements, so that a transposed or misplaced element shows.
inline Matrix4 distinctMatrix(float base) {
    Matrix4 m;
    for (int i = 0; i < 16; i++) {
        m[i / 4][i % 4] = base + 0.25f * static_cast<float>(i);
    }
    return m;
}

struct FrameFixture {
    std::array<Prism::Workload, 4> workloads;

    std::span<Prism::Workload> slots() { return workloads; }

    // A group record; its index is what transforms refer to.
    static uint32_t addGroup(Prism::Workload& w, uint32_t id, const GroupSettings& settings = kDefaultGroupSettings) {
        w.transformGroups.push_back({id, settings});
        return static_cast<uint32_t>(w.transformGroups.size() - 1);
    }

    // A viewport with its view and projection (the combined transform is their product).
    static uint32_t addViewport(Prism::Workload& w, const Matrix4& view, const Matrix4& projection, uint32_t group,
                                const Prism::Viewport& viewport = {{160, 120, 1}, {160, 120, 0}},
                                std::int16_t origin = 2048) {
        w.projectionTransforms[0].push_back(view);
        w.projectionTransforms[1].push_back(projection);
        w.projectionTransforms[2].push_back(Prism::multiply(view, projection));
        w.projectionGroupPositions.push_back(group);
        w.viewports.push_back(viewport);
        w.viewportOrigins.push_back(origin);
        w.clipRatios.push_back({1, 1, -1, -1});
        return static_cast<uint32_t>(w.viewports.size() - 1);
    }

    static Prism::FramebufferPair& addPair(Prism::Workload& w, uint32_t colorAddress = 0x100000, uint16_t width = 320) {
        Prism::FramebufferPair& pair = w.framebufferPairs.emplace_back();
        pair.colorAddress = colorAddress;
        pair.colorSiz = 2;
        pair.colorWidth = width;
        pair.depthAddress = 0x200000;
        pair.scissorUnion = {0, 0, 320 * 4, 240 * 4};
        return pair;
    }

    // A projection over the whole 320 x 240 picture in the workload's last pair.
    static Prism::Projection& addProjection(Prism::Workload& w, Prism::ProjectionType type, uint32_t viewport) {
        Prism::Projection& projection = w.framebufferPairs.back().projections.emplace_back();
        projection.type = type;
        projection.projectionIndex = viewport;
        projection.rect = {0, 0, 320 * 4, 240 * 4};
        return projection;
    }

    // A world transform with its own vertices (positions and texture coordinates).
    static uint32_t addWorld(Prism::Workload& w, const Matrix4& m, uint32_t group,
                             const std::vector<std::array<float, 3>>& positions = {},
                             const std::vector<std::array<float, 2>>& texcoords = {}) {
        w.worldMatrices.push_back(m);
        w.worldGroupPositions.push_back(group);
        w.worldFirstVertices.push_back(static_cast<uint32_t>(w.positions.size()));
        for (size_t i = 0; i < positions.size(); i++) {
            w.positions.push_back(positions[i]);
            w.positionDeltas.push_back({});
            w.texcoords.push_back(i < texcoords.size() ? texcoords[i] : std::array<float, 2>{});
            w.texcoordDeltas.push_back({});
        }
        return static_cast<uint32_t>(w.worldMatrices.size() - 1);
    }

    // A draw call over world transforms [first, last] with the workload's tiles [firstTile, +tileCount).
    static Prism::DrawCall drawCall(uint32_t firstWorld, uint32_t lastWorld, uint32_t triangles = 2) {
        Prism::DrawCall d;
        d.minWorldIndex = static_cast<uint16_t>(firstWorld);
        d.maxWorldIndex = static_cast<uint16_t>(lastWorld);
        d.triangleCount = triangles;
        d.combine = 0x00FC1234FFFFF238ull;
        d.otherModeLow = 0x00552078;
        d.otherModeHigh = 0xEF082CF0;
        return d;
    }

    // Sets up both records over the slots and matches the current one with the previous.
    Prism::MatchResult matchFrames(Prism::FrameRecord& previous, const std::vector<uint32_t>& previousSlots,
                                   Prism::FrameRecord& current, const std::vector<uint32_t>& currentSlots) {
        previous.set(slots(), previousSlots);
        current.set(slots(), currentSlots);
        return current.matchWith(slots(), previous);
    }
};

}  // namespace prism_test
