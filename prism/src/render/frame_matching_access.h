#pragma once
// How frame matching and interpolation read a workload: projections by reference, their
// transforms, and the transform group of a world or view-projection transform.

#include <span>

#include "prism/render/frame_record.h"

namespace Prism::frame_matching {

inline const FramebufferPair& pairOf(std::span<const Workload> workloads, const ProjectionRef& ref) {
    return workloads[ref.workloadIndex].framebufferPairs[ref.pairIndex];
}

inline const Projection& projectionOf(std::span<const Workload> workloads, const ProjectionRef& ref) {
    return pairOf(workloads, ref).projections[ref.projectionIndex];
}

// Which of the workload's three projection transform lists: view, projection, combined.
enum TransformKind : std::size_t { View = 0, Proj = 1, ViewProj = 2 };

inline const Matrix4& transformOf(std::span<const Workload> workloads, const ProjectionRef& ref, TransformKind kind) {
    return workloads[ref.workloadIndex].projectionTransforms[kind][projectionOf(workloads, ref).projectionIndex];
}

// A transform without a recorded group counts as ungrouped (id 0): it is never matched by id.
inline const TransformGroup& groupAt(const Workload& workload, const std::vector<uint32_t>& positions, uint32_t index) {
    static const TransformGroup ungrouped{kNoTransformGroup, {}};
    if (index >= positions.size() || positions[index] >= workload.transformGroups.size()) {
        return ungrouped;
    }
    return workload.transformGroups[positions[index]];
}

inline const TransformGroup& worldGroupOf(const Workload& workload, uint32_t index) {
    return groupAt(workload, workload.worldGroupPositions, index);
}

inline const TransformGroup& viewProjGroupOf(const Workload& workload, uint32_t index) {
    return groupAt(workload, workload.projectionGroupPositions, index);
}

}  // namespace Prism::frame_matching
