// The contents of two paired projection groups: the group's view transform, and the world
// transforms, tiles and lookAt vectors of draw calls that continue each other. Draw calls are
// compared by a key of their combiner, modes, triangle count and group ids.

#include <algorithm>
#include <cfloat>
#include <compare>
#include <cstring>
#include <optional>

#include <xxhash.h>

#include "frame_matching_access.h"
#include "platform/thread_scratch.h"
#include "prism/render/frame_record.h"

namespace Prism {

using namespace frame_matching;

namespace {

constexpr uint32_t kLightingWithTextureGen = 0x20000 | 0x40000;

// A current element and the previous one it may continue; the previous workload is the one the
// current workload was paired with.
struct ElementPair {
    uint32_t workload;
    uint32_t current;
    uint32_t previous;
    auto operator<=>(const ElementPair&) const = default;
};
// Collected in any order, then sorted ascending without repeats (a set, kept in a vector for speed).
using ElementPairs = std::vector<ElementPair>;

void sortUnique(ElementPairs& pairs) {
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

struct ScoredWorldPair {
    uint32_t workload;
    uint32_t current;
    uint32_t previous;
    float score;
};

// Kept per thread and reused.
struct MatchingScratch {
    DrawCallKeyMap currentKeys;
    DrawCallKeyMap previousKeys;
    ElementPairs worldPairs;
    ElementPairs tilePairs;
    ElementPairs lookAtPairs;
    std::vector<ScoredWorldPair> scoredWorldPairs;
};
thread_local platform::ThreadScratch<MatchingScratch> tMatching;

bool orderedGroup(const TransformGroup& group) {
    return group.id == kDefaultTransformGroup ||
           (group.id != kNoTransformGroup && group.settings[GroupSetting::Order] == 1);
}

uint32_t worldRangeLength(const DrawCall& drawCall) {
    return drawCall.maxWorldIndex < drawCall.minWorldIndex ? 0 : drawCall.maxWorldIndex - drawCall.minWorldIndex + 1;
}

// The draw call a key names, or none when the key does not lie in the group.
const DrawCall* drawCallOf(std::span<const Workload> workloads, const ProjectionGroup& group, const DrawCallKey& key) {
    if (key.groupPosition() >= group.size()) {
        return nullptr;
    }
    const Projection& projection = projectionOf(workloads, group[key.groupPosition()]);
    return key.drawCallIndex() < projection.drawCalls.size() ? &projection.drawCalls[key.drawCallIndex()] : nullptr;
}

// The lookAt record of a lit, texture-generating draw call: that of its first vertex.
std::optional<uint32_t> lookAtOf(const Workload& workload, const DrawCall& drawCall) {
    if (drawCall.triangleIndexStart >= workload.faceIndices.size()) {
        return std::nullopt;
    }
    const uint32_t vertex = workload.faceIndices[drawCall.triangleIndexStart];
    if (vertex >= workload.lookAtWords.size()) {
        return std::nullopt;
    }
    return workload.lookAtWords[vertex] >> 2;
}

Vector4 tileCoordinates(const RDPTile& tile) { return {tile.uls, tile.ult, tile.lrs, tile.lrt}; }

bool sameTileLayout(const RDPTile& a, const RDPTile& b) {
    return a.fmt == b.fmt && a.siz == b.siz && a.stride == b.stride && a.masks == b.masks && a.maskt == b.maskt &&
           a.cms == b.cms && a.cmt == b.cmt && a.shifts == b.shifts && a.shiftt == b.shiftt;
}

// Whether a coordinate that moved from `previous` by the last delta lands where it is now, within
// the tile's wrap period (mask texels, four steps a texel); clamped coordinates never wrap.
bool wrappedAsPredicted(float current, float previous, float lastDelta, uint32_t mask, uint32_t clampMirror) {
    if (clampMirror != 0) {
        return false;
    }
    int64_t now = static_cast<int64_t>(std::round(current));
    int64_t predicted = static_cast<int64_t>(std::round(previous + lastDelta));
    const int64_t period = static_cast<int64_t>(mask) * 4;
    if (period != 0) {
        now = ((now % period) + period) % period;
        predicted = ((predicted % period) + period) % period;
    }
    return now == predicted;
}

Vector4 difference(const Vector4& a, const Vector4& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]}; }

}  // namespace

void FrameRecord::mapGroupIds(Workload& workload) {
    workload.worldGroupIdMap.clear();
    workload.ungroupedWorldTransforms.clear();
    for (uint32_t i = 0; i < workload.worldMatrices.size(); i++) {
        const TransformGroup& group = worldGroupOf(workload, i);
        if (group.id == kDefaultTransformGroup) {
            continue;
        }
        if (group.id == kNoTransformGroup) {
            workload.ungroupedWorldTransforms.push_back(i);
        } else if (group.settings[GroupSetting::Order] == 0) {
            workload.worldGroupIdMap.emplace(group.id, i);
        }
    }
}

void FrameRecord::addDrawCallKeys(std::span<const Workload> workloads, uint32_t groupPosition, const ProjectionRef& ref,
                                  DrawCallKeyMap& keys) {
    const Workload& workload = workloads[ref.workloadIndex];
    const Projection& projection = projectionOf(workloads, ref);
    for (uint32_t d = 0; d < projection.drawCalls.size(); d++) {
        const DrawCall& drawCall = projection.drawCalls[d];
        bool ordered = false;
        bool tiled = false;
        bool automaticTiles = false;
        uint32_t idHash = 0;
        for (uint32_t t = drawCall.minWorldIndex; t <= drawCall.maxWorldIndex; t++) {
            const TransformGroup& group = worldGroupOf(workload, t);
            ordered = ordered || orderedGroup(group);
            tiled = tiled || group.settings[GroupSetting::Tile] != 0;
            automaticTiles = automaticTiles || group.settings[GroupSetting::Tile] == 2;
            idHash = group.id ^ (idHash * 33u);
        }
        const uint32_t flags = (tiled ? 2u : 0u) | (ordered ? 1u : 0u);
        const uint32_t packed = (((flags << 20) | (d & 0xFFFFFu)) << 10) | (groupPosition & 0x3FFu);
        const uint64_t otherMode = (static_cast<uint64_t>(drawCall.otherModeHigh) << 32) | drawCall.otherModeLow;
        std::array<uint8_t, 28> block;
        std::memcpy(block.data(), &drawCall.combine, 8);
        std::memcpy(block.data() + 8, &otherMode, 8);
        std::memcpy(block.data() + 16, &drawCall.geometryMode, 4);
        std::memcpy(block.data() + 20, &drawCall.triangleCount, 4);
        std::memcpy(block.data() + 24, &idHash, 4);
        const uint64_t key = XXH3_64bits(block.data(), block.size());
        keys.emplace(key, DrawCallKey{key, packed, automaticTiles});
    }
}

void FrameRecord::matchViewTransforms(std::span<const Workload> workloads, const FrameRecord& previous,
                                      const ProjectionGroup& current, const ProjectionGroup& previousGroup) {
    // Every projection of a group shares the first matched state.
    std::optional<TransformState> first;
    for (uint32_t i = 0; i < current.size(); i++) {
        const uint32_t w = current[i].workloadIndex;
        const uint32_t h = projectionOf(workloads, current[i]).projectionIndex;
        WorkloadMatch& match = workloadMatches[w];
        if (h >= match.viewProjStates.size()) {
            continue;
        }
        TransformState& state = match.viewProjStates[h];
        if (first) {
            state = *first;
            continue;
        }
        if (i >= previousGroup.size() || !corresponds(w, previousGroup[i].workloadIndex)) {
            continue;
        }
        if (state.matched) {
            first = state;
            continue;
        }
        const uint32_t pw = previousGroup[i].workloadIndex;
        const uint32_t previousH = projectionOf(workloads, previousGroup[i]).projectionIndex;
        const Matrix4& currentView = transformOf(workloads, current[i], View);
        const Matrix4& previousView = transformOf(workloads, previousGroup[i], View);
        const TransformGroup& group = viewProjGroupOf(workloads[w], h);
        const TransformGroup& previousGroupRecord = viewProjGroupOf(workloads[pw], previousH);
        std::array<uint8_t, 13> modes = group.settings;
        bool isMatched = group.id == previousGroupRecord.id;
        if (group.id == kNoTransformGroup || group.id == kDefaultTransformGroup) {
            modes[GroupSetting::Decompose] = 0;
            modes[GroupSetting::Pos] = modes[GroupSetting::Rot] = modes[GroupSetting::Sca] = modes[GroupSetting::Skew] =
                TransformModeOn;
            isMatched = group.id == kDefaultTransformGroup;
        }
        if (!isMatched) {
            state = TransformState{};
            continue;
        }
        const WorkloadMatch* continued = continuedMatch(previous, pw);
        if (continued != nullptr && previousH < continued->viewProjStates.size()) {
            state = continued->viewProjStates[previousH];
        }
        state.updatePositionMode(previousView, currentView, modes[GroupSetting::Pos]);
        state.updateRotationModes(previousView, currentView, modes[GroupSetting::Rot], modes[GroupSetting::Sca],
                                  modes[GroupSetting::Skew]);
        state.pushDecomposition(currentView, modes[GroupSetting::Decompose] != 0);
        state.previousIndex = previousH;
        state.matched = 1;
        first = state;
    }
}

void FrameRecord::matchGroupContents(std::span<Workload> workloads, const FrameRecord& previous,
                                     const ProjectionGroup& current, const ProjectionGroup& previousGroup,
                                     MatchResult& result) {
    if (current.empty() || previousGroup.empty()) {
        return;
    }
    MatchingScratch& scratch = *tMatching;
    scratch.currentKeys.clear();
    scratch.previousKeys.clear();
    for (uint32_t i = 0; i < current.size(); i++) {
        addDrawCallKeys(workloads, i, current[i], scratch.currentKeys);
    }
    matchViewTransforms(workloads, previous, current, previousGroup);
    for (uint32_t i = 0; i < previousGroup.size(); i++) {
        addDrawCallKeys(workloads, i, previousGroup[i], scratch.previousKeys);
    }

    scratch.worldPairs.clear();
    scratch.tilePairs.clear();
    scratch.lookAtPairs.clear();
    for (const auto& [key, a] : scratch.currentKeys) {
        const auto [begin, end] = scratch.previousKeys.equal_range(key);
        for (auto entry = begin; entry != end; ++entry) {
            const DrawCallKey& b = entry->second;
            const DrawCall* d = drawCallOf(workloads, current, a);
            const DrawCall* e = drawCallOf(workloads, previousGroup, b);
            if (d == nullptr || e == nullptr) {
                continue;
            }
            const uint32_t w = current[a.groupPosition()].workloadIndex;
            const uint32_t pw = previousGroup[b.groupPosition()].workloadIndex;
            if (!corresponds(w, pw)) {
                continue;
            }
            const Workload& workload = workloads[w];
            const Workload& previousWorkload = workloads[pw];
            const uint32_t n = worldRangeLength(*d);
            if (a.ordered() && b.ordered() && n == worldRangeLength(*e)) {
                for (uint32_t t = 0; t < n; t++) {
                    const uint32_t c = d->minWorldIndex + t;
                    const uint32_t q = e->minWorldIndex + t;
                    if (c >= workload.worldMatrices.size() || q >= previousWorkload.worldMatrices.size()) {
                        break;
                    }
                    const TransformGroup& group = worldGroupOf(workload, c);
                    if (group.id == worldGroupOf(previousWorkload, q).id && orderedGroup(group)) {
                        scratch.worldPairs.push_back({w, c, q});
                    }
                }
            }
            if (a.tiled() && b.tiled() && d->tileCount == e->tileCount) {
                for (uint32_t t = 0; t < d->tileCount; t++) {
                    const uint32_t c = d->firstTile + t;
                    const uint32_t q = e->firstTile + t;
                    if (c >= workload.tileParams.size() || q >= previousWorkload.tileParams.size()) {
                        break;
                    }
                    const bool hashesDiffer = c >= workload.textureTiles.size() ||
                                              q >= previousWorkload.textureTiles.size() ||
                                              workload.textureTiles[c].hash != previousWorkload.textureTiles[q].hash;
                    if (!(a.automaticTiles && b.automaticTiles && hashesDiffer)) {
                        scratch.tilePairs.push_back({w, c, q});
                    }
                }
            }
            if ((d->geometryMode & kLightingWithTextureGen) == kLightingWithTextureGen &&
                (e->geometryMode & kLightingWithTextureGen) == kLightingWithTextureGen) {
                const std::optional<uint32_t> c = lookAtOf(workload, *d);
                const std::optional<uint32_t> q = lookAtOf(previousWorkload, *e);
                if (c && q && *c < workload.lookAts.size() && *q < previousWorkload.lookAts.size()) {
                    scratch.lookAtPairs.push_back({w, *c, *q});
                }
            }
        }
    }
    for (ElementPairs* pairs : {&scratch.worldPairs, &scratch.tilePairs, &scratch.lookAtPairs}) {
        sortUnique(*pairs);
    }
    matchWorldPairs(workloads, previous, current, previousGroup, result);
    matchTilePairs(workloads, previous, result);
    matchLookAtPairs(workloads, result);
}

void FrameRecord::matchWorldPairs(std::span<Workload> workloads, const FrameRecord& previous,
                                  const ProjectionGroup& current, const ProjectionGroup& previousGroup,
                                  MatchResult& result) {
    MatchingScratch& scratch = *tMatching;
    const Matrix4& currentViewProj = transformOf(workloads, current.front(), ViewProj);
    const Matrix4& previousViewProj = transformOf(workloads, previousGroup.front(), ViewProj);
    scratch.scoredWorldPairs.clear();
    for (const auto& [w, c, q] : scratch.worldPairs) {
        const uint32_t pw = workloadMatches[w].previousWorkload;
        const WorkloadMatch* continued = continuedMatch(previous, pw);
        const TransformState* state =
            continued != nullptr && q < continued->worldStates.size() ? &continued->worldStates[q] : nullptr;
        const TransformPairScore r = scoreTransformPair(workloads[w].worldMatrices[c], currentViewProj,
                                                        workloads[pw].worldMatrices[q], previousViewProj, state);
        if (!r.valid) {
            continue;
        }
        float score = 0.0f;
        for (float part : {r.positionDistance, r.axisError, r.screenDistance}) {
            if (part < FLT_MAX) {
                score += part;
            }
        }
        scratch.scoredWorldPairs.push_back({w, c, q, score});
    }
    sortByScore(scratch.scoredWorldPairs);
    for (const ScoredWorldPair& pair : scratch.scoredWorldPairs) {
        WorkloadMatch& match = workloadMatches[pair.workload];
        if (match.worldStates[pair.current].matched || match.usedPreviousWorld[pair.previous]) {
            continue;
        }
        VertexChanges changes;
        matchWorldTransform(workloads, pair.workload, continuedMatch(previous, match.previousWorkload), pair.current,
                            pair.previous, changes);
        result.addVertexChanges(pair.workload, changes);
    }
}

void FrameRecord::matchTilePairs(std::span<const Workload> workloads, const FrameRecord& previous,
                                 MatchResult& result) {
    MatchingScratch& scratch = *tMatching;
    for (const auto& [w, c, q] : scratch.tilePairs) {
        WorkloadMatch& match = workloadMatches[w];
        if (match.tileStates[c].matched || match.usedPreviousTiles[q]) {
            continue;
        }
        const RDPTile& now = workloads[w].tileParams[c];
        const RDPTile& before = workloads[match.previousWorkload].tileParams[q];
        if (!sameTileLayout(now, before)) {
            continue;
        }
        TileState& state = match.tileStates[c];
        const WorkloadMatch* continued = continuedMatch(previous, match.previousWorkload);
        if (continued != nullptr && q < continued->tileStates.size()) {
            state = continued->tileStates[q];
        }
        const Vector4 current = tileCoordinates(now);
        const Vector4 last = tileCoordinates(before);
        const Vector4 diff = difference(current, last);
        const std::array<uint32_t, 4> masks{now.masks, now.maskt, now.masks, now.maskt};
        const std::array<uint32_t, 4> clampMirror{now.cms, now.cmt, now.cms, now.cmt};
        const Vector4 lastDelta = state.delta;
        state.previous = difference(current, lastDelta);
        bool changed = false;
        for (int i = 0; i < 4; i++) {
            changed = changed || diff[i] != 0.0f;
            // A coordinate that wrapped as the last delta predicts, or that jumped by half a wrap
            // period or more, keeps moving by the last delta.
            const bool wrapped = wrappedAsPredicted(current[i], last[i], lastDelta[i], masks[i], clampMirror[i]);
            if (!wrapped && std::fabs(diff[i]) < 2.0f * static_cast<float>(masks[i])) {
                state.delta[i] = diff[i];
            }
        }
        state.matched = 1;
        match.usedPreviousTiles[q] = true;
        result.tilesChanged = result.tilesChanged || changed;
    }
}

void FrameRecord::matchLookAtPairs(std::span<const Workload> workloads, MatchResult& result) {
    MatchingScratch& scratch = *tMatching;
    for (const auto& [w, c, q] : scratch.lookAtPairs) {
        WorkloadMatch& match = workloadMatches[w];
        if (match.lookAtStates[c].matched || match.usedPreviousLookAts[q]) {
            continue;
        }
        const LookAtRecord& now = workloads[w].lookAts[c];
        const LookAtRecord& before = workloads[match.previousWorkload].lookAts[q];
        LookAtState& state = match.lookAtStates[c];
        state.matched = 1;
        state.deltaX = difference(now.x, before.x);
        state.deltaY = difference(now.y, before.y);
        match.usedPreviousLookAts[q] = true;
        result.lookAtsChanged = true;
    }
}

}  // namespace Prism
