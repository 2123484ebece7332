// The debugger's logic apart from its drawing: picking, colouring, focus and the view settings
// handed to every workload.

#include "prism/inspector/debugger_state.h"

#include <algorithm>
#include <cmath>

#include "prism/render/projection_estimates.h"
#include "prism/render/screen_mapping.h"

namespace Prism {

namespace debugger_state {

struct Candidate {
    DrawCallRef ref;
    float depth = 0;
};

bool isGeometry(ProjectionType type) {
    return type == ProjectionType::Perspective || type == ProjectionType::Orthographic;
}

bool rectangleContains(const SubpixelRect& rect, int64_t x, int64_t y) {
    return !rect.isNull() && x >= rect.ulx && x <= rect.lrx && y >= rect.uly && y <= rect.lry;
}

// The screen position of a triangle's corner, or false when the workload does not hold it.
bool cornerOf(const Workload& workload, ProjectionType type, const DrawCall& call, uint32_t triangle, uint32_t corner,
              Vector4& position) {
    if (isGeometry(type)) {
        const size_t face = size_t(call.triangleIndexStart) + 3 * size_t(triangle) + corner;
        if (face >= workload.faceIndices.size() || workload.faceIndices[face] >= workload.screenPositions.size()) {
            return false;
        }
        position = workload.screenPositions[workload.faceIndices[face]];
        return true;
    }
    const size_t vertex = size_t(call.rectIndexStart) + 3 * size_t(triangle) + corner;
    if (vertex >= workload.rectPositions.size()) {
        return false;
    }
    position = workload.rectPositions[vertex];
    return true;
}

// The depth of the first of the call's triangles under the cursor, or a negative value.
float triangleHitDepth(const Workload& workload, ProjectionType type, const DrawCall& call,
                       const std::array<float, 2>& cursor) {
    for (uint32_t t = 0; t < call.triangleCount; ++t) {
        std::array<Vector4, 3> p;
        if (!cornerOf(workload, type, call, t, 0, p[0]) || !cornerOf(workload, type, call, t, 1, p[1]) ||
            !cornerOf(workload, type, call, t, 2, p[2])) {
            return -1.0f;
        }
        const auto [u, v] = barycentricCoordinates(cursor, {p[0][0], p[0][1]}, {p[1][0], p[1][1]}, {p[2][0], p[2][1]});
        // A zero-area triangle gives weights that are not finite, which fail these tests.
        if (!(u >= 0.0f && v >= 0.0f && u + v <= 1.0f)) {
            continue;
        }
        const float depth = p[0][2] + u * (p[1][2] - p[0][2]) + v * (p[2][2] - p[0][2]);
        if (depth >= 0.0f && depth <= 1.0f) {
            return depth;
        }
    }
    return -1.0f;
}

uint32_t nativeSamplerColor(const Workload& workload, const DrawCall& call) {
    if (call.tileCount == 0) {
        return DebuggerColor::kNeutral;
    }
    uint32_t native = 0;
    for (uint32_t t = 0; t < call.tileCount; ++t) {
        const size_t index = size_t(call.firstTile) + t;
        native += index < workload.tileParams.size() && workload.tileParams[index].nativeSampler != 0 ? 1 : 0;
    }
    return native == call.tileCount ? DebuggerColor::kAllTilesNative
           : native == 0            ? DebuggerColor::kNoTileNative
                                    : DebuggerColor::kSomeTilesNative;
}

const TransformGroup* worldGroup(const Workload& workload, uint16_t worldIndex) {
    if (worldIndex >= workload.worldGroupPositions.size()) {
        return nullptr;
    }
    const uint32_t group = workload.worldGroupPositions[worldIndex];
    return group < workload.transformGroups.size() ? &workload.transformGroups[group] : nullptr;
}

}  // namespace debugger_state

uint32_t DebuggerState::drawCallCount(const Workload& workload) {
    uint32_t total = 0;
    for (const FramebufferPair& pair : workload.framebufferPairs) {
        for (const Projection& projection : pair.projections) {
            total += uint32_t(projection.drawCalls.size());
        }
    }
    return total;
}

std::string DebuggerState::framebufferPairLabel(uint32_t pair) { return "Framebuffers #" + std::to_string(pair); }

std::string DebuggerState::projectionLabel(const Workload& workload, uint32_t pair, uint32_t projection) {
    const ProjectionType type = workload.framebufferPairs[pair].projections[projection].type;
    const char* name = type == ProjectionType::Perspective    ? "Perspective"
                       : type == ProjectionType::Orthographic ? "Orthographic"
                       : type == ProjectionType::Rectangle    ? "Rectangle"
                       : type == ProjectionType::RawTriangles ? "Triangle"
                                                              : "Unknown";
    return std::string(name) + " #" + std::to_string(projection);
}

std::vector<DrawCallRef> DebuggerState::findDrawCalls(const Workload& workload, const std::array<float, 2>& cursor) {
    using namespace debugger_state;
    // A picture of no area (a minimised window) maps the mouse to no pixel.
    constexpr float kLargest = 1.0e9f;
    if (!(std::fabs(cursor[0]) < kLargest && std::fabs(cursor[1]) < kLargest)) {
        return {};
    }
    const int64_t quarterX = std::llround(double(cursor[0]) * 4.0);
    const int64_t quarterY = std::llround(double(cursor[1]) * 4.0);
    const float total = float(drawCallCount(workload));
    std::vector<Candidate> found;
    uint32_t number = 0;
    for (uint32_t f = 0; f < workload.framebufferPairs.size(); ++f) {
        const FramebufferPair& pair = workload.framebufferPairs[f];
        for (uint32_t p = 0; p < pair.projections.size(); ++p) {
            const Projection& projection = pair.projections[p];
            for (uint32_t d = 0; d < projection.drawCalls.size(); ++d, ++number) {
                const DrawCall& call = projection.drawCalls[d];
                if (projection.type == ProjectionType::Rectangle) {
                    if (rectangleContains(call.rect, quarterX, quarterY)) {
                        found.push_back({{f, p, d}, 1.0f - float(number) / total});
                    }
                    continue;
                }
                const float depth = triangleHitDepth(workload, projection.type, call, cursor);
                if (depth >= 0.0f) {
                    found.push_back({{f, p, d}, depth});
                }
            }
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.depth < b.depth; });
    std::vector<DrawCallRef> refs;
    for (const Candidate& candidate : found) {
        if (std::find(refs.begin(), refs.end(), candidate.ref) == refs.end()) {
            refs.push_back(candidate.ref);
        }
    }
    return refs;
}

uint32_t DebuggerState::transformGroupColor(uint32_t groupId, uint16_t minWorldIndex) {
    if (groupId == kNoTransformGroup) {
        return DebuggerColor::kNeutral;
    }
    const bool defaultGroup = groupId == kDefaultTransformGroup;
    uint32_t seed = defaultGroup ? minWorldIndex : groupId;
    const float r1 = nextRandomFloat(seed);
    const float r2 = nextRandomFloat(seed);
    const std::array<float, 4> color = defaultGroup ? std::array{0.0f, 0.25f * r2, 0.25f + 0.75f * r1, 0.5f}
                                                    : std::array{0.25f + 0.75f * r2, 0.25f * r1, 0.0f, 0.5f};
    return packColorRGBA8(color);
}

DebuggerFrameStats DebuggerState::colorDrawCalls(Workload& workload) {
    using namespace debugger_state;
    DebuggerFrameStats stats;
    stats.framebufferPairs = uint32_t(workload.framebufferPairs.size());
    for (uint32_t f = 0; f < workload.framebufferPairs.size(); ++f) {
        FramebufferPair& pair = workload.framebufferPairs[f];
        if (int64_t(f) == viewFramebuffer) {
            viewFramebufferAddress = viewDepthBuffer ? pair.depthAddress : pair.colorAddress;
        }
        stats.ramSynchronizations += pair.needsSync || f + 1 == workload.framebufferPairs.size() ? 1 : 0;
        for (uint32_t p = 0; p < pair.projections.size(); ++p) {
            Projection& projection = pair.projections[p];
            stats.drawCalls += uint32_t(projection.drawCalls.size());
            for (uint32_t d = 0; d < projection.drawCalls.size(); ++d) {
                DrawCall& call = projection.drawCalls[d];
                stats.triangles += call.triangleCount;
                if (isHovered(f, p, d)) {
                    continue;
                }
                if (viewNativeSamplers) {
                    call.highlightColor = nativeSamplerColor(workload, call);
                } else if (viewTransformGroups && isGeometry(projection.type)) {
                    const TransformGroup* group = worldGroup(workload, call.minWorldIndex);
                    call.highlightColor =
                        transformGroupColor(group != nullptr ? group->id : kNoTransformGroup, call.minWorldIndex);
                } else {
                    call.highlightColor = 0;
                }
            }
        }
    }
    return stats;
}

void DebuggerState::startFreeCamera(const Workload& workload, uint32_t pair, uint32_t projection) {
    const uint32_t t = workload.framebufferPairs[pair].projections[projection].projectionIndex;
    if (t >= workload.projectionTransforms[0].size() || t >= workload.projectionTransforms[1].size()) {
        return;
    }
    freeCamera.enabled = true;
    freeCamera.groupIndex = 0;
    freeCamera.view = workload.projectionTransforms[0][t];
    freeCamera.inverseView = inverse(freeCamera.view);
    freeCamera.projection = workload.projectionTransforms[1][t];
    freeCamera.nearPlane = projectionNearPlane(freeCamera.projection);
    freeCamera.farPlane = projectionFarPlane(freeCamera.projection);
    freeCamera.fieldOfView = projectionFovY(freeCamera.projection);
}

void DebuggerState::highlightS2DCommand(Workload& workload, const S2DCommandInfo& command) {
    if (command.firstPair >= workload.framebufferPairs.size()) {
        return;
    }
    auto& projections = workload.framebufferPairs[command.firstPair].projections;
    if (command.firstProjection >= projections.size()) {
        return;
    }
    auto& calls = projections[command.firstProjection].drawCalls;
    const size_t first = std::min<size_t>(command.firstDrawCall, calls.size());
    const size_t end = std::min<size_t>(size_t(command.firstDrawCall) + command.drawCallCount, calls.size());
    for (size_t l = first; l < end; ++l) {
        calls[l].highlightColor = DebuggerColor::kHighlight;
    }
}

void DebuggerState::focusWarning(const Workload& workload, const WorkloadMessage& message) {
    if (message.kind == MessageKind::Blender) {
        focusPair = message.index;
        focusProjection = message.projectionIndex;
        focusCall = message.drawCallIndex;
        focusLoadOperation = kNone;
        focusTile = kNone;
        focusRequested = true;
        return;
    }
    const bool load = message.kind == MessageKind::LoadOperation;
    for (uint32_t f = 0; f < workload.framebufferPairs.size(); ++f) {
        const FramebufferPair& pair = workload.framebufferPairs[f];
        for (uint32_t p = 0; p < pair.projections.size(); ++p) {
            const Projection& projection = pair.projections[p];
            for (uint32_t d = 0; d < projection.drawCalls.size(); ++d) {
                const DrawCall& call = projection.drawCalls[d];
                const uint32_t first = load ? call.firstLoad : call.firstTile;
                const uint32_t count = load ? call.loadCount : call.tileCount;
                if (message.index < first || message.index - first >= count) {
                    continue;
                }
                (load ? focusLoadOperation : focusTile) = message.index;
                focusPair = f;
                focusProjection = p;
                focusCall = d;
                focusRequested = true;
            }
        }
    }
}

void DebuggerState::stampWorkload(Workload& workload) const {
    workload.breakPairLimit = viewFramebuffer;
    workload.breakDrawCallLimit = viewDrawCall;
    workload.freeCamera = freeCamera.header();
}

void copyHighlightColors(const Workload& from, Workload& to) {
    const auto sameShape = [&] {
        if (from.framebufferPairs.size() != to.framebufferPairs.size()) {
            return false;
        }
        for (size_t f = 0; f < from.framebufferPairs.size(); ++f) {
            const auto& a = from.framebufferPairs[f].projections;
            const auto& b = to.framebufferPairs[f].projections;
            if (a.size() != b.size()) {
                return false;
            }
            for (size_t p = 0; p < a.size(); ++p) {
                if (a[p].drawCalls.size() != b[p].drawCalls.size()) {
                    return false;
                }
            }
        }
        return true;
    };
    if (!sameShape()) {
        return;
    }
    for (size_t f = 0; f < from.framebufferPairs.size(); ++f) {
        for (size_t p = 0; p < from.framebufferPairs[f].projections.size(); ++p) {
            const auto& source = from.framebufferPairs[f].projections[p].drawCalls;
            auto& target = to.framebufferPairs[f].projections[p].drawCalls;
            for (size_t d = 0; d < source.size(); ++d) {
                target[d].highlightColor = source[d].highlightColor;
            }
        }
    }
}

}  // namespace Prism
