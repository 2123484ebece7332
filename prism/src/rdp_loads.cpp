// Texture-memory loads. A command records the load; full sync replays the records in order and
// each writes TMEM byte for byte as the console would: odd rows with their 32-bit words swapped,
// 32-bit RGBA texels split into a red-green half and a blue-alpha half.

#include "prism/rdp.h"

#include "load_geometry.h"
#include "prism/state.h"

#include <cstdio>

namespace Prism {

namespace {

constexpr std::uint32_t kUpperHalf = 0x800;

// Writes into TMEM at a running byte address with the swap of the current row.
class TmemWriter {
public:
    TmemWriter(Tmem& tmem, const LoadGeometry& g) : tmem_(tmem), rgba32_(g.rgba32), mask_(g.addressMask) {}

    std::uint32_t address = 0;
    std::uint32_t swap = 0;

    // Eight source bytes: one 64-bit word, or two RGBA32 texels split between the halves.
    void word(const std::array<std::uint8_t, 8>& b) {
        if (rgba32_) {
            const std::array<std::uint8_t, 4> low{b[0], b[1], b[4], b[5]}, high{b[2], b[3], b[6], b[7]};
            for (std::uint32_t k = 0; k < 4; ++k) {
                const std::uint32_t a = ((address + k) ^ swap) & 0x7FF;
                tmem_[a] = low[k];
                tmem_[a | kUpperHalf] = high[k];
            }
            address = (address + 4) & 0x7FF;
            return;
        }
        for (std::uint32_t k = 0; k < 8; ++k) {
            tmem_[((address + k) ^ swap) & 0xFFF] = b[k];
        }
        address = (address + 8) & 0xFFF;
    }
    // One 16-bit palette entry, written four times over a 64-bit word (RGBA32: twice into each half).
    void entry(std::uint8_t p, std::uint8_t q) { word({p, q, p, q, p, q, p, q}); }
    std::uint32_t mask() const { return mask_; }

private:
    Tmem& tmem_;
    bool rgba32_;
    std::uint32_t mask_;
};

}  // namespace

void RDP::recordLoad(LoadType type, std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs,
                     std::uint16_t fourth) {
    TileDescriptor& descriptor = tiles_[tile & 7];
    descriptor.uls = uls;
    descriptor.ult = ult;
    descriptor.lrs = lrs;
    descriptor.lrt = fourth;
    if ((type == LoadType::Block && (lrs < uls || lrs >= 2048)) || (type == LoadType::Tile && lrs < uls)) {
        return;
    }
    state_.countWork(WorkKind::TextureLoads);
    Workload& workload = state_.workload();
    const auto index = static_cast<std::uint32_t>(workload.loadOperations.size());
    if (state_.user().developerMode) {
        auto warn = [&](const char* format, auto... arguments) {
            char text[256];
            std::snprintf(text, sizeof(text), format, index, arguments...);
            workload.messages.push_back({MessageKind::LoadOperation, text, index, 0, 0});
        };
        const unsigned imageSiz = textureImage_.siz, tileSiz = descriptor.siz, tileIndex = tile & 7u;
        if (type == LoadType::Block && imageSiz != tileSiz) {
            warn(
                "Load Operation #%u: RDP::loadBlock called with texture image siz %u and tile descriptor #%u with siz "
                "%u. Pixel size mismatch might not work correctly.",
                imageSiz, tileIndex, tileSiz);
        } else if (type == LoadType::Tile && imageSiz != tileSiz) {
            warn(
                "Load Operation #%u: RDP::loadTile called with texture image siz %u and tile descriptor #%u with siz "
                "%u. Pixel size mismatch might not work correctly.",
                imageSiz, tileIndex, tileSiz);
        } else if (type == LoadType::TLUT) {
            if (imageSiz != 2) {
                warn(
                    "Load Operation #%u: RDP::loadTLUT called with incorrect texture image siz %u. Loading TLUTs that "
                    "don't use 16-bit formats might not work correctly.",
                    imageSiz);
            }
            if (tileSiz != 0) {
                warn(
                    "Load Operation #%u: RDP::loadTLUT called with incorrect tile descriptor #%u with siz %u. Loading "
                    "TLUTs that don't use 4-bit formats as their tile size might not work correctly.",
                    tileIndex, tileSiz);
            }
        }
    }
    const LoadGeometry g = type == LoadType::Block
                               ? blockGeometry(descriptor, textureImage_)
                               : rectangleGeometry(descriptor, textureImage_, type == LoadType::TLUT);
    if (g.end > g.source) {
        checkImageOverlap(static_cast<std::uint32_t>(g.source), static_cast<std::uint32_t>(g.end));
        recordFramebufferSource(*this, state_, type, descriptor, g);
    }
    workload.loadOperations.push_back(
        {type, descriptor, textureImage_, static_cast<std::uint8_t>(tile & 7), uls, ult, lrs, fourth});
    mark(kAttributeTexture);
}

void RDP::loadBlock(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs, std::uint16_t dxt) {
    recordLoad(LoadType::Block, tile, uls, ult, lrs, dxt);
}

void RDP::loadTile(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs, std::uint16_t lrt) {
    recordLoad(LoadType::Tile, tile, uls, ult, lrs, lrt);
}

void RDP::loadTLUT(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs, std::uint16_t lrt) {
    recordLoad(LoadType::TLUT, tile, uls, ult, lrs, lrt);
}

void RDP::replayLoad(const LoadOperation& operation) {
    loadTable_[operation.tile.tmem & 511] = operation;
    const TileDescriptor& tile = operation.tile;
    const bool block = operation.type == LoadType::Block;
    const bool palette = operation.type == LoadType::TLUT;
    LoadGeometry g =
        block ? blockGeometry(tile, operation.texture) : rectangleGeometry(tile, operation.texture, palette);
    // A row count of zero or less (the lower edge above the upper one) loads nothing; so does a
    // range that reaches outside guest RAM.
    if (g.rows <= 0 || g.readEnd <= g.source || g.source < 0 || g.readEnd - g.source > 0xFFFFFFFF ||
        !state_.fromRDRAM(static_cast<std::uint32_t>(g.source), static_cast<std::uint32_t>(g.readEnd - g.source))) {
        return;
    }
    const GuestMemory memory = state_.memory();
    const std::uint32_t base = kGuestRamBase + static_cast<std::uint32_t>(g.source);
    TmemWriter writer(tmem_, g);
    auto sourceWord = [&](std::uint32_t at) {
        std::array<std::uint8_t, 8> bytes{};
        for (std::uint32_t k = 0; k < 8; ++k) {
            bytes[k] = memory.u8(at + k);
        }
        return bytes;
    };
    if (block) {
        writer.address = g.tmemStart;
        std::uint32_t counter = 0;
        for (std::uint32_t w = 0; w < g.units; ++w) {
            writer.word(sourceWord(base + 8 * w));
            counter += tile.lrt;
            while (counter >= 2048) {
                writer.address = (writer.address + tile.line * 8u) & writer.mask();
                counter -= 2048;
                writer.swap ^= 4;
            }
        }
        return;
    }
    // Only the last rows that fit in TMEM survive a load taller than TMEM.
    const std::uint32_t stride = tile.line * (palette ? 32u : 8u);
    const std::uint32_t rowTmemBytes = g.units * (g.rgba32 ? 4u : 8u);
    std::uint32_t rowStart = g.tmemStart;
    std::uint32_t source = base;
    std::uint32_t swap = 0;
    std::int32_t rows = g.rows;
    if (stride != 0 && rowTmemBytes <= stride) {
        const auto fit = static_cast<std::int32_t>((stride + (g.rgba32 ? 2047u : 4095u)) / stride);
        const std::int32_t skipped = rows - fit;
        if (skipped > 0) {
            source += static_cast<std::uint32_t>(skipped) * g.rowBytes;
            rowStart = (rowStart + static_cast<std::uint32_t>(skipped) * stride) & g.addressMask;
            swap = (skipped & 1) != 0 ? 4 : 0;
            rows = fit;
        }
    }
    for (std::int32_t row = 0; row < rows; ++row) {
        writer.address = rowStart;
        writer.swap = swap;
        for (std::uint32_t u = 0; u < g.units; ++u) {
            if (palette) {
                writer.entry(memory.u8(source + 2 * u), memory.u8(source + 2 * u + 1));
            } else {
                writer.word(sourceWord(source + 8 * u));
            }
        }
        swap ^= 4;
        rowStart = (rowStart + stride) & g.addressMask;
        source += g.rowBytes;
    }
}

}  // namespace Prism
