// One world transform continued from the previous frame: how alike two candidates are, and what
// a matched pair carries over (its interpolation state, vertex velocities and texture-coordinate
// deltas).

#include <cfloat>

#include <xxhash.h>

#include "frame_matching_access.h"
#include "prism/render/frame_record.h"

namespace Prism {

using namespace frame_matching;

namespace {

float length3(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

float normalizedDot(const Vector4& a, const Vector4& b) {
    const float la = length3(a[0], a[1], a[2]);
    const float lb = length3(b[0], b[1], b[2]);
    return (a[0] / la) * (b[0] / lb) + (a[1] / la) * (b[1] / lb) + (a[2] / la) * (b[2] / lb);
}

Vector4 projected(const Vector4& row, const Matrix4& viewProj) {
    Vector4 p = transformPoint(row[0], row[1], row[2], viewProj);
    if (std::fabs(p[3]) >= 1e-6f) {
        for (int i = 0; i < 3; i++) {
            p[i] = p[i] / p[3];
        }
    }
    return p;
}

// The vertices of world transform `index`: from its first vertex to the next one's.
struct VertexRange {
    uint32_t first = 0;
    uint32_t count = 0;
};

VertexRange verticesOf(const Workload& workload, uint32_t index) {
    if (index >= workload.worldFirstVertices.size()) {
        return {};
    }
    const uint32_t first = workload.worldFirstVertices[index];
    const uint32_t end = index + 1 < workload.worldFirstVertices.size() ? workload.worldFirstVertices[index + 1]
                                                                        : static_cast<uint32_t>(workload.vertexCount());
    const uint32_t limit = static_cast<uint32_t>(std::min({workload.vertexCount(), workload.positionDeltas.size(),
                                                           workload.texcoords.size(), workload.texcoordDeltas.size()}));
    if (end < first || end > limit) {
        return {};
    }
    return {first, end - first};
}

template <typename Element>
uint64_t hashRange(const std::vector<Element>& values, VertexRange range) {
    return XXH3_64bits(values.data() + range.first, sizeof(Element) * range.count);
}

}  // namespace

TransformPairScore scoreTransformPair(const Matrix4& current, const Matrix4& currentViewProj, const Matrix4& previous,
                                      const Matrix4& previousViewProj, const TransformState* previousState) {
    TransformPairScore result{FLT_MAX, FLT_MAX, FLT_MAX, false};
    if (determinant3(previous) * determinant3(current) < 0.0f) {
        return result;
    }
    const Vector4 step = previousState != nullptr ? previousState->lastTranslationDelta : Vector4{};
    result.positionDistance =
        length3(current[3][0] - (previous[3][0] + step[0]), current[3][1] - (previous[3][1] + step[1]),
                current[3][2] - (previous[3][2] + step[2]));
    result.axisError = 0.0f;
    for (int k = 0; k < 3; k++) {
        result.axisError += 1.0f - normalizedDot(current[k], previous[k]);
    }
    const Vector4 before = projected(previous[3], previousViewProj);
    const Vector4 now = projected(current[3], currentViewProj);
    result.screenDistance = length3(now[0] - before[0], now[1] - before[1], now[2] - before[2]);
    result.valid = true;
    return result;
}

void FrameRecord::matchWorldTransform(std::span<Workload> workloads, uint32_t workloadIndex,
                                      const WorkloadMatch* continued, uint32_t currentIndex, uint32_t previousIndex,
                                      VertexChanges& changes) {
    WorkloadMatch& match = workloadMatches[workloadIndex];
    Workload& workload = workloads[workloadIndex];
    const Workload& previousWorkload = workloads[match.previousWorkload];
    const TransformGroup& group = worldGroupOf(workload, currentIndex);
    const auto& modes = group.settings;

    TransformState& state = match.worldStates[currentIndex];
    if (continued != nullptr && previousIndex < continued->worldStates.size()) {
        state = continued->worldStates[previousIndex];
    }
    const Matrix4& previous = previousWorkload.worldMatrices[previousIndex];
    const Matrix4& current = workload.worldMatrices[currentIndex];
    state.updatePositionMode(previous, current, modes[GroupSetting::Pos]);
    state.updateRotationModes(previous, current, modes[GroupSetting::Rot], modes[GroupSetting::Sca],
                              modes[GroupSetting::Skew]);
    state.updatePerspectiveMode(previous, current, modes[GroupSetting::Persp]);
    state.pushDecomposition(current, modes[GroupSetting::Decompose] != 0);
    state.previousIndex = previousIndex;
    state.matched = 1;
    match.usedPreviousWorld[previousIndex] = true;

    const VertexRange range = verticesOf(workload, currentIndex);
    const VertexRange previousRange = verticesOf(previousWorkload, previousIndex);
    const uint8_t vertMode = modes[GroupSetting::Vert];
    const uint8_t tcMode = modes[GroupSetting::Tc];
    const bool sameCount = range.count == previousRange.count;
    uint64_t positionHash = 0;
    uint64_t previousPositionHash = 0;
    if (sameCount && (vertMode != 0 || tcMode == 2)) {
        positionHash = hashRange(workload.positions, range);
        previousPositionHash = hashRange(previousWorkload.positions, previousRange);
        if (vertMode != 0 && positionHash != previousPositionHash) {
            for (uint32_t k = 0; k < range.count; k++) {
                for (int a = 0; a < 3; a++) {
                    workload.positionDeltas[range.first + k][a] =
                        workload.positions[range.first + k][a] - previousWorkload.positions[previousRange.first + k][a];
                }
            }
            changes.velocitiesChanged = true;
        }
    }
    if (tcMode != 0 && sameCount) {
        const bool positionsMoved = positionHash != previousPositionHash;
        const bool texcoordsChanged =
            hashRange(workload.texcoords, range) != hashRange(previousWorkload.texcoords, previousRange);
        if (!(tcMode == 2 && positionsMoved) && texcoordsChanged) {
            for (uint32_t k = 0; k < range.count; k++) {
                for (int a = 0; a < 2; a++) {
                    float d =
                        workload.texcoords[range.first + k][a] - previousWorkload.texcoords[previousRange.first + k][a];
                    // A coordinate that wrapped around its period moved the short way.
                    const float period = workload.texcoordPeriod[a];
                    if (std::fabs(d) > period / 2.0f) {
                        d -= std::round(d / period) * period;
                    }
                    workload.texcoordDeltas[range.first + k][a] = d;
                }
            }
        }
        changes.texcoordDeltasChanged = true;
    }
}

}  // namespace Prism
