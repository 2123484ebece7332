#include "prism/rsp.h"

#include "formats/display_list.h"
#include "prism/gbi.h"
#include "prism/render/projection_estimates.h"
#include "prism/state.h"
#include "runtime/guest_address_map.h"

#include <cmath>

namespace Prism {

namespace {

using Segmented = formats::gbi::SegmentedAddress;

TransformGroup defaultTransformGroup() {
    TransformGroup group;
    group.id = 0xFFFFFFFF;
    // byte 4, POS, ROT, SCA, SKEW, PERSP, VERT, TC, TILE, LOOKAT, ORDER, ASPECT, EDIT
    group.settings = {1, 2, 2, 2, 2, 2, 0, 0, 2, 2, 1, 0, 0};
    return group;
}

}  // namespace

RSP::RSP(State& state) : state_(state) { reset(); }

void RSP::reset() {
    for (ModelViewSlot& slot : modelView_) {
        slot = ModelViewSlot{};
    }
    modelViewSize_ = 1;
    projections_.reset(ProjectionSlot{});
    combined_ = zeroMatrix();
    combinedStale_ = combinedForced_ = combinedFromForce_ = inverseProjectionValid_ = false;
    projectionChanged_ = viewportChanged_ = false;
    projectionIndex_ = worldIndex_ = fogIndex_ = lightIndex_ = lookAtIndex_ = 0;
    recordedLightCount_ = 0;
    currentProjection_ = -1;
    viewports_.reset(ViewportSlot{});
    clipRatios_ = {1, 1, -1, -1};
    vertices_.fill(RawVertex{});
    vertexIndices_.fill(0);
    usedVertices_.reset();
    for (RawLight& light : lights_) {
        light.fill(0);
    }
    lightCount_ = 0;
    lookAt_ = {};
    fogChanged_ = true;
    lightsChanged_ = false;
    lookAtChanged_ = true;
    fog_ = FogRecord{};
    segments_.fill(0);
    otherModes_.reset(OtherMode{0x00000000, 0x00080CFF});
    geometryModes_.reset(0x00800000);
    texture_ = TextureState{};
    objRenderMode_ = 0;
    resetTransformGroups();
}

void RSP::resetTransformGroups() {
    for (GroupStack& group : groups_) {
        group.stack.reset(defaultTransformGroup());
        group.dirty = false;
    }
    extView_ = extProjection_ = extViewProjection_ = identityMatrix();
    extInverseView_ = extInverseProjection_ = extInverseViewProjection_ = identityMatrix();
    forceBranch_ = false;
    overrides_ = {};
    extendedTriMode_ = 0;
    viewportOrigin_ = 2048;
    viewportOffsetX_ = viewportOffsetY_ = 0;
    viewports_.top().origin = 2048;
}

void RSP::setGBI(const GBI& gbi) {
    cullBothMask_ = gbi.constant(GBIConstant::G_CULL_BOTH);
    cullFrontMask_ = gbi.constant(GBIConstant::G_CULL_FRONT);
    projectionMask_ = gbi.constant(GBIConstant::G_MTX_PROJECTION);
    loadMask_ = gbi.constant(GBIConstant::G_MTX_LOAD);
    pushMask_ = gbi.constant(GBIConstant::G_MTX_PUSH);
    smoothShadingMask_ = gbi.constant(GBIConstant::G_SHADING_SMOOTH);
    noNearClipping_ = gbi.flags.noNearClipping;
}

void RSP::invalidateRecordedPositions() {
    // A combined matrix the list forced stays in force: the new workload records it again rather
    // than a modelview x projection product the list never asked for.
    if (combinedFromForce_ && !combinedStale_) {
        combinedForced_ = true;
    } else {
        combinedStale_ = true;
    }
    projectionChanged_ = true;
    viewportChanged_ = true;
    lightsChanged_ = true;
    lookAtChanged_ = true;
    fogChanged_ = true;
    currentProjection_ = -1;
    for (GroupStack& group : groups_) {
        group.dirty = true;
    }
}

std::uint32_t RSP::fromSegmented(std::uint32_t address) const {
    const bool direct = state_.directAddressing();
    if (direct && (address & kGuestRamBase) != 0) {
        return address - kGuestRamBase;
    }
    const std::uint32_t resolved = Segmented::Offset::get(address) + segments_[Segmented::Segment::get(address)];
    if (direct && (resolved & kGuestRamBase) != 0) {
        return resolved - kGuestRamBase;
    }
    return resolved & 0xFFFFF8u;
}

std::uint32_t RSP::fromSegmentedUnaligned(std::uint32_t address) const {
    if (state_.directAddressing() && (address & kGuestRamBase) != 0) {
        return address;
    }
    return Segmented::Offset::get(address) + segments_[Segmented::Segment::get(address)];
}

void RSP::matrix(std::uint32_t address, std::uint8_t params) {
    const auto guest = state_.fromRDRAM(fromSegmented(address), 64);
    if (guest) {
        setMatrix(fixedMatrixToFloat(state_.memory(), *guest), address, params);
    }
}

void RSP::matrixFloat(std::uint32_t address, std::uint8_t params) {
    const auto guest = state_.fromRDRAM(fromSegmented(address), 64);
    if (guest) {
        setMatrix(floatMatrixAt(state_.memory(), *guest), address, params);
    }
}

void RSP::setMatrix(const Matrix4& m, std::uint32_t address, std::uint8_t params) {
    const std::uint32_t physical = fromSegmented(address);
    if ((params & projectionMask_) != 0) {
        ProjectionSlot& slot = projections_.top();
        if ((params & loadMask_) != 0) {
            slot.projection = m;
            if (projectionIncludesView(m)) {
                splitProjection(m, slot.viewEstimate, slot.projectionEstimate);
            } else {
                slot.projectionEstimate = m;
                slot.viewEstimate = identityMatrix();
            }
        } else {
            slot.projection = multiply(m, slot.projection);
            if (!isAffineMatrix(m) || isIdentityMatrix(m)) {
                slot.projectionEstimate = multiply(m, slot.projectionEstimate);
            } else {
                slot.viewEstimate = multiply(m, slot.viewEstimate);
            }
        }
        slot.segmented = address;
        slot.physical = physical;
        projectionChanged_ = true;
        inverseProjectionValid_ = false;
    } else {
        if ((params & pushMask_) != 0 && modelViewSize_ < kModelViewDepth) {
            modelView_[modelViewSize_] = modelView_[modelViewSize_ - 1];
            ++modelViewSize_;
        }
        ModelViewSlot& top = modelView_[modelViewSize_ - 1];
        top.matrix = (params & loadMask_) != 0 ? m : multiply(m, top.matrix);
        top.segmented = address;
        top.physical = physical;
    }
    combinedStale_ = true;
}

void RSP::popMatrix(std::uint32_t count) {
    for (std::uint32_t i = 0; i < count && modelViewSize_ > 1; ++i) {
        --modelViewSize_;
        combinedStale_ = true;
    }
}

void RSP::forceMatrix(std::uint32_t address) {
    const auto guest = state_.fromRDRAM(fromSegmented(address), 64);
    if (!guest) {
        return;
    }
    combined_ = fixedMatrixToFloat(state_.memory(), *guest);
    combinedStale_ = false;
    combinedForced_ = combinedFromForce_ = true;
}

void RSP::insertMatrix(std::uint16_t offset, std::uint32_t value) {
    const std::uint32_t o = (offset + 128u) & 0xFFFFu;
    if (o > 191) {
        return;
    }
    Matrix4* target;
    if (o >= 128) {
        target = &combined_;
        combinedForced_ = combinedFromForce_ = true;
    } else if (o >= 64) {
        target = &projections_.top().projection;
        projectionChanged_ = true;
        inverseProjectionValid_ = false;
    } else {
        target = &modelView_[modelViewSize_ - 1].matrix;
    }
    // The word covers two consecutive halfwords of the matrix as the microcode stores it: sixteen
    // integer halves, then sixteen fraction halves. A word at 6 mod 8 straddles two rows.
    const std::uint32_t first = (o % 64) / 2;
    const std::uint16_t halves[2] = {static_cast<std::uint16_t>(value >> 16),
                                     static_cast<std::uint16_t>(value & 0xFFFF)};
    for (std::uint32_t i = 0; i < 2 && first + i < 32; ++i) {
        const std::uint32_t h = first + i;
        const int row = static_cast<int>((h % 16) / 4);
        const int column = static_cast<int>(h % 4);
        if (h < 16) {
            setMatrixElementInteger(*target, row, column, halves[i]);
        } else {
            setMatrixElementFraction(*target, row, column, halves[i]);
        }
    }
}

void RSP::recomputeExtendedMatrices() {
    extViewProjection_ = multiply(extView_, extProjection_);
    extInverseViewProjection_ = inverse(extViewProjection_);
    projectionChanged_ = true;
    combinedStale_ = true;
    lightsChanged_ = true;
    lookAtChanged_ = true;
}

void RSP::setViewMatrix(std::uint32_t address) {
    const auto guest = state_.fromRDRAM(fromSegmented(address), 64);
    if (!guest) {
        return;
    }
    extView_ = floatMatrixAt(state_.memory(), *guest);
    extInverseView_ = inverse(extView_);
    recomputeExtendedMatrices();
}

void RSP::setProjectionMatrix(std::uint32_t address) {
    const auto guest = state_.fromRDRAM(fromSegmented(address), 64);
    if (!guest) {
        return;
    }
    extProjection_ = floatMatrixAt(state_.memory(), *guest);
    extInverseProjection_ = inverse(extProjection_);
    recomputeExtendedMatrices();
}

std::array<float, 3> RSP::throughAffine(float x, float y, float z) const {
    const Matrix4& m = extViewProjection_;
    return {x * m[0][0] + y * m[1][0] + z * m[2][0], x * m[0][1] + y * m[1][1] + z * m[2][1],
            x * m[0][2] + y * m[1][2] + z * m[2][2]};
}

void RSP::pushProjection() { projections_.push(); }

void RSP::popProjection() {
    if (projections_.pop()) {
        combinedStale_ = true;
        projectionChanged_ = true;
        inverseProjectionValid_ = false;
    }
}

void RSP::computeModelViewProjection() {
    combined_ = multiply(modelView_[modelViewSize_ - 1].matrix, projections_.top().projection);
    combinedStale_ = false;
    combinedForced_ = combinedFromForce_ = false;
}

ProjectionType RSP::projectionType() const {
    const Matrix4& estimate = projections_.top().projectionEstimate;
    return estimate[3][3] == 0.0f && std::fabs(estimate[1][1]) > 1e-6f ? ProjectionType::Perspective
                                                                       : ProjectionType::Orthographic;
}

void RSP::matrixGroup(std::uint32_t id, bool push, bool projection, const std::array<std::uint8_t, 13>& settings,
                      bool edit) {
    if (!edit) {
        GroupStack& group = groups_[projection ? 1 : 0];
        if (push) {
            group.stack.push();
        }
        group.stack.top() = {id, settings};
        group.dirty = true;
        return;
    }
    constexpr std::size_t kEditByte = 12;
    Workload& workload = state_.workload();
    const std::vector<std::uint32_t>& positions =
        projection ? workload.projectionGroupPositions : workload.worldGroupPositions;
    const auto [first, last] = workload.addressMap.equal_range(fromSegmented(id));
    for (auto it = first; it != last; ++it) {
        if (it->second >= positions.size() || positions[it->second] >= workload.transformGroups.size()) {
            continue;
        }
        TransformGroup& recorded = workload.transformGroups[positions[it->second]];
        if (recorded.settings[kEditByte] == 1) {
            recorded.settings = settings;
        }
    }
}

void RSP::popMatrixGroup(std::uint8_t count, bool projection) {
    GroupStack& group = groups_[projection ? 1 : 0];
    for (std::uint8_t i = 0; i < count; ++i) {
        group.stack.pop();
    }
    group.dirty = true;
}

void RSP::setViewport(std::uint32_t address) {
    setViewportWithOrigin(address, viewportOrigin_, viewportOffsetX_, viewportOffsetY_);
}

void RSP::setViewportWithOrigin(std::uint32_t address, std::uint16_t origin, std::int16_t offsetX,
                                std::int16_t offsetY) {
    const auto guest = state_.fromRDRAM(fromSegmented(address), 16);
    if (!guest) {
        return;
    }
    const GuestMemory memory = state_.memory();
    ViewportSlot& slot = viewports_.top();
    Viewport& v = slot.viewport;
    v.scale = {memory.s16(*guest + 0) / 4.0f, memory.s16(*guest + 2) / 4.0f, memory.s16(*guest + 4) / 1024.0f};
    const std::int32_t movedX = state_.rdp().movedFromOrigin(memory.s16(*guest + 8), origin);
    v.translate = {static_cast<float>(movedX + offsetX) / 4.0f,
                   static_cast<float>(memory.s16(*guest + 10) + offsetY) / 4.0f, memory.s16(*guest + 12) / 1024.0f};
    slot.origin = static_cast<std::int16_t>(origin);
    viewportChanged_ = true;
}

void RSP::setViewportAlign(std::uint16_t origin, std::int16_t offsetX, std::int16_t offsetY) {
    viewportOrigin_ = origin & 0xFFF;
    viewportOffsetX_ = offsetX;
    viewportOffsetY_ = offsetY;
    if (viewports_.top().origin != static_cast<std::int16_t>(viewportOrigin_)) {
        viewports_.top().origin = static_cast<std::int16_t>(viewportOrigin_);
        viewportChanged_ = true;
    }
}

void RSP::pushViewport() { viewports_.push(); }

void RSP::popViewport() {
    if (viewports_.pop()) {
        viewportChanged_ = true;
    }
}

void RSP::setClipRatio(std::int16_t ratio) {
    clipRatios_ = {ratio, ratio, static_cast<std::int16_t>(-ratio), static_cast<std::int16_t>(-ratio)};
    viewportChanged_ = true;
}

void RSP::setClipRatioElement(std::uint32_t index, std::int16_t value) {
    clipRatios_[index & 3] = value;
    viewportChanged_ = true;
}

void RSP::setLight(std::uint8_t index, std::uint32_t address) {
    if (index >= kLights) {
        return;
    }
    const std::uint32_t physical = fromSegmented(address);
    if (const std::uint8_t* copy = state_.redirected(physical)) {
        // Words in host order, as in guest RAM: byte i of the light at i ^ 3.
        for (std::uint32_t i = 0; i < 16; ++i) {
            lights_[index][i] = copy[i ^ 3];
        }
        lightsChanged_ = true;
        return;
    }
    const auto guest = state_.fromRDRAM(physical, 16);
    if (!guest) {
        return;
    }
    const GuestMemory memory = state_.memory();
    for (std::uint32_t i = 0; i < 16; ++i) {
        lights_[index][i] = memory.u8(*guest + i);
    }
    lightsChanged_ = true;
}

void RSP::setLightColor(std::uint8_t index, std::uint32_t color) {
    if (index >= kLights) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<std::uint8_t>(color >> (24 - 8 * i));
        lights_[index][i] = byte;
        lights_[index][4 + i] = byte;
    }
    lightsChanged_ = true;
}

void RSP::setLightCount(std::uint32_t count) {
    lightCount_ = static_cast<std::uint8_t>(count & 0xFF);
    lightsChanged_ = true;
}

void RSP::setLookAt(std::uint32_t which, std::uint32_t address) {
    const auto guest = state_.fromRDRAM(fromSegmented(address), 16);
    if (!guest) {
        return;
    }
    const GuestMemory memory = state_.memory();
    const float x = memory.s8(*guest + 8);
    const float y = memory.s8(*guest + 9);
    const float z = memory.s8(*guest + 10);
    std::array<float, 3> direction{};
    if (x != 0.0f || y != 0.0f || z != 0.0f) {
        const float length = std::sqrt(x * x + y * y + z * z);
        direction = {x / length, y / length, z / length};
    }
    lookAt_[which & 1] = direction;
    lookAtChanged_ = true;
}

void RSP::setFog(std::int16_t multiplier, std::int16_t offset) {
    fog_ = {static_cast<float>(multiplier), static_cast<float>(offset)};
    fogChanged_ = true;
}

void RSP::setGeometryMode(std::uint32_t mask) { modifyGeometryMode(~0u, mask); }
void RSP::clearGeometryMode(std::uint32_t mask) { modifyGeometryMode(~mask, 0); }

void RSP::modifyGeometryMode(std::uint32_t clearMask, std::uint32_t setMask) {
    geometryModes_.top() = (geometryModes_.top() & clearMask) | setMask;
    state_.setChangedAttribute(kAttributeGeometryMode);
}

void RSP::pushGeometryMode() { geometryModes_.push(); }

void RSP::popGeometryMode() {
    geometryModes_.pop();
    state_.setChangedAttribute(kAttributeGeometryMode);
}

void RSP::forwardOtherMode() { state_.rdp().setOtherMode(otherModes_.top().high, otherModes_.top().low); }

void RSP::setOtherMode(std::uint32_t high, std::uint32_t low) {
    otherModes_.top() = {low, high & 0xFFFFFFu};
    forwardOtherMode();
}

namespace {

// Command fields allow lengths and shifts far beyond the word; what lies outside it is not replaced.
std::uint32_t replaceField(std::uint32_t word, std::uint32_t length, std::uint32_t shift, std::uint32_t data) {
    const std::uint64_t bits = length >= 32 ? 0xFFFFFFFFull : (1ull << length) - 1;
    const std::uint64_t mask = shift >= 32 ? 0 : bits << shift;
    return static_cast<std::uint32_t>((word & ~mask) | data);
}

}  // namespace

void RSP::setOtherModeH(std::uint32_t length, std::uint32_t shift, std::uint32_t data) {
    otherModes_.top().high = replaceField(otherModes_.top().high, length, shift, data);
    forwardOtherMode();
}

void RSP::setOtherModeL(std::uint32_t length, std::uint32_t shift, std::uint32_t data) {
    otherModes_.top().low = replaceField(otherModes_.top().low, length, shift, data);
    forwardOtherMode();
}

void RSP::pushOtherMode() { otherModes_.push(); }

void RSP::popOtherMode() {
    otherModes_.pop();
    forwardOtherMode();
}

void RSP::setTexture(std::uint8_t tile, std::uint8_t level, std::uint8_t on, std::uint16_t scaleS,
                     std::uint16_t scaleT) {
    texture_ = {tile, static_cast<std::uint8_t>(level + 1), on, scaleS, scaleT};
}

void RSP::setLookAtVectors(const std::array<float, 3>& x, const std::array<float, 3>& y) {
    lookAt_ = {x, y};
    lookAtChanged_ = true;
}

void RSP::setObjRenderMode(std::uint32_t mode) {
    objRenderMode_ = mode;
    state_.setChangedAttribute(kAttributeObjRenderMode);
}

void RSP::setNoNearClipping(bool value) {
    const std::uint8_t flag = value ? 1 : 0;
    if (flag != noNearClipping_) {
        state_.flush();  // the draw calls so far were recorded under the old setting
        noNearClipping_ = flag;
    }
}

std::uint32_t RSP::directOr(std::uint32_t address, std::uint32_t resolved) const {
    return state_.directAddressing() && (address & kGuestRamBase) != 0 ? address : resolved;
}

void RSP::setColorImage(std::uint8_t fmt, std::uint8_t siz, std::uint16_t width, std::uint32_t address) {
    state_.rdp().setColorImage(fmt, siz, width, directOr(address, fromSegmentedUnaligned(address)));
}

void RSP::setTextureImage(std::uint8_t fmt, std::uint8_t siz, std::uint16_t width, std::uint32_t address) {
    state_.rdp().setTextureImage(fmt, siz, width, directOr(address, fromSegmentedUnaligned(address)));
}

void RSP::setDepthImage(std::uint32_t address) {
    const bool direct = state_.directAddressing();
    std::uint32_t r = direct && (address & kGuestRamBase) != 0 ? address : fromSegmentedUnaligned(address);
    r = direct && (r & kGuestRamBase) != 0 ? r - kGuestRamBase : r & 0xFFFFFFu;
    state_.rdp().setDepthImage(r);
}

bool RSP::branchForced() const { return forceBranch_ || state_.enhancement().forceBranch; }

void RSP::takeBranch(std::uint32_t address, DisplayListCursor& cursor) const { cursor.jumpTo(fromSegmented(address)); }

void RSP::branchZ(std::uint32_t address, std::uint32_t slot, std::uint32_t value, DisplayListCursor& cursor) {
    const Workload& workload = state_.workload();
    const std::uint32_t index = vertexIndices_[slot & 0xFF];
    if (!branchForced()) {
        const float depth = index < workload.screenPositions.size() ? workload.screenPositions[index][2] : 0.0f;
        if (!(static_cast<float>(value) * (1.0f / 65536.0f) > 1024.0f * depth)) {
            return;
        }
    }
    takeBranch(address, cursor);
}

void RSP::branchW(std::uint32_t address, std::uint32_t slot, std::uint32_t value, DisplayListCursor& cursor) {
    const Workload& workload = state_.workload();
    const std::uint32_t index = vertexIndices_[slot & 0xFF];
    if (!branchForced()) {
        const float w = index < workload.clipPositions.size() ? workload.clipPositions[index][3] : 0.0f;
        if (!(w < static_cast<float>(value))) {
            return;
        }
    }
    takeBranch(address, cursor);
}

SubpixelRect rectFromCorners(const Viewport& viewport, const std::array<std::int16_t, 4>& corners) {
    auto quarter = [](float v) { return static_cast<std::int32_t>(std::round(v * 4.0f)); };
    const std::int32_t left = quarter(viewport.translate[0] - corners[0] * viewport.scale[0]);
    const std::int32_t top = quarter(viewport.translate[1] - corners[1] * viewport.scale[1]);
    const std::int32_t right = quarter(viewport.translate[0] - corners[2] * viewport.scale[0]);
    const std::int32_t bottom = quarter(viewport.translate[1] - corners[3] * viewport.scale[1]);
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

}  // namespace Prism
