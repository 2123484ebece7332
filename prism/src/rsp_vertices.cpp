// Vertex loads and triangles: the RSP records vertices with the indices of the transforms, lights,
// fog and lookAt data that apply to them, and triangles as global vertex indices of the pending
// draw call. The CPU computes clip and screen positions for branches, edits and drawn areas.

#include "prism/rsp.h"

#include "prism/gbi_manager.h"
#include "prism/guest_records.h"
#include "prism/screen_bounds.h"
#include "prism/state.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace Prism {

void RSP::appendDirtyGroup(GroupStack& group) {
    if (!group.dirty) {
        return;
    }
    Workload& workload = state_.workload();
    group.position = static_cast<std::uint32_t>(workload.transformGroups.size());
    workload.transformGroups.push_back(group.stack.top());
    group.dirty = false;
}

bool RSP::vertexRangeFits(std::uint32_t count, std::uint32_t first) {
    return first <= 255 && count != 0 && first + count <= kVertexSlots;
}

void RSP::setVertex(std::uint32_t address, std::uint32_t count, std::uint32_t first) {
    if (!vertexRangeFits(count, first)) {
        return;
    }
    const std::uint32_t source = fromSegmented(address);
    const auto guest = state_.fromRDRAM(source, count * 16);
    if (!guest) {
        return;
    }
    const GuestMemory memory = state_.memory();
    for (std::uint32_t i = 0; i < count; ++i) {
        readRawVertex(memory, *guest + GuestVertex::kSize * i, vertices_[first + i]);
    }
    recordVertices(first, first + count, source, GuestVertex::kSize, true);
}

void RSP::readRawVertex(const GuestMemory& memory, std::uint32_t a, RawVertex& v) {
    const GuestVertex vertex{memory, a};
    if (a % 4 == 0) {
        // Four whole words: each halfword and byte at its big-endian place within them.
        const std::uint32_t w0 = vertex.words[0], w1 = vertex.words[1], w2 = vertex.words[2], w3 = vertex.words[3];
        v.x = static_cast<std::int16_t>(w0 >> 16);
        v.y = static_cast<std::int16_t>(w0);
        v.z = static_cast<std::int16_t>(w1 >> 16);
        v.flag = static_cast<std::uint16_t>(w1);
        v.s = static_cast<std::int16_t>(w2 >> 16);
        v.t = static_cast<std::int16_t>(w2);
        v.color = {static_cast<std::uint8_t>(w3 >> 24), static_cast<std::uint8_t>(w3 >> 16),
                   static_cast<std::uint8_t>(w3 >> 8), static_cast<std::uint8_t>(w3)};
        return;
    }
    v.x = vertex.x;
    v.y = vertex.y;
    v.z = vertex.z;
    v.flag = vertex.flag;
    v.s = vertex.s;
    v.t = vertex.t;
    v.color = vertex.color.get();
}

void RSP::setVertexPacked(std::uint32_t address, std::uint32_t count, std::uint32_t first) {
    if (!vertexRangeFits(count, first)) {
        return;
    }
    const std::uint32_t source = fromSegmented(address) & 0xFFFFFCu;
    const auto guest = state_.fromRDRAM(source, count * GuestPackedVertex::kSize);
    if (!guest) {
        return;
    }
    const GuestMemory memory = state_.memory();
    for (std::uint32_t i = 0; i < count; ++i) {
        const GuestPackedVertex packed{memory, *guest + GuestPackedVertex::kSize * i};
        RawVertex& v = vertices_[first + i];
        v.x = packed.x;
        v.y = packed.y;
        v.z = packed.z;
        v.s = packed.s;
        v.t = packed.t;
        // The colour is an index into the colour table; an entry outside guest RAM leaves it.
        if (const auto color = state_.fromRDRAM(vertexColorBase_ + packed.color_offset, 4)) {
            v.color = {memory.u8(*color), memory.u8(*color + 1), memory.u8(*color + 2), memory.u8(*color + 3)};
        }
    }
    recordVertices(first, first + count, source, GuestPackedVertex::kSize, true);
}

void RSP::setVertexWithDelta(std::uint32_t address, std::uint32_t count, std::uint32_t first) {
    if (!vertexRangeFits(count, first)) {
        return;
    }
    const std::uint32_t source = fromSegmented(address);
    const auto guest = state_.fromRDRAM(source, count * GuestDeltaVertex::kSize);
    if (!guest) {
        return;
    }
    const GuestMemory memory = state_.memory();
    Workload& workload = state_.workload();
    for (std::uint32_t i = 0; i < count; ++i) {
        const GuestDeltaVertex delta{memory, *guest + GuestDeltaVertex::kSize * i};
        RawVertex& v = vertices_[first + i];
        readRawVertex(memory, delta.address(), v);
        workload.positionDeltas.push_back({static_cast<float>(v.x - delta.second_x),
                                           static_cast<float>(v.y - delta.second_y),
                                           static_cast<float>(v.z - delta.second_z)});
        workload.texcoordDeltas.push_back({0.0f, 0.0f});
    }
    recordVertices(first, first + count, source, GuestDeltaVertex::kSize, false);
}

void RSP::setVertexOverride(bool enabled, std::uint32_t slot, std::uint32_t array, std::uint32_t base) {
    if (slot >= overrides_.size()) {
        return;  // only positions (0) and position deltas (1) can be overridden
    }
    overrides_[slot] = {fromSegmented(array), fromSegmentedUnaligned(base), enabled};
}

void RSP::applyOverrides(std::size_t firstRecord, std::uint32_t count, std::uint32_t source, std::uint32_t sourceSize) {
    Workload& workload = state_.workload();
    const GuestMemory memory = state_.memory();
    for (std::size_t which = 0; which < overrides_.size(); ++which) {
        const VertexOverride& o = overrides_[which];
        if (!o.enabled || source < o.base) {
            continue;
        }
        const std::uint32_t firstVertex = (source - o.base) / sourceSize;
        constexpr std::uint32_t kEntry = GuestOverrideVector::kSize;
        const auto guest = state_.fromRDRAM(o.array + kEntry * firstVertex, kEntry * count);
        if (!guest) {
            continue;
        }
        auto& target = which == 0 ? workload.positions : workload.positionDeltas;
        for (std::uint32_t k = 0; k < count; ++k) {
            const GuestOverrideVector entry{memory, *guest + kEntry * k};
            target[firstRecord + k] = entry.values.get();
        }
    }
}

void RSP::recordWorldMatrix(Workload& workload) {
    if (combinedStale_) {
        computeModelViewProjection();
        worldIndex_ = static_cast<std::uint16_t>(workload.worldMatrices.size());
        workload.worldMatrices.push_back(multiply(modelView_[modelViewSize_ - 1].matrix, extViewProjection_));
    } else if (combinedForced_) {
        combinedForced_ = false;
        ProjectionSlot& slot = projections_.top();
        if (!inverseProjectionValid_) {
            slot.inverse = inverse(slot.projection);
            inverseProjectionValid_ = true;
        }
        worldIndex_ = static_cast<std::uint16_t>(workload.worldMatrices.size());
        workload.worldMatrices.push_back(multiply(multiply(combined_, slot.inverse), extViewProjection_));
    } else {
        return;
    }
    const ModelViewSlot& top = modelView_[modelViewSize_ - 1];
    workload.addressMap.emplace(top.physical, static_cast<std::uint32_t>(workload.worldGroupPositions.size()));
    workload.worldGroupPositions.push_back(groups_[0].position);
    workload.worldSegmentedAddresses.push_back(top.segmented);
    workload.worldPhysicalAddresses.push_back(top.physical);
    workload.worldFirstVertices.push_back(static_cast<std::uint32_t>(workload.vertexCount()));
}

void RSP::recordLights(Workload& workload, bool pointLights) {
    if (!lightsChanged_) {
        return;
    }
    lightIndex_ = static_cast<std::uint16_t>(workload.lights.size());
    // A count beyond the eight light records takes the last one as the ambient light.
    const std::uint32_t records = std::min<std::uint32_t>(lightCount_ + 1u, kLights);
    recordedLightCount_ = static_cast<std::uint8_t>(records);
    for (std::uint32_t i = 0; i < records; ++i) {
        const RawLight& raw = lights_[i];
        LightRecord record;
        record.color = {raw[0] / 255.0f, raw[1] / 255.0f, raw[2] / 255.0f};
        record.copyColor = {raw[4] / 255.0f, raw[5] / 255.0f, raw[6] / 255.0f};
        if (pointLights && raw[3] != 0) {
            auto s16At = [&](int offset) {
                return static_cast<float>(static_cast<std::int16_t>((raw[offset] << 8) | raw[offset + 1]));
            };
            record.dirPos = {s16At(8), s16At(10), s16At(12)};
            record.kc = raw[3];
            record.kl = raw[7];
            record.kq = raw[14];
        } else {
            record.dirPos = throughAffine(static_cast<std::int8_t>(raw[8]), static_cast<std::int8_t>(raw[9]),
                                          static_cast<std::int8_t>(raw[10]));
        }
        workload.lights.push_back(record);
    }
    lightsChanged_ = false;
    state_.setChangedAttribute(kAttributeLights);
}

void RSP::recordFog(Workload& workload) {
    if (fogChanged_) {
        fogIndex_ = static_cast<std::uint16_t>(workload.fogs.size() + 1);
        workload.fogs.push_back(fog_);
        fogChanged_ = false;
    }
}

void RSP::recordLookAt(Workload& workload) {
    if (lookAtChanged_) {
        lookAtIndex_ = static_cast<std::uint16_t>(workload.lookAts.size());
        const auto x = throughAffine(lookAt_[0][0], lookAt_[0][1], lookAt_[0][2]);
        const auto y = throughAffine(lookAt_[1][0], lookAt_[1][1], lookAt_[1][2]);
        workload.lookAts.push_back({{x[0], x[1], x[2], 0.0f}, {y[0], y[1], y[2], 0.0f}});
        lookAtChanged_ = false;
    }
}

void RSP::recordVertices(std::uint32_t first, std::uint32_t end, std::uint32_t source, std::uint32_t sourceSize,
                         bool zeroDeltas) {
    Workload& workload = state_.workload();
    appendDirtyGroup(groups_[0]);
    recordWorldMatrix(workload);
    if (currentProjection_ < 0 || projectionChanged_ || viewportChanged_) {
        state_.flush();
        addProjection(projectionType());
    }

    const std::uint32_t g = geometryModes_.top();
    const GBI* gbi = state_.gbiManager().current();
    const bool pointLights = gbi != nullptr && gbi->pointLighting && (g & GeometryModeBit::kPointLighting) != 0;
    const bool lighting = (g & GeometryModeBit::kLighting) != 0;
    const bool textureGen = lighting && (g & GeometryModeBit::kTextureGen) != 0;
    std::uint16_t lightIndex = 0;
    std::uint8_t lightCount = 0;
    if (lighting) {
        recordLights(workload, pointLights);
        lightIndex = lightIndex_;
        lightCount = recordedLightCount_;
    }
    std::uint16_t fogIndex = 0;
    if ((g & GeometryModeBit::kFog) != 0) {
        recordFog(workload);
        fogIndex = fogIndex_;
    }
    std::uint16_t lookAtWord = 0;
    if (textureGen) {
        recordLookAt(workload);
        lookAtWord = static_cast<std::uint16_t>(1u | ((g & GeometryModeBit::kTextureGenLinear) != 0 ? 2u : 0u) |
                                                (lookAtIndex_ << 2));
    }

    const std::size_t base = workload.vertexCount();
    const Viewport& viewport = viewports_.top().viewport;
    const float scaleS = static_cast<float>(texture_.scaleS);
    const float scaleT = static_cast<float>(texture_.scaleT);
    constexpr float kTexcoordScale = 1.0f / 2097152.0f;  // S10.5 coordinates times 0.16 scales
    // The arrays grow straight into their records, never value-initialised first, each in a loop
    // of its own that keeps its end in a register (a colour's byte stores may alias anything).
    const std::uint32_t count = end - first;
    state_.countWork(WorkKind::Vertices, count);
    const auto repeat = [count](auto& array, const auto value) { array.insert(array.end(), count, value); };
    if (zeroDeltas) {
        repeat(workload.positionDeltas, std::array<float, 3>{0.0f, 0.0f, 0.0f});
        repeat(workload.texcoordDeltas, std::array<float, 2>{0.0f, 0.0f});
    }
    repeat(workload.projectionIndices, projectionIndex_);
    repeat(workload.worldIndices, worldIndex_);
    repeat(workload.fogIndices, fogIndex);
    repeat(workload.lightIndices, lightIndex);
    repeat(workload.lightCounts, lightCount);
    repeat(workload.lookAtWords, lookAtWord);
    for (std::uint32_t slot = first; slot < end; ++slot) {
        const RawVertex& v = vertices_[slot];
        workload.positions.push_back({static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
    }
    for (std::uint32_t slot = first; slot < end; ++slot) {
        const RawVertex& v = vertices_[slot];
        if (textureGen) {
            workload.texcoords.push_back({scaleS, scaleT});
        } else {
            workload.texcoords.push_back(
                {scaleS * static_cast<float>(v.s) * kTexcoordScale, static_cast<float>(v.t) * scaleT * kTexcoordScale});
        }
    }
    for (std::uint32_t slot = first; slot < end; ++slot) {
        workload.colors.push_back(vertices_[slot].color);
    }
    for (std::uint32_t k = 0; k < count; ++k) {
        vertexIndices_[first + k] = static_cast<std::uint32_t>(base + k);
        usedVertices_.reset(first + k);
    }
    applyOverrides(base, count, source, sourceSize);
    // Clip and screen positions from the final model positions; w = 0 is left to the float rules
    // (the drawn-area bounds clamp what that gives).
    for (std::uint32_t k = 0; k < count; ++k) {
        const auto& p = workload.positions[base + k];
        const Vector4 clip = transformPoint(p[0], p[1], p[2], combined_);
        const float w = clip[3];
        workload.clipPositions.push_back(clip);
        workload.screenPositions.push_back({clip[0] / w * viewport.scale[0] + viewport.translate[0],
                                            -clip[1] / w * viewport.scale[1] + viewport.translate[1],
                                            clip[2] / w * viewport.scale[2] + viewport.translate[2], 0.0f});
    }
}

void RSP::modifyVertex(std::uint16_t slot, std::uint32_t offset, std::uint32_t value) {
    if (slot >= kVertexSlots) {
        return;
    }
    Workload& workload = state_.workload();
    std::uint32_t index = vertexIndices_[slot];
    if (index >= workload.vertexCount()) {
        return;  // never loaded into this workload
    }
    if (usedVertices_.test(slot)) {
        // Triangles already recorded keep the old record; the slot continues with a copy.
        auto duplicate = [index](auto& array) { array.push_back(array[index]); };
        duplicate(workload.positions);
        duplicate(workload.positionDeltas);
        duplicate(workload.texcoords);
        duplicate(workload.texcoordDeltas);
        duplicate(workload.colors);
        duplicate(workload.projectionIndices);
        duplicate(workload.worldIndices);
        duplicate(workload.fogIndices);
        duplicate(workload.lightIndices);
        duplicate(workload.lightCounts);
        duplicate(workload.lookAtWords);
        duplicate(workload.clipPositions);
        duplicate(workload.screenPositions);
        index = static_cast<std::uint32_t>(workload.vertexCount() - 1);
        vertexIndices_[slot] = index;
        usedVertices_.reset(slot);
    }
    switch (offset) {
        case 16:  // G_MWO_POINT_RGBA
            workload.colors[index] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                      static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
            workload.fogIndices[index] = 0;
            workload.lightIndices[index] = 0;
            workload.lightCounts[index] = 0;
            break;
        case 20:  // G_MWO_POINT_ST
            workload.texcoords[index] = {static_cast<float>(static_cast<std::int16_t>(value >> 16)) / 32.0f,
                                         static_cast<float>(static_cast<std::int16_t>(value & 0xFFFF)) / 32.0f};
            workload.lookAtWords[index] = 0;
            break;
        case 24:  // G_MWO_POINT_XYSCREEN
            workload.screenEdits.push_back({index * 2, value});
            workload.screenPositions[index][0] = static_cast<float>(static_cast<std::int16_t>(value >> 16)) / 4.0f;
            workload.screenPositions[index][1] = static_cast<float>(static_cast<std::int16_t>(value & 0xFFFF)) / 4.0f;
            break;
        case 28:  // G_MWO_POINT_ZSCREEN
            workload.screenEdits.push_back({index * 2 + 1, value});
            workload.screenPositions[index][2] = static_cast<float>(value) * (1.0f / 65536.0f);
            break;
        default:
            break;
    }
}

void RSP::drawExtendedTri(std::uint8_t slot) {
    extendedTriMode_ = 1;
    extendedRawIndex_ = vertexIndices_[slot];
    state_.setChangedAttribute(kAttributeExtended);
    drawIndexedTri(slot, slot, slot, false);
    extendedTriMode_ = 0;
    state_.setChangedAttribute(kAttributeExtended);
}

void RSP::drawExtendedRawTri() {
    extendedTriMode_ = 2;
    state_.setChangedAttribute(kAttributeExtended);
    drawIndexedTri(extendedRawIndex_, extendedRawIndex_, extendedRawIndex_, true);
    extendedTriMode_ = 0;
    state_.setChangedAttribute(kAttributeExtended);
}

void RSP::addProjection(ProjectionType type) {
    Workload& workload = state_.workload();
    appendDirtyGroup(groups_[1]);
    if (projectionChanged_ || viewportChanged_ || currentProjection_ < 0) {
        const ProjectionSlot& slot = projections_.top();
        projectionIndex_ = static_cast<std::uint16_t>(workload.projectionTransforms[0].size());
        workload.addressMap.emplace(slot.physical,
                                    static_cast<std::uint32_t>(workload.projectionGroupPositions.size()));
        // Relative to the port's own view and projection, so that frame processing can put them back.
        workload.projectionTransforms[0].push_back(multiply(extInverseView_, slot.viewEstimate));
        workload.projectionTransforms[1].push_back(multiply(extInverseProjection_, slot.projectionEstimate));
        workload.projectionTransforms[2].push_back(multiply(extInverseViewProjection_, slot.projection));
        workload.projectionGroupPositions.push_back(groups_[1].position);
        workload.viewports.push_back(viewports_.top().viewport);
        workload.viewportOrigins.push_back(viewports_.top().origin);
        workload.clipRatios.push_back(clipRatios_);
        projectionChanged_ = viewportChanged_ = false;
    }
    state_.rdp().ensureFramebufferPair();
    currentProjection_ = static_cast<std::int32_t>(workload.addProjection(projectionIndex_, type));
}

SubpixelRect RSP::viewportRect() const {
    struct Cache {
        Viewport viewport;
        std::array<std::int16_t, 4> ratios{};
        SubpixelRect rect;
        bool valid = false;
    };
    static_assert(std::is_trivially_destructible_v<Cache>);
    thread_local Cache cache;
    const Viewport& viewport = viewports_.top().viewport;
    if (!cache.valid || !(cache.viewport == viewport) || cache.ratios != clipRatios_) {
        cache = {viewport, clipRatios_, rectFromCorners(viewport, clipRatios_), true};
    }
    return cache.rect;
}

void RSP::growDrawnAreas(const std::array<std::uint32_t, 3>& indices) {
    const Scissor& scissor = state_.rdp().scissor();
    if (scissor.rect.isNull()) {
        return;
    }
    const Workload& workload = state_.workload();
    FramebufferPair& pair = state_.workload().currentFramebufferPair();
    pair.scissorUnion.merge(scissor.rect);
    const std::array<Vector4, 3> points{workload.screenPositions[indices[0]], workload.screenPositions[indices[1]],
                                        workload.screenPositions[indices[2]]};
    const SubpixelRect triangle = screenBounds(points.data(), points.size());
    const SubpixelRect drawn = triangle.intersection(scissor.rect).intersection(viewportRect());
    if (drawn.isNull()) {
        return;
    }
    pair.drawColorRect.merge(drawn);
    if ((otherModes_.top().low & kOtherModeZUpdate) != 0) {
        pair.drawDepthRect.merge(drawn);
    }
}

void RSP::drawIndexedTri(std::uint32_t a, std::uint32_t b, std::uint32_t c, bool raw) {
    const std::uint32_t g = geometryModes_.top();
    if (cullBothMask_ != 0 && (g & cullBothMask_) == cullBothMask_) {
        return;
    }
    RDP& rdp = state_.rdp();
    rdp.checkFramebufferPair();
    Workload& workload = state_.workload();
    if (!workload.currentFramebufferPair().lastProjectionMatches(projectionIndex_, projectionType())) {
        state_.flush();
        addProjection(projectionType());
    }
    DrawCall& drawCall = state_.drawCall();
    if (drawCall.textureOn != texture_.on || drawCall.textureTile != texture_.tile ||
        drawCall.textureLevels != texture_.levels) {
        drawCall.textureOn = texture_.on;
        drawCall.textureTile = texture_.tile;
        drawCall.textureLevels = texture_.levels;
        state_.setChangedAttribute(kAttributeTexture);
    }
    if (state_.flushIfChanged()) {
        state_.updateDrawCall();
    }
    std::array<std::uint32_t, 3> indices{a, b, c};
    if ((g & cullBothMask_) == cullFrontMask_ && cullFrontMask_ != 0) {
        std::swap(indices[0], indices[2]);
    }
    if (!raw) {
        for (std::uint32_t& index : indices) {
            const std::uint32_t slot = index & 0xFF;
            usedVertices_.set(slot);
            index = vertexIndices_[slot];
        }
    }
    for (std::uint32_t index : indices) {
        if (index >= workload.vertexCount()) {
            return;  // a slot never loaded into this workload: nothing to draw with
        }
    }
    state_.countWork(WorkKind::Triangles);
    for (std::uint32_t index : indices) {
        rdp.extendTileTexcoordBounds(workload.texcoords[index][0], workload.texcoords[index][1]);
        workload.faceIndices.push_back(index);
        const std::uint16_t world = workload.worldIndices[index];
        drawCall.minWorldIndex = std::min(drawCall.minWorldIndex, world);
        drawCall.maxWorldIndex = std::max(drawCall.maxWorldIndex, world);
    }
    bool visible = true;
    if ((g & cullBothMask_) != 0) {
        const Vector4& p0 = workload.screenPositions[indices[0]];
        const Vector4& p1 = workload.screenPositions[indices[1]];
        const Vector4& p2 = workload.screenPositions[indices[2]];
        const float d1x = p1[0] - p0[0], d1y = p1[1] - p0[1];
        const float d2x = p2[0] - p0[0], d2y = p2[1] - p0[1];
        visible = d1y * d2x - d2y * d1x >= 0.0f;
    }
    if (visible) {
        growDrawnAreas(indices);
    }
    ++drawCall.triangleCount;
}

}  // namespace Prism
