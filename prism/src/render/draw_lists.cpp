#include "prism/render/draw_lists.h"

#include <cmath>

#include "formats/other_mode.h"
#include "prism/rsp.h"

namespace Prism {

namespace {

constexpr std::uint16_t kOriginRepeat = 2049;
constexpr std::uint16_t kOriginRepeatWide = 2050;  // repeats every 162 native pixels
constexpr std::uint16_t kOriginFullWidth = 2051;
constexpr std::uint16_t kOriginQuarter = 2052;
constexpr std::uint16_t kOriginThreeQuarters = 2053;

// In whole pixels: a fill or copy rectangle ends inside its last pixel (a full-screen clear of
// pixels 0 to 319 ends a quarter pixel short of the scissor's 320), and still covers the edge.
bool reachesEdges(const SubpixelRect& rect, const SubpixelRect& extent) {
    return rect.left(false) <= extent.left(false) && rect.right(true) >= extent.right(true);
}

std::int32_t roundToInt(float value) { return static_cast<std::int32_t>(std::round(value)); }

bool samplesTileCopy(const Workload& workload, const DrawCall& drawCall) {
    for (std::uint32_t i = 0; i < drawCall.tileCount; ++i) {
        const std::size_t tile = static_cast<std::size_t>(drawCall.firstTile) + i;
        if (tile < workload.textureTiles.size() && workload.textureTiles[tile].usesTileCopy != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

struct DrawListBuilder::PairFrame {
    const DrawListRequest& request;
    const FramebufferPair& pair;
    float W;  // the pair's viewport width: the native width at the horizontal scale
    float H;
    float m;  // how much wider the target is than the source
    float w;  // the left edge of the unwidened area
    bool widescreen;

    ScreenMapping mapping(float horizontalScale) const {
        return {request.resolutionScale, request.nativeWidth, horizontalScale, request.extensionFactor};
    }
};

struct DrawListBuilder::ProjectionFrame {
    ProjectionType type;
    float horizontalScale;
    std::array<float, 2> screenScale;
    std::array<float, 2> screenOffset;
    FloatViewport viewport;
};

void DrawListBuilder::reset() {
    draws.clear();
    renderIndices.clear();
    testIndexPosition_ = 0;
    openTestGroup_ = -1;
}

void DrawListBuilder::build(const DrawListRequest& request, std::vector<std::uint32_t>& drawList,
                            FloatViewport& viewport) {
    const Workload& workload = *request.workload;
    const FramebufferPair& pair = workload.framebufferPairs[request.pairIndex];
    const float sx = request.resolutionScale[0];
    const float sy = request.resolutionScale[1];
    const float nativeWidth = static_cast<float>(request.nativeWidth);
    const float W = nativeWidth * sx;
    const float H = static_cast<float>(request.targetHeight);
    viewport = {0.0f, 0.0f, W, H, 0.0f, 1.0f};

    const SubpixelRect& extent = pair.scissorUnion;
    const float aspectRatio = request.targetAspectRatio / request.sourceAspectRatio;
    bool widened = request.nativeWidth == 320;
    if (!widened && !extent.isNull()) {
        const auto extentWidth = static_cast<float>(extent.width(false, true));
        const auto extentHeight = static_cast<float>(extent.height(false, true));
        widened = extentHeight > 0 && std::fabs((extentWidth / extentHeight) / request.sourceAspectRatio - 1.0f) < 0.1f;
    }
    const PairFrame frame{request,
                          pair,
                          W,
                          H,
                          widened ? aspectRatio : 1.0f,
                          W / 2.0f - nativeWidth * sy / 2.0f,
                          request.targetAspectRatio > request.sourceAspectRatio * 1.01f};

    std::uint32_t handled = 0;
    for (const Projection& projection : pair.projections) {
        if (handled >= request.drawCallLimit) {
            break;
        }
        if (projection.rect.isNull()) {
            continue;
        }
        ProjectionFrame p{projection.type, 1.0f / frame.m, {1.0f, 1.0f}, {1.0f / W, -1.0f / H}, viewport};
        const bool geometry =
            projection.type == ProjectionType::Perspective || projection.type == ProjectionType::Orthographic;
        const std::uint32_t vi = projection.projectionIndex;
        if (geometry && vi < workload.viewports.size() && vi < workload.clipRatios.size() &&
            vi < workload.viewportOrigins.size()) {
            const SubpixelRect viewportRect = rectFromCorners(workload.viewports[vi], workload.clipRatios[vi]);
            const SubpixelRect clipped = viewportRect.intersection(projection.rect);
            const bool spans = !clipped.isEmpty() && reachesEdges(clipped, extent);
            const bool landscape = (clipped.lry - clipped.uly) < (clipped.lrx - clipped.ulx);
            const auto origin = static_cast<std::uint16_t>(workload.viewportOrigins[vi]);
            if ((origin == kOriginNone && projection.type == ProjectionType::Perspective) || (spans && landscape)) {
                p.horizontalScale = 1.0f;
            } else {
                p.screenScale[0] = nativeWidth * sy / W;
                if (origin < kOriginNone) {
                    const float c = request.extensionFactor;
                    const float w = frame.w;
                    p.screenOffset[0] =
                        (static_cast<float>(origin) * w / 512.0f * c + (1.0f - c) * w - w) / (W / 2.0f) + 1.0f / W;
                }
            }
            p.viewport = scaledViewport(viewportRect, frame.mapping(p.horizontalScale), 0.0f, origin, origin);
        }
        for (const DrawCall& drawCall : projection.drawCalls) {
            if (handled >= request.drawCallLimit) {
                break;
            }
            ++handled;
            drawList.push_back(static_cast<std::uint32_t>(draws.size()));
            buildDraw(frame, p, drawCall);
        }
    }
}

void DrawListBuilder::buildDraw(const PairFrame& frame, const ProjectionFrame& p, const DrawCall& dc) {
    renderIndices.push_back(
        {static_cast<std::uint32_t>(dc.index), dc.triangleIndexStart, dc.firstTile, dc.tileCount, dc.highlightColor});
    RendererDraw draw;
    draw.screenScale = p.screenScale;
    draw.screenOffset = p.screenOffset;
    if (formats::gbi::OtherModeHigh{dc.otherModeHigh}.cycle_type() == formats::gbi::other_mode_h::kCycleFill) {
        draw.kind = RendererDrawKind::Clear;
        buildClear(frame, p, dc, draw);
        draws.push_back(draw);
        return;
    }
    if (dc.vertexTestKind == 1) {
        draw.kind = RendererDrawKind::VertexTest;
        draw.vertexTest = {frame.request.resolutionScale, dc.testVertexIndex, dc.triangleIndexStart + 3,
                           testIndexPosition_, 0};
        openTestGroup_ = static_cast<std::int64_t>(draws.size());
        draws.push_back(draw);
        return;
    }
    if (dc.vertexTestKind == 2) {
        openTestGroup_ = -1;
        draws.push_back(draw);
        return;
    }

    draw.renderParams = {static_cast<std::uint32_t>(dc.shaderCombine),
                         static_cast<std::uint32_t>(dc.shaderCombine >> 32), dc.otherModeLow, dc.otherModeHigh,
                         dc.shaderFlags};
    draw.triangleCount = dc.triangleCount;
    const bool inTestGroup = openTestGroup_ >= 0;
    draw.flags = inTestGroup ? RendererDrawFlag::TestGroupMember : 0;
    ScreenMapping scissorMapping = frame.mapping(1.0f / frame.m);
    std::int32_t margin = 0;
    std::uint16_t fullWidthOrigin = dc.scissorOriginLeft;
    switch (p.type) {
        case ProjectionType::Perspective:
        case ProjectionType::Orthographic:
            draw.kind = RendererDrawKind::Triangles;
            draw.start = inTestGroup ? testIndexPosition_ : dc.triangleIndexStart;
            scissorMapping.horizontalScale = p.horizontalScale;
            break;
        case ProjectionType::Rectangle:
            draw.kind = RendererDrawKind::Rectangles;
            buildRectangle(frame, dc, draw, scissorMapping, margin);
            fullWidthOrigin = dc.rectOriginLeft;
            break;
        case ProjectionType::RawTriangles:
            draw.kind = RendererDrawKind::RawTriangles;
            draw.start = dc.rectIndexStart;
            break;
        case ProjectionType::None:
            draws.push_back(draw);
            return;
    }

    TargetRect& scissor = draw.scissor;
    scissor = scaledScissorRect(dc.scissor, scissorMapping, margin, dc.scissorOriginLeft, dc.scissorOriginRight);
    const bool rectangle = draw.kind == RendererDrawKind::Rectangles;
    if (rectangle && (dc.rectOriginLeft == kOriginQuarter || dc.rectOriginLeft == kOriginThreeQuarters)) {
        const std::int32_t shift = roundToInt(dc.rectOriginLeft == kOriginQuarter ? -frame.w / 2.0f : frame.w / 2.0f);
        scissor.left += shift;
        scissor.right += shift;
    }
    if (frame.widescreen && fullWidthOrigin >= kOriginRepeat && fullWidthOrigin <= kOriginFullWidth) {
        scissor.left = 0;
        scissor.right = roundToInt(frame.W);
    }
    if (rectangle && dc.rectOriginLeft == dc.rectOriginRight && dc.rectOriginLeft < kOriginNone) {
        const float origin = static_cast<float>(dc.rectOriginLeft);
        const std::int32_t shift = roundToInt((origin / 512.0f - 1.0f) * frame.w * frame.request.extensionFactor);
        scissor.left += shift;
        scissor.right += shift;
    }
    if (draw.kind == RendererDrawKind::Triangles) {
        const FloatViewport& v = p.viewport;
        scissor.left = std::max(scissor.left, static_cast<std::int32_t>(std::floor(v.x)));
        scissor.top = std::max(scissor.top, static_cast<std::int32_t>(std::floor(v.y)));
        scissor.right = std::min(scissor.right, static_cast<std::int32_t>(std::ceil(v.x + v.width)));
        scissor.bottom = std::min(scissor.bottom, static_cast<std::int32_t>(std::ceil(v.y + v.height)));
        if (inTestGroup) {
            draws[static_cast<std::size_t>(openTestGroup_)].vertexTest.indexCount += 3 * dc.triangleCount;
            testIndexPosition_ += 3 * dc.triangleCount;
        }
    }
    draws.push_back(draw);
}

void DrawListBuilder::buildClear(const PairFrame& frame, const ProjectionFrame& p, const DrawCall& dc,
                                 RendererDraw& draw) const {
    const bool reaches = reachesEdges(dc.rect, frame.pair.scissorUnion);
    const ScreenMapping mapping = frame.mapping(reaches ? 1.0f : p.horizontalScale);
    const auto margin = static_cast<std::int32_t>(reaches ? 0.0f : frame.request.horizontalMisalignment);
    draw.clear.rect = scaledScissorRect(dc.rect, mapping, margin, dc.rectOriginLeft, dc.rectOriginRight);
    if (dc.highlightColor != 0) {
        draw.clear.color = unpackColorRGBA8(dc.highlightColor);
    } else if (frame.request.hasColorTarget) {
        draw.clear.color = frame.pair.colorSiz == 3 ? unpackColorRGBA8(dc.fillColor)
                                                    : unpackColorRGBA5551(static_cast<std::uint16_t>(dc.fillColor));
    } else {
        draw.clear.color = {decodeFillDepth(static_cast<std::uint16_t>(dc.fillColor)), 0.0f, 0.0f, 0.0f};
    }
}

void DrawListBuilder::buildRectangle(const PairFrame& frame, const DrawCall& dc, RendererDraw& draw,
                                     ScreenMapping& scissorMapping, std::int32_t& margin) const {
    const DrawListRequest& request = frame.request;
    const bool unanchored = dc.rectOriginLeft == kOriginNone && dc.rectOriginRight == kOriginNone;
    const bool stretched =
        (samplesTileCopy(*request.workload, dc) || (unanchored && reachesEdges(dc.rect, frame.pair.scissorUnion)) ||
         dc.stretchOverride == 1) &&
        dc.stretchOverride != 2;
    const float horizontalScale = stretched ? 1.0f : 1.0f / frame.m;
    const float areaMargin = stretched ? 0.0f : request.horizontalMisalignment;

    ScreenMapping areaMapping = frame.mapping(horizontalScale);
    std::uint16_t leftOrigin = dc.rectOriginLeft;
    std::uint16_t rightOrigin = dc.rectOriginRight;
    if (dc.rectOriginLeft == kOriginQuarter || dc.rectOriginLeft == kOriginThreeQuarters) {
        leftOrigin = rightOrigin = dc.rectOriginLeft == kOriginQuarter ? 256 : 768;
        areaMapping.extension = 1.0f;
    }
    const FloatViewport area = scaledViewport(dc.rect, areaMapping, areaMargin, leftOrigin, rightOrigin);

    const float W = frame.W;
    const float H = frame.H;
    if (frame.widescreen && (dc.rectOriginLeft == kOriginRepeat || dc.rectOriginLeft == kOriginRepeatWide)) {
        const float step = dc.rectOriginLeft == kOriginRepeatWide ? 162.0f : 160.0f;
        const float U = horizontalScale * request.resolutionScale[0];
        const float half = static_cast<float>(request.nativeWidth) / 2.0f;
        const float left = static_cast<float>(dc.rect.left(true)) - half;
        const float right = static_cast<float>(dc.rect.right(true)) - half;
        const float e = U * left + W / 2.0f;
        const float d = (right - left) * U;
        RepetitionRange& r = draw.repetition;
        if (step * U > 0.0f && d > 0.0f && W > 0.0f) {
            r.first = static_cast<std::int32_t>(std::floor((-e - d) / (step * U))) + 1;
            r.last = static_cast<std::int32_t>(std::ceil((W - e) / (step * U))) - 1;
            r.step = step;
        }
        r.left = left;
        r.right = right;
        r.horizontalScale = U;
    }
    draw.screenScale = {area.width / W, area.height / H};
    draw.screenOffset = {(area.x + area.width / 2.0f - W / 2.0f) / (W / 2.0f) + 1.0f / W,
                         (H / 2.0f - (area.y + area.height / 2.0f)) / (H / 2.0f) - 1.0f / H};
    if (request.postBlendDither) {
        const bool noiseDither = formats::gbi::OtherModeHigh{dc.otherModeHigh}.color_dither() ==
                                 formats::gbi::other_mode_h::kColorDitherNoise;
        const formats::gbi::OtherModeLow low{dc.otherModeLow};
        const bool touchesDepth = low.depth_compare() != 0 || low.depth_update() != 0;
        if (noiseDither && !touchesDepth) {
            draw.flags |= RendererDrawFlag::PostBlendNoise;
        }
        if (request.postBlendDitherNegative) {
            draw.flags |= RendererDrawFlag::NegativeNoise;
        }
    }
    draw.start = dc.rectIndexStart;
    scissorMapping.horizontalScale = horizontalScale;
    margin = static_cast<std::int32_t>(areaMargin);
}

}  // namespace Prism
