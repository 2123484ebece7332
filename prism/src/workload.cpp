#include "prism/workload.h"

#include "formats/other_mode.h"

#include <algorithm>

namespace Prism {

void Projection::addDrawCall(const DrawCall& drawCall) {
    drawCalls.push_back(drawCall);
    // A frame of thousands of small draws stores a record for each into memory the frames before
    // left in a far cache; the lines of the record after the next are fetched now, while two draws
    // are interpreted, instead of waited for at its stores.
    constexpr std::size_t kRecordsAhead = 2;
    if (drawCalls.size() + kRecordsAhead <= drawCalls.capacity()) {
        const char* ahead = reinterpret_cast<const char*>(drawCalls.data() + drawCalls.size() + kRecordsAhead - 1);
        for (std::size_t offset = 0; offset < sizeof(DrawCall); offset += 64) {
            __builtin_prefetch(ahead + offset, 1);
        }
    }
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
    const formats::gbi::OtherModeLow low{drawCall.otherModeLow};
    const formats::gbi::OtherModeHigh high{drawCall.otherModeHigh};
    depthRead = depthRead || low.depth_compare() != 0;
    depthWrite = depthWrite || low.depth_update() != 0;
    ++drawCallCount;
    const bool fill = high.cycle_type() == formats::gbi::other_mode_h::kCycleFill;
    fillRectsOnly = fillRectsOnly && projections.back().type == ProjectionType::Rectangle && fill;
    ++ditherCounts[high.color_dither()];
}

namespace {

// The blender mixes the blend colour over nothing: A = 0, M = blend colour, B = memory alpha, in
// one of the cycles the draw blends with.
bool isFlatBlendColorFill(const DrawCall& drawCall) {
    namespace mode_h = formats::gbi::other_mode_h;
    namespace mode_l = formats::gbi::other_mode_l;
    const std::uint32_t cycleType = formats::gbi::OtherModeHigh{drawCall.otherModeHigh}.cycle_type();
    const std::uint32_t cycles = cycleType == mode_h::kCycleTwo ? 2 : cycleType == mode_h::kCycleOne ? 1 : 0;
    const formats::gbi::OtherModeLow low{drawCall.otherModeLow};
    const std::uint32_t checked = low.force_blend() != 0 ? cycles : (cycles == 0 ? 0 : cycles - 1);
    for (std::uint32_t cycle = 0; cycle < checked; ++cycle) {
        const formats::gbi::BlenderCycle in = low.blender(cycle);
        if (in.a == mode_l::kBlendZero && in.m == mode_l::kBlendBlendColor && in.b == mode_l::kBlendMemoryAlpha) {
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

std::uint32_t Workload::addProjection(std::uint32_t projectionIndex, ProjectionType type) {
    FramebufferPair& pair = currentFramebufferPair();
    const std::uint32_t index = pair.addProjection(projectionIndex, type);
    if (!spareDrawCallLists.empty()) {
        pair.projections.back().drawCalls = std::move(spareDrawCallLists.back());
        spareDrawCallLists.pop_back();
    }
    return index;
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
    for (FramebufferPair& pair : framebufferPairs) {
        for (Projection& projection : pair.projections) {
            if (projection.drawCalls.capacity() != 0) {
                projection.drawCalls.clear();
                spareDrawCallLists.push_back(std::move(projection.drawCalls));
            }
        }
    }
    std::sort(spareDrawCallLists.begin(), spareDrawCallLists.end(),
              [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
    if (spareDrawCallLists.size() > kSpareDrawCallLists) {
        // The smallest are the cheapest to grow again.
        spareDrawCallLists.erase(spareDrawCallLists.begin(),
                                 spareDrawCallLists.end() - static_cast<std::ptrdiff_t>(kSpareDrawCallLists));
    }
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
