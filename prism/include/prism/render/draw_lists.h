#pragma once
// The CPU half of the framebuffer renderer: every draw call of a framebuffer pair becomes one draw
// record (what to draw, where on the possibly widened target, with which scissor) and one
// RenderIndices record. Records are indexed frame-wide, so a record's index is also the
// renderIndex the shaders find its RenderIndices and description by.

#include <array>
#include <cstdint>
#include <vector>

#include "prism/render/framebuffer_records.h"
#include "prism/render/screen_mapping.h"
#include "prism/workload.h"

namespace Prism {

struct DrawListRequest {
    const Workload* workload = nullptr;
    std::uint32_t pairIndex = 0;
    std::uint32_t nativeWidth = 320;  // the colour image's width
    std::uint32_t targetWidth = 0;
    std::uint32_t targetHeight = 0;
    std::array<float, 2> resolutionScale{1.0f, 1.0f};
    float sourceAspectRatio = 4.0f / 3.0f;
    float targetAspectRatio = 4.0f / 3.0f;
    // 1 moves anchored content to the edges of the widened screen, 0 keeps it centred.
    float extensionFactor = 1.0f;
    float horizontalMisalignment = 0;
    bool hasColorTarget = true;
    bool postBlendDither = false;
    bool postBlendDitherNegative = false;
    std::uint32_t drawCallLimit = UINT32_MAX;
};

class DrawListBuilder {
public:
    // A new frame: no records, the vertex-test index position back at the start.
    void reset();
    // Appends the pair's records; `drawList` receives their indices and `viewport` the pair's
    // viewport. Stops at the request's draw-call limit.
    void build(const DrawListRequest& request, std::vector<std::uint32_t>& drawList, FloatViewport& viewport);

    std::vector<RendererDraw> draws;
    std::vector<RenderIndices> renderIndices;

private:
    struct PairFrame;
    struct ProjectionFrame;
    void buildDraw(const PairFrame& pair, const ProjectionFrame& projection, const DrawCall& drawCall);
    void buildClear(const PairFrame& pair, const ProjectionFrame& projection, const DrawCall& drawCall,
                    RendererDraw& draw) const;
    void buildRectangle(const PairFrame& pair, const DrawCall& drawCall, RendererDraw& draw,
                        ScreenMapping& scissorMapping, std::int32_t& margin) const;

    std::uint32_t testIndexPosition_ = 0;
    std::int64_t openTestGroup_ = -1;
};

}  // namespace Prism
