// A frame's projections grouped into cameras, and the pairing of one frame's cameras and
// id-grouped world transforms with the previous frame's.

#include "prism/render/frame_record.h"

#include "frame_matching_access.h"
#include "platform/thread_scratch.h"

namespace Prism {

using namespace frame_matching;

namespace {

struct ScoredGroupPair {
    uint32_t current;
    uint32_t previous;
    float score;
};

// Kept per thread and reused, so that matching allocates only when a frame outgrows them.
struct GroupMatchingScratch {
    std::vector<ScoredGroupPair> groupCandidates;
    std::vector<bool> pairedCurrent;
    std::vector<bool> pairedPrevious;
};
thread_local platform::ThreadScratch<GroupMatchingScratch> tGroupMatching;

void resetMatch(WorkloadMatch& match) {
    match.viewProjStates.clear();
    match.worldStates.clear();
    match.tileStates.clear();
    match.lookAtStates.clear();
    match.usedPreviousWorld.clear();
    match.usedPreviousTiles.clear();
    match.usedPreviousLookAts.clear();
    match.previousWorkload = 0;
    match.hasPrevious = false;
}

}  // namespace

void FrameRecord::set(std::span<Workload> workloads, std::span<const uint32_t> indices) {
    matched = false;
    perspectiveGroups.clear();
    orthographicGroups.clear();
    workloadIndices.assign(indices.begin(), indices.end());
    for (uint32_t w : workloadIndices) {
        // At set-up rather than at matching, so that a previous frame that was never matched
        // itself still has its ids mapped.
        mapGroupIds(workloads[w]);
        const std::vector<FramebufferPair>& pairs = workloads[w].framebufferPairs;
        for (uint32_t p = 0; p < pairs.size(); p++) {
            for (uint32_t j = 0; j < pairs[p].projections.size(); j++) {
                const ProjectionType type = pairs[p].projections[j].type;
                if (type != ProjectionType::Perspective && type != ProjectionType::Orthographic) {
                    continue;
                }
                std::vector<ProjectionGroup>& groups =
                    type == ProjectionType::Perspective ? perspectiveGroups : orthographicGroups;
                const ProjectionRef ref{w, p, j};
                auto group = std::find_if(groups.begin(), groups.end(), [&](const ProjectionGroup& candidate) {
                    return belongsToGroup(workloads, candidate, ref);
                });
                if (group == groups.end()) {
                    group = groups.emplace(groups.end());
                }
                group->push_back(ref);
            }
        }
    }
    // A paused screen sets the same workload again: the projection receives the workload's lights
    // afresh rather than once more on top of the last set-up's.
    for (const ProjectionGroup& group : perspectiveGroups) {
        for (const ProjectionRef& ref : group) {
            Workload& workload = workloads[ref.workloadIndex];
            Projection& projection = workload.framebufferPairs[ref.pairIndex].projections[ref.projectionIndex];
            projection.pointLights.assign(workload.pointLights.begin(), workload.pointLights.end());
        }
    }
    workloadMatches.resize(workloads.size());
    for (WorkloadMatch& match : workloadMatches) {
        resetMatch(match);
    }
}

bool FrameRecord::belongsToGroup(std::span<const Workload> workloads, const ProjectionGroup& group,
                                 const ProjectionRef& candidate) {
    const ProjectionRef& first = group.front();
    if (first.workloadIndex != candidate.workloadIndex || first.pairIndex != candidate.pairIndex) {
        const FramebufferPair& a = pairOf(workloads, first);
        const FramebufferPair& b = pairOf(workloads, candidate);
        if (a.usesDepth() && b.usesDepth() && a.depthAddress != b.depthAddress) {
            return false;
        }
        if (a.colorAddress != b.colorAddress || a.colorFmt != b.colorFmt || a.colorSiz != b.colorSiz ||
            a.colorWidth != b.colorWidth) {
            return false;
        }
    }
    return matrixDistance(transformOf(workloads, first, View), transformOf(workloads, candidate, View)) <= 1e-6f &&
           matrixDistance(transformOf(workloads, first, Proj), transformOf(workloads, candidate, Proj)) <= 1e-6f;
}

bool FrameRecord::anyFreeCamera(std::span<const Workload> workloads) const {
    return std::any_of(workloadIndices.begin(), workloadIndices.end(),
                       [&](uint32_t w) { return workloads[w].freeCamera.enabled; });
}

const WorkloadMatch* FrameRecord::continuedMatch(const FrameRecord& previous, uint32_t previousWorkload) const {
    if (!previous.matched || previousWorkload >= previous.workloadMatches.size() ||
        !previous.workloadMatches[previousWorkload].hasPrevious) {
        return nullptr;
    }
    return &previous.workloadMatches[previousWorkload];
}

bool FrameRecord::corresponds(uint32_t currentWorkload, uint32_t previousWorkload) const {
    const WorkloadMatch& match = workloadMatches[currentWorkload];
    return match.hasPrevious && match.previousWorkload == previousWorkload;
}

void FrameRecord::matchProjectionGroups(std::span<Workload> workloads, const FrameRecord& previous,
                                        const std::vector<ProjectionGroup>& current,
                                        const std::vector<ProjectionGroup>& previousGroups, MatchResult& result) {
    GroupMatchingScratch& scratch = *tGroupMatching;
    scratch.groupCandidates.clear();
    for (uint32_t i = 0; i < current.size(); i++) {
        for (uint32_t j = 0; j < previousGroups.size(); j++) {
            const ProjectionRef& c = current[i].front();
            const ProjectionRef& p = previousGroups[j].front();
            const float score = matrixDistance(transformOf(workloads, c, Proj), transformOf(workloads, p, Proj)) +
                                matrixDistance(transformOf(workloads, c, View), transformOf(workloads, p, View));
            scratch.groupCandidates.push_back({i, j, score});
        }
    }
    sortByScore(scratch.groupCandidates);
    scratch.pairedCurrent.assign(current.size(), false);
    scratch.pairedPrevious.assign(previousGroups.size(), false);
    for (const ScoredGroupPair& candidate : scratch.groupCandidates) {
        if (scratch.pairedCurrent[candidate.current] || scratch.pairedPrevious[candidate.previous]) {
            continue;
        }
        scratch.pairedCurrent[candidate.current] = true;
        scratch.pairedPrevious[candidate.previous] = true;
        matchGroupContents(workloads, previous, current[candidate.current], previousGroups[candidate.previous], result);
    }
}

MatchResult FrameRecord::matchWith(std::span<Workload> workloads, const FrameRecord& previous) {
    MatchResult result;
    matched = true;
    const size_t positions = std::min(workloadIndices.size(), previous.workloadIndices.size());
    for (size_t k = 0; k < positions; k++) {
        const uint32_t w = workloadIndices[k];
        const uint32_t pw = previous.workloadIndices[k];
        Workload& workload = workloads[w];
        const Workload& previousWorkload = workloads[pw];
        WorkloadMatch& match = workloadMatches[w];
        match.previousWorkload = pw;
        match.hasPrevious = true;
        match.viewProjStates.assign(workload.projectionTransforms[ViewProj].size(), TransformState{});
        match.worldStates.assign(workload.worldMatrices.size(), TransformState{});
        match.tileStates.assign(workload.tileParams.size(), TileState{});
        match.lookAtStates.assign(workload.lookAts.size(), LookAtState{});
        match.usedPreviousWorld.assign(previousWorkload.worldMatrices.size(), false);
        match.usedPreviousTiles.assign(previousWorkload.tileParams.size(), false);
        match.usedPreviousLookAts.assign(previousWorkload.lookAts.size(), false);

        const WorkloadMatch* continued = continuedMatch(previous, pw);
        VertexChanges changes;
        auto currentId = workload.worldGroupIdMap.begin();
        auto previousId = previousWorkload.worldGroupIdMap.begin();
        while (currentId != workload.worldGroupIdMap.end() && previousId != previousWorkload.worldGroupIdMap.end()) {
            if (currentId->first < previousId->first) {
                ++currentId;
            } else if (previousId->first < currentId->first) {
                ++previousId;
            } else {
                matchWorldTransform(workloads, w, continued, currentId->second, previousId->second, changes);
                ++currentId;
                ++previousId;
            }
        }
        result.addVertexChanges(w, changes);
        for (uint32_t i : workload.ungroupedWorldTransforms) {
            match.worldStates[i] = TransformState{};
        }
    }
    matchProjectionGroups(workloads, previous, perspectiveGroups, previous.perspectiveGroups, result);
    matchProjectionGroups(workloads, previous, orthographicGroups, previous.orthographicGroups, result);
    return result;
}

}  // namespace Prism
