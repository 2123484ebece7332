#pragma once
// The renderer's model of the console's geometry processor as display lists drive it: segments,
// matrix stacks, viewports, lights, fog, modes and the vertex slots. Vertices and triangles are
// recorded into the State's workload so that the GPU does the per-vertex work.

#include "prism/display_list_command.h"
#include "prism/matrix.h"
#include "prism/saturating_stack.h"
#include "prism/subpixel_rect.h"
#include "prism/workload.h"

#include "runtime/guest_memory.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace Prism {

class State;
struct GBI;

// A 16-byte vertex as the microcode loads it.
struct RawVertex {
    std::int16_t x = 0, y = 0, z = 0;
    std::uint16_t flag = 0;
    std::int16_t s = 0, t = 0;
    std::array<std::uint8_t, 4> color{};  // colour RGBA, or normal x, y, z and alpha
};

// A 16-byte light record, bytes in the console's order.
using RawLight = std::array<std::uint8_t, 16>;

struct ViewportSlot {
    Viewport viewport;
    std::int16_t origin = 2048;
};

struct TextureState {
    std::uint8_t tile = 0;
    std::uint8_t levels = 0;
    std::uint8_t on = 0;
    std::uint16_t scaleS = 0;
    std::uint16_t scaleT = 0;
};

struct ProjectionSlot {
    Matrix4 projection{};
    Matrix4 viewEstimate{};
    Matrix4 projectionEstimate{};
    Matrix4 inverse{};
    std::uint32_t segmented = 0;
    std::uint32_t physical = 0;
};

struct ModelViewSlot {
    Matrix4 matrix{};
    std::uint32_t segmented = 0;
    std::uint32_t physical = 0;
};

namespace GeometryModeBit {
constexpr std::uint32_t kFog = 0x00010000;
constexpr std::uint32_t kLighting = 0x00020000;
constexpr std::uint32_t kTextureGen = 0x00040000;
constexpr std::uint32_t kTextureGenLinear = 0x00080000;
constexpr std::uint32_t kPointLighting = 0x00400000;
}  // namespace GeometryModeBit

// Other-mode-low bit that lets a draw write depth.
constexpr std::uint32_t kOtherModeZUpdate = 0x20;

class RSP {
public:
    static constexpr std::size_t kModelViewDepth = 32;
    static constexpr std::size_t kStackDepth = 16;
    static constexpr std::size_t kVertexSlots = 256;
    static constexpr std::size_t kLights = 8;

    explicit RSP(State& state);

    void reset();
    void resetTransformGroups();
    void setGBI(const GBI& gbi);
    // A new, empty workload holds none of the records this RSP last appended: raise every changed
    // flag so the next draw appends them again.
    void invalidateRecordedPositions();

    // Segments and addresses.
    void setSegment(std::uint32_t index, std::uint32_t address) { segments_[index & 0xF] = address; }
    std::uint32_t segment(std::uint32_t index) const { return segments_[index & 0xF]; }
    std::uint32_t fromSegmented(std::uint32_t address) const;
    std::uint32_t fromSegmentedUnaligned(std::uint32_t address) const;

    // Matrices.
    void matrix(std::uint32_t address, std::uint8_t params);
    // 16 floats (row-major words) at the segmented address, with G_MTX parameters.
    void matrixFloat(std::uint32_t address, std::uint8_t params);
    void setMatrix(const Matrix4& m, std::uint32_t address, std::uint8_t params);
    void popMatrix(std::uint32_t count);
    void forceMatrix(std::uint32_t address);
    void insertMatrix(std::uint16_t offset, std::uint32_t value);
    void setModelViewProjectionChanged(bool stale) { combinedStale_ = stale; }
    // The port's own float view and projection matrices (row-major floats in guest RAM), set by the
    // extended commands for one frame: world matrices and light directions are recorded through
    // them, projections relative to their inverses.
    void setViewMatrix(std::uint32_t address);
    void setProjectionMatrix(std::uint32_t address);
    void pushProjection();
    void popProjection();
    void computeModelViewProjection();
    ProjectionType projectionType() const;

    // Transform groups. The setting form stores a record on the modelview or projection group
    // stack; the edit form (edit set) rewrites the settings of the editable groups already recorded
    // for the matrix at segmented address `id`.
    void matrixGroup(std::uint32_t id, bool push, bool projection, const std::array<std::uint8_t, 13>& settings,
                     bool edit);
    void popMatrixGroup(std::uint8_t count, bool projection);

    // Viewports and clipping.
    void setViewport(std::uint32_t address);
    void setViewportWithOrigin(std::uint32_t address, std::uint16_t origin, std::int16_t offsetX, std::int16_t offsetY);
    void setViewportAlign(std::uint16_t origin, std::int16_t offsetX, std::int16_t offsetY);
    void pushViewport();
    void popViewport();
    void setClipRatio(std::int16_t ratio);
    void setClipRatioElement(std::uint32_t index, std::int16_t value);

    // Lights, lookAt and fog.
    void setLight(std::uint8_t index, std::uint32_t address);
    void setLightColor(std::uint8_t index, std::uint32_t color);
    void setLightCount(std::uint32_t count);
    void setLookAt(std::uint32_t which, std::uint32_t address);
    void setLookAtVectors(const std::array<float, 3>& x, const std::array<float, 3>& y);
    void setFog(std::int16_t multiplier, std::int16_t offset);

    // Modes.
    void setGeometryMode(std::uint32_t mask);
    void clearGeometryMode(std::uint32_t mask);
    void modifyGeometryMode(std::uint32_t clearMask, std::uint32_t setMask);
    void pushGeometryMode();
    void popGeometryMode();
    void setOtherMode(std::uint32_t high, std::uint32_t low);
    void setOtherModeH(std::uint32_t length, std::uint32_t shift, std::uint32_t data);
    void setOtherModeL(std::uint32_t length, std::uint32_t shift, std::uint32_t data);
    void pushOtherMode();
    void popOtherMode();
    void setObjRenderMode(std::uint32_t mode);
    void setNoNearClipping(bool value);
    void setTexture(std::uint8_t tile, std::uint8_t level, std::uint8_t on, std::uint16_t scaleS, std::uint16_t scaleT);

    // Images (segmented addresses forwarded to the RDP).
    void setColorImage(std::uint8_t fmt, std::uint8_t siz, std::uint16_t width, std::uint32_t address);
    void setTextureImage(std::uint8_t fmt, std::uint8_t siz, std::uint16_t width, std::uint32_t address);
    void setDepthImage(std::uint32_t address);

    // Branches on a recorded vertex.
    void branchZ(std::uint32_t address, std::uint32_t slot, std::uint32_t value, DisplayListCursor& cursor);
    void branchW(std::uint32_t address, std::uint32_t slot, std::uint32_t value, DisplayListCursor& cursor);
    void setForceBranch(bool force) { forceBranch_ = force; }

    // Vertices and triangles.
    void setVertex(std::uint32_t address, std::uint32_t count, std::uint32_t first);
    // 12-byte vertices whose colour is a byte offset into the colour table.
    void setVertexPacked(std::uint32_t address, std::uint32_t count, std::uint32_t first);
    void setVertexColorBase(std::uint32_t address) { vertexColorBase_ = fromSegmented(address); }
    // 24-byte vertices: a raw vertex and a second position, recorded as position deltas.
    void setVertexWithDelta(std::uint32_t address, std::uint32_t count, std::uint32_t first);
    // Later loads take their positions (slot 0) or position deltas (slot 1) from a float array
    // (three floats per vertex) indexed by the vertex's place after `base`.
    void setVertexOverride(bool enabled, std::uint32_t slot, std::uint32_t array, std::uint32_t base);
    void modifyVertex(std::uint16_t slot, std::uint32_t offset, std::uint32_t value);
    void drawTri(std::uint8_t a, std::uint8_t b, std::uint8_t c) { drawIndexedTri(a, b, c, false); }
    void drawIndexedTri(std::uint32_t a, std::uint32_t b, std::uint32_t c, bool raw);
    // Marker triangles of the extended command set: the draw call records which vertex (or raw
    // vertex index) they name.
    void drawExtendedTri(std::uint8_t slot);
    void drawExtendedRawTri();
    void addProjection(ProjectionType type);
    SubpixelRect viewportRect() const;

    // Read access for the State's draw calls and for tests.
    const ModelViewSlot& modelView() const { return modelView_[modelViewSize_ - 1]; }
    std::size_t modelViewSize() const { return modelViewSize_; }
    const ProjectionSlot& projection() const { return projections_.top(); }
    std::size_t projectionSize() const { return projections_.size(); }
    const Matrix4& combined() const { return combined_; }
    bool combinedStale() const { return combinedStale_; }
    bool combinedForced() const { return combinedForced_; }
    bool projectionChanged() const { return projectionChanged_; }
    bool viewportChanged() const { return viewportChanged_; }
    const ViewportSlot& viewport() const { return viewports_.top(); }
    std::size_t viewportSize() const { return viewports_.size(); }
    const std::array<std::int16_t, 4>& clipRatios() const { return clipRatios_; }
    const RawLight& light(std::size_t index) const { return lights_[index]; }
    std::uint8_t lightCount() const { return lightCount_; }
    const std::array<float, 3>& lookAt(std::size_t which) const { return lookAt_[which]; }
    FogRecord fog() const { return fog_; }
    std::uint32_t geometryMode() const { return geometryModes_.top(); }
    std::size_t geometryModeSize() const { return geometryModes_.size(); }
    OtherMode otherMode() const { return otherModes_.top(); }
    const TextureState& texture() const { return texture_; }
    std::uint32_t cullBothMask() const { return cullBothMask_; }
    std::uint32_t smoothShadingMask() const { return smoothShadingMask_; }
    std::uint8_t noNearClipping() const { return noNearClipping_; }
    std::uint32_t objRenderMode() const { return objRenderMode_; }
    std::uint8_t extendedTriMode() const { return extendedTriMode_; }
    std::uint32_t extendedRawIndex() const { return extendedRawIndex_; }
    std::uint32_t vertexIndex(std::size_t slot) const { return vertexIndices_[slot]; }
    const TransformGroup& transformGroup(bool projection) const { return groups_[projection].stack.top(); }
    std::size_t transformGroupSize(bool projection) const { return groups_[projection].stack.size(); }
    bool transformGroupDirty(bool projection) const { return groups_[projection].dirty; }
    const Matrix4& extendedViewProjection() const { return extViewProjection_; }

    // Scratch of the 2D microcodes' object loads.
    std::array<std::uint8_t, 256>& objectBuffer() { return objectBuffer_; }
    std::array<std::uint32_t, 4>& objectStatus() { return objectStatus_; }

private:
    struct GroupStack {
        SaturatingStack<TransformGroup, 256> stack;
        bool dirty = false;
        std::uint32_t position = 0;
    };

    std::uint32_t directOr(std::uint32_t address, std::uint32_t resolved) const;
    void forwardOtherMode();
    void appendDirtyGroup(GroupStack& group);
    void recomputeExtendedMatrices();
    std::array<float, 3> throughAffine(float x, float y, float z) const;
    struct VertexOverride {
        std::uint32_t array = 0;
        std::uint32_t base = 0;
        bool enabled = false;
    };

    static bool vertexRangeFits(std::uint32_t count, std::uint32_t first);
    static void readRawVertex(const GuestMemory& memory, std::uint32_t address, RawVertex& vertex);
    void recordVertices(std::uint32_t first, std::uint32_t end, std::uint32_t source, std::uint32_t sourceSize,
                        bool zeroDeltas);
    void applyOverrides(std::size_t firstRecord, std::uint32_t count, std::uint32_t source, std::uint32_t sourceSize);
    void recordWorldMatrix(Workload& workload);
    void recordLights(Workload& workload, bool pointLights);
    void recordFog(Workload& workload);
    void recordLookAt(Workload& workload);
    void growDrawnAreas(const std::array<std::uint32_t, 3>& indices);
    bool branchForced() const;
    void takeBranch(std::uint32_t address, DisplayListCursor& cursor) const;

    State& state_;

    std::array<ModelViewSlot, kModelViewDepth> modelView_{};
    std::size_t modelViewSize_ = 1;
    SaturatingStack<ProjectionSlot, kStackDepth> projections_;
    Matrix4 combined_{};
    bool combinedStale_ = false;
    bool combinedForced_ = false;
    bool combinedFromForce_ = false;  // the combined matrix is one the list forced, not a product
    bool inverseProjectionValid_ = false;
    bool projectionChanged_ = false;
    bool viewportChanged_ = false;

    std::uint16_t projectionIndex_ = 0;
    std::uint16_t worldIndex_ = 0;
    std::uint16_t fogIndex_ = 0;
    std::uint16_t lightIndex_ = 0;
    std::uint8_t recordedLightCount_ = 0;
    std::uint16_t lookAtIndex_ = 0;
    std::int32_t currentProjection_ = -1;

    SaturatingStack<ViewportSlot, kStackDepth> viewports_;
    std::uint16_t viewportOrigin_ = 2048;
    std::int16_t viewportOffsetX_ = 0;
    std::int16_t viewportOffsetY_ = 0;
    std::array<std::int16_t, 4> clipRatios_{1, 1, -1, -1};

    std::array<RawVertex, kVertexSlots> vertices_{};
    std::array<std::uint32_t, kVertexSlots> vertexIndices_{};
    std::bitset<kVertexSlots> usedVertices_;

    std::array<RawLight, kLights> lights_{};
    std::uint8_t lightCount_ = 0;
    std::array<std::array<float, 3>, 2> lookAt_{};
    bool lightsChanged_ = false;
    bool lookAtChanged_ = true;
    bool fogChanged_ = true;
    FogRecord fog_;

    SaturatingStack<std::uint32_t, kStackDepth> geometryModes_;
    SaturatingStack<OtherMode, kStackDepth> otherModes_;
    TextureState texture_;
    std::uint32_t objRenderMode_ = 0;
    std::uint32_t vertexColorBase_ = 0;
    std::array<VertexOverride, 2> overrides_{};
    std::array<std::uint8_t, 256> objectBuffer_{};
    std::array<std::uint32_t, 4> objectStatus_{};

    std::uint32_t cullBothMask_ = 0;
    std::uint32_t cullFrontMask_ = 0;
    std::uint32_t projectionMask_ = 0;
    std::uint32_t loadMask_ = 0;
    std::uint32_t pushMask_ = 0;
    std::uint32_t smoothShadingMask_ = 0;
    std::uint8_t noNearClipping_ = 0;

    std::array<std::uint32_t, 16> segments_{};
    std::array<GroupStack, 2> groups_{};  // modelview, projection
    Matrix4 extView_{};
    Matrix4 extProjection_{};
    Matrix4 extViewProjection_{};
    Matrix4 extInverseView_{};
    Matrix4 extInverseProjection_{};
    Matrix4 extInverseViewProjection_{};
    bool forceBranch_ = false;
    std::uint8_t extendedTriMode_ = 0;
    std::uint32_t extendedRawIndex_ = 0;
};

SubpixelRect rectFromCorners(const Viewport& viewport, const std::array<std::int16_t, 4>& corners);

}  // namespace Prism
