#pragma once
// The per-frame values of a frame drawn at any time between two game frames: view, projection and
// view-projection transforms, world transforms with their inverse transposes, texture tiles and
// lookAt vectors, each at the weight of the frame being drawn (the interp arrays of the workload)
// and at the weight of the frame drawn before it (the prev arrays, for motion vectors).

#include <span>

#include "prism/render/frame_record.h"

namespace Prism {

struct FrameInterpolationParams {
    std::span<Workload> workloads;  // the queue's workload slots
    const FrameRecord* current = nullptr;
    const FrameRecord* previous = nullptr;
    float weight = 1.0f;            // 0 the previous game frame, 1 the current one
    float previousWeight = 1.0f;    // of the frame drawn before this one
    float aspectRatioScale = 1.0f;  // the output's aspect against the game's
};

// Which processors a frame needs: the game frame's own values serve where nothing is
// interpolated, corrected or replaced.
struct FrameProcessorSelection {
    bool viewProjections = false;
    bool worldTransforms = false;
    bool tiles = false;
    bool lookAts = false;
};
FrameProcessorSelection selectFrameProcessors(const FrameInterpolationParams& params, const MatchResult& match);

void interpolateViewProjections(const FrameInterpolationParams& params);
void interpolateProjectionGroup(const FrameInterpolationParams& params, const ProjectionGroup& group,
                                uint32_t groupIndex);
void interpolateWorldTransforms(const FrameInterpolationParams& params);
void interpolateTiles(const FrameInterpolationParams& params);
void interpolateLookAts(const FrameInterpolationParams& params);

// The transforms of one frame at params.weight, for recording it: runs the selected processors,
// which leave their values in the workloads' interp, prev and invT arrays.
FrameProcessorSelection interpolateFrame(const FrameInterpolationParams& params, const MatchResult& match);

// The inverse by cofactors, divided by the determinant, then transposed. A singular matrix gives
// non-finite elements.
Matrix4 inverseTranspose(const Matrix4& m);

}  // namespace Prism
