#include "prism/workload.h"

#include <algorithm>

namespace Prism {

void Projection::addDrawCall(const DrawCall& drawCall) {
    drawCalls.push_back(drawCall);
    if (!drawCall.scissor.isNull()) {
        rect.merge(drawCall.scissor);
    }
}

bool FramebufferPair::lastProjectionMatches(std::uint32_t projectionIndex, ProjectionType type) const {
    return !projections.empty() && projections.back().projectionIndex == projectionIndex &&
           projections.back().type == type;
}

std::uint32_t FramebufferPair::addProjection(std::uint32_t projectionIndex, ProjectionType type) {
    Projection& projection = projections.emplace_back();
    projection.type = type;
    projection.projectionIndex = projectionIndex;
    return static_cast<std::uint32_t>(projections.size() - 1);
}

void FramebufferPair::addDrawCall(const DrawCall& drawCall) {
    projections.back().addDrawCall(drawCall);
    depthRead = depthRead || (drawCall.otherModeLow & 0x10) != 0;
    depthWrite = depthWrite || (drawCall.otherModeLow & 0x20) != 0;
    ++drawCallCount;
    const bool fill = ((drawCall.otherModeHigh >> 20) & 3) == 3;
    fillRectsOnly = fillRectsOnly && projections.back().type == ProjectionType::Rectangle && fill;
    ++ditherCounts[(drawCall.otherModeHigh >> 6) & 3];
}

namespace {

// The blender mixes the blend colour over nothing: A = 0 (input 3), M = blend colour (input 2),
// B = memory alpha (input 1), in one of the cycles the draw blends with.
bool isFlatBlendColorFill(const DrawCall& drawCall) {
    const std::uint32_t cycleType = (drawCall.otherModeHigh >> 20) & 3;
    const std::uint32_t cycles = cycleType == 1 ? 2 : cycleType == 0 ? 1 : 0;
    const bool forceBlend = (drawCall.otherModeLow & (1u << 14)) != 0;
    const std::uint32_t checked = forceBlend ? cycles : (cycles == 0 ? 0 : cycles - 1);
    const std::uint32_t low = drawCall.otherModeLow;
    for (std::uint32_t cycle = 0; cycle < checked; ++cycle) {
        const std::uint32_t shift = cycle == 0 ? 2 : 0;
        const std::uint32_t a = (low >> (24 + shift)) & 3;
        const std::uint32_t m = (low >> (20 + shift)) & 3;
        const std::uint32_t b = (low >> (16 + shift)) & 3;
        if (a == 3 && m == 2 && b == 1) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool FramebufferPair::isSceneCandidate() const {
    if (colorIsDepth()) {
        return false;  // it draws no colour image
    }
    if (drawCallCount != 1) {
        return true;
    }
    for (const Projection& projection : projections) {
        if (projection.type == ProjectionType::Rectangle && !projection.drawCalls.empty() &&
            isFlatBlendColorFill(projection.drawCalls.front())) {
            return false;
        }
    }
    return true;
}

void Workload::addFramebufferPair(std::uint32_t colorAddress, std::uint8_t fmt, std::uint8_t siz, std::uint16_t width,
                                  std::uint32_t depthAddress) {
    if (framebufferPairs.empty() || !framebufferPairs.back().isEmpty()) {
        framebufferPairs.emplace_back();
    } else {
        // The empty pair is reopened, ended or not.
        submittedPairCount = std::min<std::uint32_t>(submittedPairCount, framebufferPairs.size() - 1);
    }
    FramebufferPair& pair = framebufferPairs.back();
    pair = FramebufferPair{};
    pair.colorAddress = colorAddress;
    pair.colorFmt = fmt;
    pair.colorSiz = siz;
    pair.colorWidth = width;
    pair.depthAddress = depthAddress;
}

void Workload::reset(std::uint64_t newId) {
    id = newId;
    positions.clear();
    positionDeltas.clear();
    texcoords.clear();
    texcoordDeltas.clear();
    colors.clear();
    projectionIndices.clear();
    worldIndices.clear();
    fogIndices.clear();
    lightIndices.clear();
    lightCounts.clear();
    lookAtWords.clear();
    clipPositions.clear();
    screenPositions.clear();
    faceIndices.clear();
    screenEdits.clear();
    worldMatrices.clear();
    worldGroupPositions.clear();
    worldSegmentedAddresses.clear();
    worldPhysicalAddresses.clear();
    worldFirstVertices.clear();
    for (auto& list : projectionTransforms) {
        list.clear();
    }
    projectionGroupPositions.clear();
    viewports.clear();
    viewportOrigins.clear();
    clipRatios.clear();
    fogs.clear();
    lights.clear();
    lookAts.clear();
    transformGroups.clear();
    addressMap.clear();
    textureTiles.clear();
    tileParams.clear();
    loadOperations.clear();
    loadCountAtLastUpdate = 0;
    messages.clear();
    rectPositions.clear();
    rectTexcoords.clear();
    rectColors.clear();
    framebufferPairs.clear();
    submittedPairCount = 0;
    drawCallCounter = 0;
    fastPathGroups.clear();
    markedVertexCount = 0;
    renderParams.clear();
    shaderDescriptions.clear();
    materials.clear();
    pointLights.clear();
    viFrameSize = {};
    rendererScale = 1.0f;
    referencePoint = {};
    frameRate = 0;
    paused = false;
    repeatWeight = 1.0f;
    ditherNoiseStrength = 1.0f;
    breakPairLimit = -1;
    breakDrawCallLimit = -1;
    freeCamera = {};
    texcoordPeriod = {8092.0f, 8092.0f};
    worldGroupIdMap.clear();
    ungroupedWorldTransforms.clear();
    for (auto& list : interpProjectionTransforms) {
        list.clear();
    }
    for (auto& list : prevProjectionTransforms) {
        list.clear();
    }
    interpWorldMatrices.clear();
    prevWorldMatrices.clear();
    invTWorldMatrices.clear();
    interpTileParams.clear();
    interpLookAts.clear();
}

}  // namespace Prism
