// Draw-call recording: a draw call is a run of primitives under one unchanged set of attributes.
// Setters mark what changed; the next primitive closes the pending draw call and reloads the
// marked attributes from the RSP and RDP.

#include "prism/state.h"

#include "prism/gbi_manager.h"
#include "prism/shader_preparation.h"
#include "tile_tmem_words.h"

#include <algorithm>
#include <cmath>

namespace Prism {

namespace {

bool marked(std::uint32_t mask, std::uint32_t bit) { return (mask & (1u << bit)) != 0; }

// Fixed sampler code: 3 x S mode + T mode + 1 with wrap 0, mirror 1, clamp 2.
std::uint32_t nativeSamplerCode(std::uint32_t s, std::uint32_t t) {
    auto mode = [](std::uint32_t v) { return v >= 2 ? 2u : v; };
    if (s > 3 || t > 3) {
        return 0;
    }
    return 3 * mode(s) + mode(t) + 1;
}

}  // namespace

bool State::flushIfChanged() {
    if (changedAttributes_ == 0) {
        return false;
    }
    flush();
    return true;
}

void State::resetDrawCall() {
    const DrawCall previous = drawCall_;
    drawCall_ = DrawCall{};
    // Fields the reset leaves as they are.
    drawCall_.keyCenter = previous.keyCenter;
    drawCall_.keyScale = previous.keyScale;
    drawCall_.convertK = previous.convertK;
    drawCall_.extendedRawIndex = previous.extendedRawIndex;
    drawCall_.index = previous.index;
    changedAttributes_ = kAllDrawAttributes;
}

void State::recordTextureTiles() {
    DrawCall& dc = drawCall_;
    const std::uint32_t high = rdp_.otherMode().high;
    std::uint32_t count;
    if ((high & 0x10000u) != 0) {
        count = dc.textureLevels;
    } else {
        const std::uint32_t texels = combinerTexels(dc.combine, high, false);
        count = (texels & 2u) != 0 ? 2 : texels;
    }
    dc.tileCount = count;
    if (count != 0) {
        dc.firstTile = static_cast<std::uint32_t>(workload_.tileParams.size());
        const std::size_t size = dc.firstTile + count;
        workload_.textureTiles.resize(std::max(workload_.textureTiles.size(), size));
        workload_.tileParams.resize(std::max(workload_.tileParams.size(), size));
    }
    const std::uint32_t tlutMode = high & 0xC000u;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t t = (dc.textureTile + i) & 7;
        const TileDescriptor& tile = rdp_.tile(t);
        TextureTile& record = workload_.textureTiles[dc.firstTile + i];
        record = TextureTile{};
        if (tile.line == 0) {
            continue;
        }
        record.valid = 1;
        record.tile = tile;
        record.tlutMode = tlutMode;
        const bool rgba32 = tile.siz == 3 && tile.fmt == 0;
        record.rowTexels = static_cast<std::uint16_t>(tile.line << (4 - tile.siz + (rgba32 ? 1 : 0)));
        const bool clampS = tile.masks == 0 || (tile.cms & 2) != 0;
        const bool clampT = tile.maskt == 0 || (tile.cmt & 2) != 0;
        const std::uint32_t clampWidth = clampS ? std::max(1, (tile.lrs - tile.uls + 4) / 4) : 0xFFFF;
        const std::uint32_t clampHeight = clampT ? std::max(1, (tile.lrt - tile.ult + 4) / 4) : 0xFFFF;
        const std::uint32_t maskWidth = tile.masks == 0 ? 0xFFFF : 1u << tile.masks;
        const std::uint32_t maskHeight = tile.maskt == 0 ? 0xFFFF : 1u << tile.maskt;
        record.sampledWidth = static_cast<std::uint16_t>(std::min(maskWidth, clampWidth));
        record.sampledHeight = static_cast<std::uint16_t>(std::min(maskHeight, clampHeight));
        const std::uint32_t limit = rgba32 || tlutMode != 0 ? 2048 : 4096;
        const std::uint32_t sampledBytes =
            tile.line * 8u * (record.sampledHeight - 1u) +
            ((static_cast<std::uint32_t>(record.sampledWidth) << std::min<std::uint32_t>(tile.siz, 2)) >> 1);
        record.exceedsTMEM = limit < sampledBytes ? 1 : 0;

        RDPTile& params = workload_.tileParams[dc.firstTile + i];
        params.fmt = tile.fmt;
        params.siz = tile.siz;
        params.stride = tile.line * 8u;
        params.address = tile.tmem * 8u;
        params.palette = tile.palette;
        params.masks = tile.masks == 0 ? 0 : 1u << tile.masks;
        params.maskt = tile.maskt == 0 ? 0 : 1u << tile.maskt;
        params.shifts = tileShiftScale(tile.shifts);
        params.shiftt = tileShiftScale(tile.shiftt);
        params.uls = tile.uls;
        params.ult = tile.ult;
        params.lrs = dc.textureOn ? tile.lrs : tile.uls;
        params.lrt = dc.textureOn ? tile.lrt : tile.ult;
        const std::uint32_t s = tile.cms + (tile.masks == 0 ? 2u : 0u);
        const std::uint32_t u = tile.cmt + (tile.maskt == 0 ? 2u : 0u);
        params.cms = s + (dc.textureOn ? 0u : 2u);
        params.cmt = u + (dc.textureOn ? 0u : 2u);

        bool repeatable = true;
        if (tile.masks != 0 && (tile.cms & 2) != 0) {
            repeatable = static_cast<std::uint16_t>(((tile.lrs + 4) >> 2) - (tile.uls >> 2)) ==
                         static_cast<std::uint16_t>(1u << tile.masks);
        }
        if (tile.maskt != 0 && (tile.cmt & 2) != 0) {
            repeatable = repeatable && static_cast<std::uint16_t>(((tile.lrt + 4) >> 2) - (tile.ult >> 2)) ==
                                           static_cast<std::uint16_t>(1u << tile.maskt);
        }
        // A tile whose texture memory came from an image the GPU drew samples the copy made of
        // that image's pixels; otherwise TMEM or its bound texture.
        if (framebufferLookup_ != nullptr) {
            const TmemWords words = tileTmemWords(record);
            const TMEMTileCopyMatch copy = framebufferLookup_->findTileCopy(
                words.start, words.end, record.rowTexels, tile.siz, tile.fmt, tlutMode != 0, tile.palette);
            record.readsFramebuffer = copy.busy ? 1 : 0;
            if (emulator_.copyWithGPU && copy.width != 0) {
                record.hash = copy.tileCopyId;
                record.usesTileCopy = 1;
                record.tileCopyWidth = static_cast<std::uint16_t>(std::min<std::uint32_t>(copy.width, 0xFFFF));
                record.tileCopyHeight = static_cast<std::uint16_t>(std::min<std::uint32_t>(copy.height, 0xFFFF));
                record.tileCopySiz = copy.siz;
                record.tileCopyFmt = copy.fmt;
                record.reinterpret = copy.reinterpret || tlutMode != 0 ? 1 : 0;
                params.nativeSampler = 0;
                continue;
            }
        }
        record.hash = rdp_.tileTexture(t);
        params.nativeSampler = repeatable ? nativeSamplerCode(s, u) : 0;
    }
    const auto loads = static_cast<std::uint32_t>(workload_.loadOperations.size());
    dc.loadCount += loads - workload_.loadCountAtLastUpdate;
    dc.firstLoad = loads - dc.loadCount;
    workload_.loadCountAtLastUpdate = loads;
}

void State::updateDrawCall() {
    DrawCall& dc = drawCall_;
    const std::uint32_t mask = changedAttributes_;
    const bool combineChanged = marked(mask, kAttributeCombine);
    const bool otherModeChanged = marked(mask, kAttributeOtherMode);
    if (combineChanged) {
        dc.combine = rdp_.combine();
    }
    if (otherModeChanged) {
        dc.otherModeLow = rdp_.otherMode().low;
        dc.otherModeHigh = rdp_.otherMode().high;
    }
    if (marked(mask, kAttributeGeometryMode)) {
        dc.geometryMode = rsp_.geometryMode();
    }
    if (marked(mask, kAttributePrimColor)) {
        dc.primColor = rdp_.primColor().color;
        dc.primLOD = rdp_.primColor().lod;
    }
    if (marked(mask, kAttributePrimDepth)) {
        dc.primDepth = rdp_.primDepth();
    }
    if (marked(mask, kAttributeEnvColor)) {
        dc.envColor = rdp_.envColor();
    }
    if (marked(mask, kAttributeFogColor)) {
        dc.fogColor = rdp_.fogColor();
    }
    if (marked(mask, kAttributeFillColor)) {
        dc.fillColor = rdp_.fillColor();
    }
    if (marked(mask, kAttributeBlendColor)) {
        dc.blendColor = rdp_.blendColor();
    }
    if (marked(mask, kAttributeConvert)) {
        dc.convertK = rdp_.convert();
    }
    if (marked(mask, kAttributeKey)) {
        dc.keyCenter = rdp_.keyCenter();
        dc.keyScale = rdp_.keyScale();
    }
    if (marked(mask, kAttributeScissor)) {
        const Scissor& scissor = rdp_.scissor();
        dc.scissor = scissor.rect;
        dc.scissorMode = scissor.mode;
        dc.scissorOriginLeft = scissor.leftOrigin;
        dc.scissorOriginRight = scissor.rightOrigin;
    }
    if (marked(mask, kAttributeTexture) || combineChanged || otherModeChanged) {
        recordTextureTiles();
    }
    if (marked(mask, kAttributeLights)) {
        usesLights_ = rsp_.lightCount() > 0;
    }
    if (marked(mask, kAttributeObjRenderMode)) {
        dc.objRenderMode = rsp_.objRenderMode();
    }
    if (marked(mask, kAttributeExtended)) {
        dc.extendedTriMode = rsp_.extendedTriMode();
        dc.extendedRawIndex = rsp_.extendedRawIndex();
    }
    if (marked(mask, kAttributeExtendedFlags)) {
        dc.extendedFlags = rdp_.extendedFlags();
    }
    changedAttributes_ = 0;
}

void State::accumulateLights(Projection& projection) {
    const GBI* gbi = manager_.current();
    const bool positional =
        gbi != nullptr && gbi->pointLighting && (rsp_.geometryMode() & GeometryModeBit::kPointLighting) != 0;
    const std::uint8_t count = std::min<std::uint8_t>(rsp_.lightCount(), RSP::kLights - 1);
    for (std::uint8_t i = 0; i < count; ++i) {
        const RawLight& light = rsp_.light(i);
        if (positional && light[3] != 0) {
            continue;
        }
        const std::array<float, 3> c{light[0] / 255.0f, light[1] / 255.0f, light[2] / 255.0f};
        const float w = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
        const std::array<float, 3> d{static_cast<std::int8_t>(light[8]) / 127.0f,
                                     static_cast<std::int8_t>(light[9]) / 127.0f,
                                     static_cast<std::int8_t>(light[10]) / 127.0f};
        auto same = std::find_if(projection.lightSums.begin(), projection.lightSums.end(),
                                 [&](const LightSum& s) { return s.direction == d; });
        if (same == projection.lightSums.end()) {
            projection.lightSums.push_back({d, {w * c[0], w * c[1], w * c[2]}, w});
        } else {
            for (int k = 0; k < 3; ++k) {
                same->colorSum[k] += w * c[k];
            }
            same->weightSum += w;
        }
    }
    const RawLight& ambient = rsp_.light(count);
    for (int k = 0; k < 3; ++k) {
        projection.ambientSum[k] += ambient[k] / 255.0f;
    }
    ++projection.ambientCounter;
}

void State::countInFastPathGroup(const FramebufferPair& pair) {
    if (fastPath_.texture == 0) {
        return;
    }
    if (fastPath_.drawCallCount == 0) {
        fastPath_.firstPair = static_cast<std::uint32_t>(workload_.framebufferPairs.size() - 1);
        fastPath_.firstProjection = static_cast<std::uint32_t>(pair.projections.size() - 1);
        fastPath_.firstDrawCall = static_cast<std::uint32_t>(pair.projections.back().drawCalls.size() - 1);
    }
    ++fastPath_.drawCallCount;
}

void State::beginFastPathGroup(std::uint64_t texture) {
    if (texture != fastPath_.texture) {
        flush();
        fastPath_.drawCallCount = 0;
        fastPath_.texture = texture;
    }
}

void State::endFastPathGroup() {
    if (fastPath_.texture == 0) {
        return;
    }
    flush();
    if (fastPath_.drawCallCount != 0) {
        workload_.fastPathGroups.push_back(fastPath_);
    }
    fastPath_.texture = 0;
}

void State::flush() {
    DrawCall& dc = drawCall_;
    if (dc.triangleCount == 0) {
        return;
    }
    rdp_.ensureFramebufferPair();
    FramebufferPair& pair = workload_.currentFramebufferPair();
    if (pair.projections.empty()) {
        workload_.addProjection(0, ProjectionType::None);
    }
    dc.cullBothMask = rsp_.cullBothMask();
    dc.smoothShadingMask = rsp_.smoothShadingMask();
    dc.noNearClipping = rsp_.noNearClipping();
    dc.changedAttributes = changedAttributes_;
    dc.index = static_cast<std::int32_t>(workload_.drawCallCounter++);
    pair.addDrawCall(dc);
    countInFastPathGroup(pair);
    if (usesLights_) {
        accumulateLights(pair.projections.back());
    }
    if (dc.extendedTriMode == 1) {
        markedVertices_ = true;
    } else if (dc.extendedTriMode == 2) {
        markedVertices_ = false;
    } else if (markedVertices_) {
        workload_.markedVertexCount += 3 * dc.triangleCount;
    }
    dc.rectDsdx = dc.rectDtdy = 0;
    dc.firstLoad = dc.loadCount = 0;
    dc.minWorldIndex = 0xFFFF;
    dc.maxWorldIndex = 0;
    dc.triangleCount = 0;
}

}  // namespace Prism
