// The processors that compute a drawn frame's transforms, tiles and lookAts from the current game
// frame and what matching paired it with in the previous one.

#include "prism/render/frame_interpolation.h"

#include "frame_matching_access.h"
#include "prism/rsp.h"

namespace Prism {

using namespace frame_matching;

namespace {

constexpr std::int16_t kNoOrigin = 2048;

const WorkloadMatch* matchOf(const FrameInterpolationParams& params, uint32_t workload) {
    const std::vector<WorkloadMatch>& matches = params.current->workloadMatches;
    return workload < matches.size() && matches[workload].hasPrevious ? &matches[workload] : nullptr;
}

// How much the projection's horizontal axis is narrowed so that the game's picture keeps its
// shape on a wider output: by the group's ASPECT mode, or, automatically, for every perspective
// projection and for orthographic ones that span the pair's width and are wider than tall,
// unless the viewport is anchored to a screen edge.
float aspectFactor(const FrameInterpolationParams& params, const Workload& workload, const FramebufferPair& pair,
                   const Projection& projection) {
    const uint32_t h = projection.projectionIndex;
    const uint8_t mode = viewProjGroupOf(workload, h).settings[GroupSetting::Aspect];
    if (mode == 2) {
        return 1.0f / params.aspectRatioScale;
    }
    if (mode != 0) {
        return 1.0f;
    }
    SubpixelRect rect = projection.rect;
    if (h < workload.viewports.size() && h < workload.clipRatios.size()) {
        rect = rectFromCorners(workload.viewports[h], workload.clipRatios[h]).intersection(rect);
    }
    if (rect.isEmpty()) {
        return 1.0f;
    }
    const bool spans = rect.ulx <= pair.scissorUnion.ulx && rect.lrx >= pair.scissorUnion.lrx;
    const int width = rect.width(true, true);
    const int height = rect.height(true, true);
    const std::int16_t origin = h < workload.viewportOrigins.size() ? workload.viewportOrigins[h] : kNoOrigin;
    if (origin == kNoOrigin && (projection.type == ProjectionType::Perspective || (spans && width > height))) {
        return 1.0f / params.aspectRatioScale;
    }
    return 1.0f;
}

Matrix4 withScaledColumn0(Matrix4 m, float c) {
    for (auto& row : m) {
        row[0] *= c;
    }
    return m;
}

}  // namespace

FrameProcessorSelection selectFrameProcessors(const FrameInterpolationParams& params, const MatchResult& match) {
    FrameProcessorSelection selection;
    selection.viewProjections = std::fabs(params.aspectRatioScale - 1.0f) > 1e-6f || params.previous->matched ||
                                params.current->anyFreeCamera(params.workloads);
    selection.worldTransforms = params.previous->matched;
    selection.tiles = match.tilesChanged;
    selection.lookAts = match.lookAtsChanged;
    return selection;
}

void interpolateViewProjections(const FrameInterpolationParams& params) {
    for (uint32_t w : params.current->workloadIndices) {
        Workload& workload = params.workloads[w];
        workload.interpProjectionTransforms = workload.projectionTransforms;
        workload.prevProjectionTransforms = workload.projectionTransforms;
    }
    const FrameRecord& record = *params.current;
    for (uint32_t i = 0; i < record.perspectiveGroups.size(); i++) {
        interpolateProjectionGroup(params, record.perspectiveGroups[i], i);
    }
    for (uint32_t i = 0; i < record.orthographicGroups.size(); i++) {
        interpolateProjectionGroup(params, record.orthographicGroups[i], i);
    }
}

void interpolateProjectionGroup(const FrameInterpolationParams& params, const ProjectionGroup& group,
                                uint32_t groupIndex) {
    for (const ProjectionRef& ref : group) {
        Workload& workload = params.workloads[ref.workloadIndex];
        const FramebufferPair& pair = pairOf(params.workloads, ref);
        const Projection& projection = projectionOf(params.workloads, ref);
        if (projection.rect.isNull()) {
            continue;
        }
        const uint32_t h = projection.projectionIndex;

        const TransformState* state = nullptr;
        const Matrix4* previousView = nullptr;
        const Matrix4* previousProj = nullptr;
        const WorkloadMatch* match = matchOf(params, ref.workloadIndex);
        if (match != nullptr && !workload.freeCamera.enabled && h < match->viewProjStates.size() &&
            match->viewProjStates[h].matched) {
            state = &match->viewProjStates[h];
            const Workload& previousWorkload = params.workloads[match->previousWorkload];
            if (state->previousIndex < previousWorkload.projectionTransforms[View].size()) {
                previousView = &previousWorkload.projectionTransforms[View][state->previousIndex];
                previousProj = &previousWorkload.projectionTransforms[Proj][state->previousIndex];
            }
        }

        const float c = aspectFactor(params, workload, pair, projection);
        Matrix4 view = workload.projectionTransforms[View][h];
        Matrix4 proj = workload.projectionTransforms[Proj][h];
        const FreeCameraHeader& camera = workload.freeCamera;
        if (camera.enabled && projection.type == ProjectionType::Perspective && groupIndex == camera.groupIndex) {
            view = camera.view;
            proj = camera.projection;
        }
        proj = withScaledColumn0(proj, c);

        auto& interp = workload.interpProjectionTransforms;
        auto& prev = workload.prevProjectionTransforms;
        if (previousView != nullptr) {
            const Matrix4 previousProjC = withScaledColumn0(*previousProj, c);
            interp[View][h] = state->interpolate(params.weight, *previousView, view, true);
            prev[View][h] = state->interpolate(params.previousWeight, *previousView, view, true);
            if (state->interpolatePosition || state->interpolateRotation) {
                interp[Proj][h] = lerpMatrix(previousProjC, proj, params.weight);
                prev[Proj][h] = lerpMatrix(previousProjC, proj, params.previousWeight);
            } else {
                interp[Proj][h] = proj;
                prev[Proj][h] = proj;
            }
        } else {
            interp[View][h] = prev[View][h] = view;
            interp[Proj][h] = prev[Proj][h] = proj;
        }
        interp[ViewProj][h] = multiply(interp[View][h], interp[Proj][h]);
        prev[ViewProj][h] = multiply(prev[View][h], prev[Proj][h]);
    }
}

void interpolateWorldTransforms(const FrameInterpolationParams& params) {
    for (uint32_t w : params.current->workloadIndices) {
        Workload& workload = params.workloads[w];
        workload.interpWorldMatrices.clear();
        workload.invTWorldMatrices.clear();
        workload.prevWorldMatrices.clear();
        const WorkloadMatch* match = matchOf(params, w);
        if (match == nullptr) {
            for (const Matrix4& current : workload.worldMatrices) {
                workload.invTWorldMatrices.push_back(inverseTranspose(current));
            }
            continue;
        }
        const Workload& previousWorkload = params.workloads[match->previousWorkload];
        for (uint32_t i = 0; i < workload.worldMatrices.size(); i++) {
            const Matrix4& current = workload.worldMatrices[i];
            const TransformState* state = i < match->worldStates.size() ? &match->worldStates[i] : nullptr;
            if (state != nullptr && state->matched && state->previousIndex < previousWorkload.worldMatrices.size()) {
                const Matrix4& previous = previousWorkload.worldMatrices[state->previousIndex];
                const Matrix4 a = state->interpolate(params.weight, previous, current, true);
                workload.interpWorldMatrices.push_back(a);
                workload.invTWorldMatrices.push_back(inverseTranspose(a));
                workload.prevWorldMatrices.push_back(
                    state->interpolate(params.previousWeight, previous, current, true));
            } else {
                workload.interpWorldMatrices.push_back(current);
                workload.invTWorldMatrices.push_back(inverseTranspose(current));
                workload.prevWorldMatrices.push_back(current);
            }
        }
    }
}

void interpolateTiles(const FrameInterpolationParams& params) {
    for (uint32_t w : params.current->workloadIndices) {
        Workload& workload = params.workloads[w];
        const WorkloadMatch* match = matchOf(params, w);
        if (match == nullptr || workload.tileParams.empty()) {
            continue;
        }
        workload.interpTileParams = workload.tileParams;
        for (uint32_t i = 0; i < workload.interpTileParams.size() && i < match->tileStates.size(); i++) {
            const TileState& state = match->tileStates[i];
            if (!state.matched) {
                continue;
            }
            RDPTile& tile = workload.interpTileParams[i];
            float* coordinates[4] = {&tile.uls, &tile.ult, &tile.lrs, &tile.lrt};
            for (int k = 0; k < 4; k++) {
                *coordinates[k] = state.previous[k] + (*coordinates[k] - state.previous[k]) * params.weight;
            }
        }
    }
}

void interpolateLookAts(const FrameInterpolationParams& params) {
    for (uint32_t w : params.current->workloadIndices) {
        Workload& workload = params.workloads[w];
        const WorkloadMatch* match = matchOf(params, w);
        if (match == nullptr) {
            continue;
        }
        workload.interpLookAts = workload.lookAts;
        for (uint32_t i = 0; i < workload.interpLookAts.size() && i < match->lookAtStates.size(); i++) {
            const LookAtState& state = match->lookAtStates[i];
            if (!state.matched) {
                continue;
            }
            LookAtRecord& lookAt = workload.interpLookAts[i];
            for (int k = 0; k < 3; k++) {
                lookAt.x[k] = lookAt.x[k] - (1.0f - params.weight) * state.deltaX[k];
                lookAt.y[k] = lookAt.y[k] - (1.0f - params.weight) * state.deltaY[k];
            }
        }
    }
}

FrameProcessorSelection interpolateFrame(const FrameInterpolationParams& params, const MatchResult& match) {
    const FrameProcessorSelection selection = selectFrameProcessors(params, match);
    if (selection.viewProjections) {
        interpolateViewProjections(params);
    }
    if (selection.worldTransforms) {
        interpolateWorldTransforms(params);
    }
    if (selection.tiles) {
        interpolateTiles(params);
    }
    if (selection.lookAts) {
        interpolateLookAts(params);
    }
    return selection;
}

Matrix4 inverseTranspose(const Matrix4& m) {
    float determinant = 0;
    const Matrix4 adjoint = adjugate(m, determinant);
    Matrix4 r{};
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++) {
            r[i][j] = adjoint[j][i] / determinant;
        }
    }
    return r;
}

}  // namespace Prism
