#include "prism/shader_preparation.h"

#include "formats/combine_mode.h"
#include "formats/other_mode.h"
#include "prism/state.h"

#include <algorithm>

namespace Prism {

namespace {

// The texels an input reads, by the unified code it takes: bit 0 texel 0 (its colour or, as a
// colour input, its alpha), bit 1 texel 1.
constexpr std::uint8_t texelsOfColorCode(std::uint32_t code) {
    return static_cast<std::uint8_t>((code == kColorTexel0 || code == kColorTexel0Alpha ? 1u : 0u) |
                                     (code == kColorTexel1 || code == kColorTexel1Alpha ? 2u : 0u));
}
constexpr std::uint8_t texelsOfAlphaCode(std::uint32_t code) {
    return static_cast<std::uint8_t>((code == kColorTexel0 ? 1u : 0u) | (code == kColorTexel1 ? 2u : 0u));
}

// The same by slot and multiplexer value: every draw call whose combiner changes asks which texels
// it reads, and looking them up costs no branches.
constexpr auto kColorInputTexels = [] {
    std::array<std::array<std::uint8_t, 32>, 4> texels{};  // colour c has five bits, the others fewer
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        for (std::uint32_t raw = 0; raw < 32; ++raw) {
            texels[slot][raw] = texelsOfColorCode(colorInputCode(slot, raw));
        }
    }
    return texels;
}();
constexpr auto kAlphaInputTexels = [] {
    std::array<std::array<std::uint8_t, 8>, 4> texels{};
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        for (std::uint32_t raw = 0; raw < 8; ++raw) {
            texels[slot][raw] = texelsOfAlphaCode(alphaInputCode(raw, slot));
        }
    }
    return texels;
}();

// The texels one cycle's colour and alpha inputs read (bit 0 texel 0, bit 1 texel 1).
std::uint32_t cycleTexels(std::uint64_t combine, std::uint32_t cycle) {
    const formats::gbi::CombineMode mode = formats::gbi::CombineMode::from_pair(combine);
    const formats::gbi::CombineInputs c = mode.color(cycle), a = mode.alpha(cycle);
    return kColorInputTexels[0][c.a] | kColorInputTexels[1][c.b] | kColorInputTexels[2][c.c] |
           kColorInputTexels[3][c.d] | kAlphaInputTexels[0][a.a] | kAlphaInputTexels[1][a.b] |
           kAlphaInputTexels[2][a.c] | kAlphaInputTexels[3][a.d];
}

namespace mode_h = formats::gbi::other_mode_h;

std::uint32_t cycleTypeOf(std::uint32_t otherModeHigh) {
    return formats::gbi::OtherModeHigh{otherModeHigh}.cycle_type();
}

}  // namespace

std::uint32_t combinerTexels(std::uint64_t combine, std::uint32_t otherModeHigh, bool checkCycles) {
    const std::uint32_t cycle = cycleTypeOf(otherModeHigh);
    if (cycle == mode_h::kCycleCopy) {
        return 1;
    }
    const std::uint32_t second = cycleTexels(combine, 1);
    if (checkCycles || cycle != mode_h::kCycleOne) {
        if (cycle == mode_h::kCycleFill) {
            return 0;
        }
        if (cycle == mode_h::kCycleOne) {
            return second;
        }
        // The second cycle sees the next tile as its texel 0.
        const std::uint32_t swapped = ((second & 1u) << 1) | (second >> 1);
        return cycleTexels(combine, 0) | swapped;
    }
    return second != 0 ? 1 : 0;
}

BlenderAnalysis analyzeBlender(std::uint32_t low, std::uint32_t high) {
    const std::uint32_t cycle = cycleTypeOf(high);
    const std::uint32_t cycles = cycle == mode_h::kCycleTwo ? 2 : cycle == mode_h::kCycleOne ? 1 : 0;
    const formats::gbi::OtherModeLow mode{low};
    const bool forceBlend = mode.force_blend() != 0;
    const std::uint32_t n = forceBlend ? cycles : (cycles == 0 ? 0 : cycles - 1);
    BlenderAnalysis result;
    for (std::uint32_t k = 0; k < n; ++k) {
        const auto [p, a, m, b] = mode.blender(k);
        auto& flags = result.cycles[k];
        flags[0] = a == 3 || b == 3 || (p == m && b == 0);
        flags[1] = !flags[0] && b != 0;
        flags[2] = p == 1 || m == 1;
    }
    const auto& c0 = result.cycles[0];
    const auto& c1 = result.cycles[1];
    bool decide = false;
    if (c0[1] && c0[2]) {
        result.memoryIndependent = false;
        decide = n == 2;
    } else if (n == 2 && ((c0[2] && !c0[0]) || (c1[1] && c1[2]))) {
        result.memoryIndependent = false;
        decide = true;
    }
    if (decide) {
        const auto [p0, a0, m0, b0] = mode.blender(0);
        const auto [p1, a1, m1, b1] = mode.blender(1);
        if (p0 == 0 && m0 == 1 && a0 == 0 && b0 == 0 && p1 == 0 && m1 == 1 && a1 == 0 && b1 == 0) {
            result.fastPathMode = 1;
        } else if (m0 == 1 && b0 == 0 && p1 == 0 && m1 == 1 && b1 == 0 &&
                   (p0 == 2 || p0 == 3 || (p0 == 0 && a0 != 0) || (p0 == 0 && a0 == 0 && a1 != 0))) {
            result.fastPathMode = 2;
        }
    }
    return result;
}

bool tileExceedsTMEM(const TileDescriptor& tile, std::uint16_t width, std::uint16_t height, std::uint32_t tlutMode) {
    const std::uint32_t limit = (tile.siz == 3 && tile.fmt == 0) || tlutMode != 0 ? 2048 : 4096;
    const std::int64_t bytes = static_cast<std::int64_t>(tile.line) * 8 * (static_cast<std::int64_t>(height) - 1) +
                               ((static_cast<std::int64_t>(width) << std::min<std::uint32_t>(tile.siz, 2)) >> 1);
    return limit < bytes;
}

bool isUnscaledRect(const DrawCall& dc) {
    auto unit = [](std::uint16_t step) { return step == 0x400 || step == 0xFC00; };
    return unit(dc.rectDsdx) && unit(dc.rectDtdy);
}

void State::prepareDrawCalls(Workload& w) {
    const bool developer = user_.developerMode;
    std::uint32_t triangleIndex = 0;
    std::uint32_t rectangleIndex = 0;
    for (std::size_t pi = 0; pi < w.framebufferPairs.size(); ++pi) {
        FramebufferPair& pair = w.framebufferPairs[pi];
        for (std::size_t j = 0; j < pair.projections.size(); ++j) {
            Projection& projection = pair.projections[j];
            const bool rectangle = projection.type == ProjectionType::Rectangle;
            const bool geometry =
                projection.type == ProjectionType::Perspective || projection.type == ProjectionType::Orthographic;
            for (std::size_t di = 0; di < projection.drawCalls.size(); ++di) {
                DrawCall& d = projection.drawCalls[di];
                d.interpolationEnabled = 1;
                if (geometry) {
                    d.triangleIndexStart = triangleIndex;
                    triangleIndex += 3 * d.triangleCount;
                } else {
                    d.rectIndexStart = rectangleIndex;
                    rectangleIndex += 3 * d.triangleCount;
                }
                d.shaderCombine = d.combine;
                d.shaderOtherMode = (static_cast<std::uint64_t>(d.otherModeHigh) << 32) | d.otherModeLow;
                std::uint32_t flags = 0;
                const BlenderAnalysis blender = analyzeBlender(d.otherModeLow, d.otherModeHigh);
                if (developer && !blender.memoryIndependent && blender.fastPathMode == 0) {
                    w.messages.push_back({MessageKind::Blender,
                                          "Unable to provide a fast rendering path for blender with non-standard "
                                          "behavior. The render mode might not be intentional.",
                                          static_cast<std::uint32_t>(pi), static_cast<std::uint32_t>(j),
                                          static_cast<std::uint32_t>(di)});
                }
                const std::uint32_t high = d.otherModeHigh;
                const formats::gbi::OtherModeHigh mode{high};
                const bool bilinear = mode.texture_filter() == mode_h::kFilterBilinear;
                const bool lod = mode.texture_lod() != 0;
                const std::uint32_t filterOverride = d.extendedFlags & 6;
                flags |= rectangle ? 1u : 0u;
                if (!user_.threePointFiltering || filterOverride == 4 || (filterOverride == 2 && bilinear)) {
                    flags |= 1u << 4;
                }
                const bool oneCycle = mode.cycle_type() == mode_h::kCycleOne;
                flags |= combinerTexels(d.combine, high, oneCycle) << 17;
                flags |= blender.fastPathMode << 5;
                flags |= highPrecisionColor_ ? 1u << 29 : 0u;
                flags |= msaaCode_ << 30;
                if (lod && (enhancement_.scaleLOD || (d.extendedFlags & 8) != 0)) {
                    flags |= 1u << 28;
                }
                if (!rectangle || user_.upscale2D == UserConfiguration::Upscale2D::All || (d.extendedFlags & 1) != 0 ||
                    (user_.upscale2D == UserConfiguration::Upscale2D::ScaledOnly && !isUnscaledRect(d))) {
                    flags |= 1u << 27;
                }
                if (geometry) {
                    flags |= (d.cullBothMask & d.geometryMode) != 0 ? 1u << 2 : 0u;
                    flags |= (d.smoothShadingMask & d.geometryMode) != 0 ? 1u << 3 : 0u;
                    flags |= (d.noNearClipping & 1u) << 1;
                } else {
                    flags |= (1u << 1) | (1u << 3);
                }
                flags |= tileFlags(w, pair, d, lod);
                d.shaderFlags = flags;
                w.renderParams.push_back(renderParams(d));
                w.shaderDescriptions.push_back(shaderDescriptionOf(d));
                if (shaderSink_ && mode.cycle_type() != mode_h::kCycleFill) {
                    shaderSink_(w.shaderDescriptions.back());
                }
            }
        }
    }
}

std::uint32_t State::tileFlags(const Workload& w, FramebufferPair& pair, const DrawCall& d, bool lod) const {
    if (d.tileCount == 0 || d.firstTile + d.tileCount > w.tileParams.size()) {
        return 0;
    }
    std::uint32_t flags = 0;
    for (std::uint32_t i = 0; i < d.tileCount; ++i) {
        const TextureTile& t = w.textureTiles[d.firstTile + i];
        flags |= t.exceedsTMEM != 0 ? 1u << 8 : 0u;
        if (t.readsFramebuffer != 0 && t.usesTileCopy == 0) {
            pair.needsSync = true;
        }
    }
    const RDPTile& s0 = w.tileParams[d.firstTile];
    const RDPTile& s1 = d.tileCount >= 2 ? w.tileParams[d.firstTile + 1] : s0;
    auto addressing = [](const RDPTile& s, unsigned clampShift, unsigned samplerShift) {
        return ((s.cms & 3u) << clampShift) | ((s.cmt & 3u) << (clampShift + 2)) |
               ((s.nativeSampler & 0xFu) << samplerShift);
    };
    if (!lod || d.tileCount < 2) {
        return flags | addressing(s0, 9, 19) | addressing(s1, 13, 23);
    }
    const TextureTile& first = w.textureTiles[d.firstTile];
    bool same = true;
    for (std::uint32_t i = 1; i < d.tileCount; ++i) {
        const RDPTile& s = w.tileParams[d.firstTile + i];
        const TextureTile& t = w.textureTiles[d.firstTile + i];
        same =
            same && s.cms == s0.cms && s.cmt == s0.cmt && t.tile.fmt == first.tile.fmt && t.tile.siz == first.tile.siz;
    }
    return same ? flags | addressing(s0, 9, 19) | addressing(s0, 13, 23) : flags | (1u << 7);
}

RDPParams State::renderParams(const DrawCall& d) {
    RDPParams p;
    p.primColor = d.primColor;
    p.primLOD = d.primLOD;
    p.primDepth = d.primDepth;
    p.envColor = d.envColor;
    p.fogColor = d.fogColor;
    p.blendColor = d.blendColor;
    p.keyCenter = d.keyCenter;
    p.keyScale = d.keyScale;
    p.convertK = d.convertK;
    return p;
}

}  // namespace Prism
