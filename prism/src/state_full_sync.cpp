// Full sync: the frame boundary. The pending draw call and the framebuffer pair close, the loads
// are replayed into TMEM draw call by draw call so each texture tile can be hashed as the console
// held it, the workload is handed over and the per-frame extended state returns to its defaults.

#include "prism/state.h"

#include "prism/gbi_manager.h"
#include "prism/shader_preparation.h"
#include "tile_tmem_words.h"

#include <xxhash.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Prism {

namespace {

WorkloadFilter gWorkloadFilter = nullptr;

// TMEM range of a tile in bytes, as far as the tile can sample.
std::pair<std::uint32_t, std::uint32_t> tileTmemBytes(const TextureTile& t) {
    if (t.exceedsTMEM != 0) {
        return {0, 4096};
    }
    const TmemWords words = tileTmemWords(t);
    return {words.start * 8, (words.end - words.start) * 8};
}

// Framebuffer work queued after the last pair ended (a load from a framebuffer with no draw after it,
// RAM changes found by a list that drew nothing) belongs to this workload: left in the State it would run in the next one, and whoever inspects this
// workload (the embedding application's filter) would not see that it touches a framebuffer.
void moveLeftoverOperations(State& state, Workload& w) {
    if (state.pendingFramebufferOperations().empty() && state.pendingFramebufferErasures().empty()) {
        return;
    }
    if (w.framebufferPairs.empty()) {
        const ImageRecord& color = state.rdp().colorImage();
        w.addFramebufferPair(color.address, color.fmt, color.siz, color.width, state.rdp().depthAddress());
    }
    state.moveOperationsToPair(w.framebufferPairs.back());
}

// The texels [0 or first, end) a tile reaches along one axis, from the coordinates its draw call
// reached (none recorded: unbounded), within its clamp and mask. Wide enough that no step wraps.
struct ReachedTexels {
    std::int64_t first;
    std::int64_t end;
};

std::int64_t scaledCoordinate(std::int32_t coordinate, float scale, bool roundUp) {
    const float scaled = static_cast<float>(coordinate) * scale;
    return static_cast<std::int64_t>(roundUp ? std::ceil(scaled) : std::trunc(scaled));
}

ReachedTexels reachedTexels(std::int32_t minCoordinate, std::int32_t maxCoordinate, std::uint16_t ul, std::uint16_t lr,
                            std::uint8_t shift, std::uint8_t cm, std::uint8_t mask) {
    const std::int64_t origin = ul >> 2;
    const float scale = tileShiftScale(shift);
    ReachedTexels r{INT32_MIN, INT32_MAX};
    if (maxCoordinate >= minCoordinate) {
        r.first = scaledCoordinate(minCoordinate, scale, false) - origin;
        r.end = scaledCoordinate(maxCoordinate, scale, true) - origin;
    }
    if ((cm & 2) != 0 || mask == 0) {
        // A clamp reaches the texels from ul to lr inclusive: (lr - ul + 4) >> 2 of them, as the
        // tile's own clamp size counts them (+ 3 would drop the last one).
        r.first = std::max<std::int64_t>(r.first, 0);
        r.end = std::min<std::int64_t>(r.end, (static_cast<std::int64_t>(lr) - ul + 4) >> 2);
    }
    if (mask != 0) {
        const std::int64_t size = std::int64_t{1} << mask;
        if (r.first < 0) {
            r.end = size;
        }
        r.end = std::min(r.end, size);
    }
    return r;
}

std::uint16_t sampledSize(std::int64_t texels) {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(texels, 1, 0xFFFF));
}

// A tile copy must hold every texel the draw call reached, or the tile samples TMEM after all
// (hashed from it: the copy's id is no texture of the cache). A tile that fits a copy needs no
// TMEM; one whose mask alone made it too big for TMEM is measured by what it reached.
void checkTileReach(TextureTile& t) {
    if (t.usesTileCopy == 0 && t.exceedsTMEM == 0) {
        return;
    }
    const TileDescriptor& d = t.tile;
    const ReachedTexels s = reachedTexels(t.minS, t.maxS, d.uls, d.lrs, d.shifts, d.cms, d.masks);
    const ReachedTexels u = reachedTexels(t.minT, t.maxT, d.ult, d.lrt, d.shiftt, d.cmt, d.maskt);
    if (t.usesTileCopy != 0) {
        if (t.tileCopyWidth < s.end || t.tileCopyHeight < u.end) {
            t.usesTileCopy = 0;
            t.reinterpret = 0;
            t.hash = 0;
        } else {
            t.exceedsTMEM = 0;
        }
    }
    if (t.exceedsTMEM != 0 && (t.sampledWidth > 4096 || t.sampledHeight > 4096)) {
        t.sampledWidth = sampledSize(s.end);
        t.sampledHeight = sampledSize(u.end);
        t.exceedsTMEM = tileExceedsTMEM(d, t.sampledWidth, t.sampledHeight, t.tlutMode) ? 1 : 0;
    }
}

}  // namespace

void setWorkloadFilterCallback(WorkloadFilter filter) { gWorkloadFilter = filter; }

void State::replayLoadsAndHashTiles() {
    std::size_t loadCursor = 0;
    std::size_t tileCursor = 0;
    for (FramebufferPair& pair : workload_.framebufferPairs) {
        for (Projection& projection : pair.projections) {
            for (const DrawCall& dc : projection.drawCalls) {
                for (; loadCursor < dc.firstLoad + dc.loadCount && loadCursor < workload_.loadOperations.size();
                     ++loadCursor) {
                    rdp_.replayLoad(workload_.loadOperations[loadCursor]);
                }
                for (; tileCursor < dc.firstTile + dc.tileCount && tileCursor < workload_.textureTiles.size();
                     ++tileCursor) {
                    TextureTile& tile = workload_.textureTiles[tileCursor];
                    if (tile.valid == 0 || tile.usesTileCopy != 0 || tile.hash != 0) {
                        continue;
                    }
                    const Tmem& tmem = rdp_.tmem();
                    const auto [offset, size] = tileTmemBytes(tile);
                    tile.hash = XXH3_64bits(tmem.data() + offset, std::min<std::uint32_t>(size, 4096 - offset));
                    if (textureSink_) {
                        textureSink_(tile, tmem);
                    }
                }
            }
        }
    }
}

void State::checkTextureTiles() {
    const bool developer = user_.developerMode;
    for (std::size_t i = 0; i < workload_.textureTiles.size(); ++i) {
        TextureTile& t = workload_.textureTiles[i];
        if (t.valid == 0) {
            continue;
        }
        const auto index = static_cast<std::uint32_t>(i);
        auto message = [&](const char* format) {
            char text[256];
            std::snprintf(text, sizeof(text), format, index);
            workload_.messages.push_back({MessageKind::TextureTile, text, index, 0, 0});
        };
        const TileDescriptor& d = t.tile;
        if (developer && ((d.cms & 2) != 0 || d.masks == 0) && d.lrs < d.uls) {
            message(
                "Texture tile #%u: The tile uses horizontal clamp, but the left coordinate is a higher value than "
                "the right coordinate. Only one column of pixels can be used.");
        }
        if (developer && ((d.cmt & 2) != 0 || d.maskt == 0) && d.lrt < d.ult) {
            message(
                "Texture tile #%u: The tile uses vertical clamp, but the top coordinate is a higher value than the "
                "bottom coordinate. Only one row of pixels can be used.");
        }
        checkTileReach(t);
        if (developer && t.exceedsTMEM != 0) {
            message(
                "Texture tile #%u: The tile can sample more bytes than what TMEM can hold due to using a big mask "
                "or big clamp coordinates. Unable to provide a fast path for texture sampling.");
        }
    }
}

void State::fullSync() {
    countWork(WorkKind::FullSyncs);
    flush();
    submitFramebufferPair(PairEndReason::FullSync);
    Workload& w = workload_;
    moveLeftoverOperations(*this, w);
    w.rendererScale = frame_.rendererScale;
    w.referencePoint = {frame_.referencePoint[0], frame_.referencePoint[1], 0.0f, 0.0f};

    const bool renderToRAM =
        frame_.renderToRAMOverride == 0xFF ? emulator_.renderToRAM : frame_.renderToRAMOverride != 0;
    const bool syncToRAM = renderToRAM && !(gWorkloadFilter != nullptr && gWorkloadFilter(*this, w));

    checkTextureTiles();
    prepareDrawCalls(w);
    replayLoadsAndHashTiles();
    if (syncToRAM) {
        if (renderToRAM_) {
            renderToRAM_(w);
        }
        pendingRAMCheck_ = true;  // the next list first looks for what the game changed in RAM
    }
    w.frameRate = frame_.frameRateOverride != 0xFFFF ? frame_.frameRateOverride : viHistory_.detectedRate();
    if (viHistory_.current().visible()) {
        w.viFrameSize = viHistory_.current().frameSize();
    }
    displayListTimer_.end();
    displayListTimer_.log();
    screenTimer_.log();
    screenTimer_.clear();
    if (inspectorPass_) {
        inspectorPass_();
    }
    applyMaterialsAndLights(w);
    fillWorkloadHeader(w, false);
    presentEarly(w);  // before the hand-off, which may take the workload's contents
    if (workloadConsumer_) {
        workloadConsumer_(w);
    }
    // The rest of the list that ran this full sync counts towards the next frame.
    displayListTimer_.clear();
    displayListTimer_.start();
    ++workloadCounter_;
    manager_.setExtendedOpcode(0);
    startWorkload(workloadCounter_);
}

}  // namespace Prism
