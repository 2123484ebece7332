#pragma once
// What one game frame contains for frame interpolation, and its matching with the previous game
// frame: cameras are grouped and paired first, then the view transforms, world transforms, tiles
// and lookAt vectors inside each pair of groups, so that frames between the two can be drawn.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "prism/render/transform_state.h"
#include "prism/workload.h"

namespace Prism {

struct ProjectionRef {
    uint32_t workloadIndex = 0;    // slot of the workload among the frame's workloads
    uint32_t pairIndex = 0;        // within the workload's framebuffer pairs
    uint32_t projectionIndex = 0;  // within the pair's projections
};

// Projections that share one camera; the first reference represents the group.
using ProjectionGroup = std::vector<ProjectionRef>;

struct TileState {
    Vector4 delta{};     // uls, ult, lrs, lrt
    Vector4 previous{};  // the coordinates the interpolation starts from
    uint8_t matched = 0;
};

struct LookAtState {
    Vector4 deltaX{};
    Vector4 deltaY{};
    uint8_t matched = 0;
};

struct WorkloadMatch {
    std::vector<TransformState> viewProjStates;  // by viewport index
    std::vector<TransformState> worldStates;
    std::vector<TileState> tileStates;
    std::vector<LookAtState> lookAtStates;
    // Elements of the previous workload already paired.
    std::vector<bool> usedPreviousWorld;
    std::vector<bool> usedPreviousTiles;
    std::vector<bool> usedPreviousLookAts;
    uint32_t previousWorkload = 0;
    bool hasPrevious = false;
};

// Per-vertex arrays that matching rewrote and that must be uploaded again.
struct VertexChanges {
    bool velocitiesChanged = false;
    bool texcoordDeltasChanged = false;
};

struct MatchResult {
    std::map<uint32_t, VertexChanges> vertexChanges;  // by workload index, only those with changes
    bool tilesChanged = false;
    bool lookAtsChanged = false;

    void addVertexChanges(uint32_t workload, const VertexChanges& changes) {
        if (changes.velocitiesChanged || changes.texcoordDeltasChanged) {
            VertexChanges& recorded = vertexChanges[workload];
            recorded.velocitiesChanged = recorded.velocitiesChanged || changes.velocitiesChanged;
            recorded.texcoordDeltasChanged = recorded.texcoordDeltasChanged || changes.texcoordDeltasChanged;
        }
    }
};

struct DrawCallKey {
    uint64_t key = 0;
    // Bits 0-9 the position of the projection in its group, 10-29 the draw call within the
    // projection, 30 ordered, 31 tiled.
    uint32_t packed = 0;
    bool automaticTiles = false;

    uint32_t groupPosition() const { return packed & 0x3FF; }
    uint32_t drawCallIndex() const { return (packed >> 10) & 0xFFFFF; }
    bool ordered() const { return ((packed >> 30) & 1) != 0; }
    bool tiled() const { return ((packed >> 31) & 1) != 0; }
};
// Keyed by the draw call's key; equal keys keep their insertion order.
using DrawCallKeyMap = std::multimap<uint64_t, DrawCallKey>;

struct TransformPairScore {
    float positionDistance;
    float axisError;
    float screenDistance;
    bool valid;
};

// A pair is invalid when the two upper 3x3 parts are mirrored differently. The previous state's
// last step predicts where the previous transform went.
TransformPairScore scoreTransformPair(const Matrix4& current, const Matrix4& currentViewProj, const Matrix4& previous,
                                      const Matrix4& previousViewProj, const TransformState* previousState);

// Ascending by score, equal scores keeping their order; a NaN score (a degenerate matrix) sorts
// after every number, so the order stays strict.
template <typename Scored>
void sortByScore(std::vector<Scored>& pairs) {
    std::stable_sort(pairs.begin(), pairs.end(), [](const Scored& a, const Scored& b) {
        return !std::isnan(a.score) && (std::isnan(b.score) || a.score < b.score);
    });
}

class FrameRecord {
public:
    std::vector<WorkloadMatch> workloadMatches;  // by workload index, one per workload slot
    std::vector<ProjectionGroup> perspectiveGroups;
    std::vector<ProjectionGroup> orthographicGroups;
    std::vector<uint32_t> workloadIndices;  // the workloads of this frame, in order
    bool matched = false;

    // `workloads` are the queue's workload slots; a record always refers to the same slots.
    void set(std::span<Workload> workloads, std::span<const uint32_t> indices);
    // Pairs this record's contents with `previous`, writing the current workloads' velocities
    // and texture-coordinate deltas of matched world transforms.
    MatchResult matchWith(std::span<Workload> workloads, const FrameRecord& previous);
    bool anyFreeCamera(std::span<const Workload> workloads) const;

    static bool belongsToGroup(std::span<const Workload> workloads, const ProjectionGroup& group,
                               const ProjectionRef& candidate);
    static void addDrawCallKeys(std::span<const Workload> workloads, uint32_t groupPosition,
                                const ProjectionRef& projection, DrawCallKeyMap& keys);
    static void mapGroupIds(Workload& workload);

private:
    void matchProjectionGroups(std::span<Workload> workloads, const FrameRecord& previous,
                               const std::vector<ProjectionGroup>& current,
                               const std::vector<ProjectionGroup>& previousGroups, MatchResult& result);
    void matchGroupContents(std::span<Workload> workloads, const FrameRecord& previous, const ProjectionGroup& current,
                            const ProjectionGroup& previousGroup, MatchResult& result);
    void matchViewTransforms(std::span<const Workload> workloads, const FrameRecord& previous,
                             const ProjectionGroup& current, const ProjectionGroup& previousGroup);
    void matchWorldPairs(std::span<Workload> workloads, const FrameRecord& previous, const ProjectionGroup& current,
                         const ProjectionGroup& previousGroup, MatchResult& result);
    void matchTilePairs(std::span<const Workload> workloads, const FrameRecord& previous, MatchResult& result);
    void matchLookAtPairs(std::span<const Workload> workloads, MatchResult& result);
    // The previous record's states of `previousWorkload` when they continue across frames.
    const WorkloadMatch* continuedMatch(const FrameRecord& previous, uint32_t previousWorkload) const;
    // Elements of two workloads continue each other only when this frame's matching paired the
    // workloads: the states and used bits of a workload index the arrays of its own previous one.
    bool corresponds(uint32_t currentWorkload, uint32_t previousWorkload) const;
    void matchWorldTransform(std::span<Workload> workloads, uint32_t workloadIndex, const WorkloadMatch* continued,
                             uint32_t currentIndex, uint32_t previousIndex, VertexChanges& changes);
};

}  // namespace Prism
