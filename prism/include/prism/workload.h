#pragma once
// The draw data of one frame as display-list interpretation fills it. The GPU side consumes it at
// full sync; here it is plain CPU data, so tests can inspect what would be handed over.

#include "prism/draw_call.h"
#include "prism/framebuffers/tile_copy_records.h"
#include "prism/load_operation.h"
#include "prism/matrix.h"
#include "prism/presets.h"
#include "prism/subpixel_rect.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Prism {

enum class ProjectionType : std::uint8_t {
    None = 0,
    Perspective = 1,
    Orthographic = 2,
    Rectangle = 3,
    RawTriangles = 4
};

struct LightSum {
    std::array<float, 3> direction{};
    std::array<float, 3> colorSum{};
    float weightSum = 0;
};

struct Projection {
    ProjectionType type = ProjectionType::None;
    std::uint32_t projectionIndex = 0;
    std::vector<DrawCall> drawCalls;
    SubpixelRect rect;  // union of the draw calls' scissors
    std::vector<LightSum> lightSums;
    std::array<float, 3> ambientSum{};
    std::uint32_t ambientCounter = 0;
    std::vector<LightSummary> lightSummaries;
    // The workload's point lights as the frame record hands them to a perspective projection.
    std::vector<PointLight> pointLights;

    void addDrawCall(const DrawCall& drawCall);
};

// Why a framebuffer pair ended.
enum class PairEndReason : std::uint8_t {
    None = 0,
    NextSamplesColor = 1,
    NextSamplesDepth = 2,
    ColorImageChanged = 3,
    DepthImageChanged = 4,
    FullSync = 5,
};

namespace FramebufferPairFlag {
constexpr std::uint8_t ColorIsDepth = 1;
}  // namespace FramebufferPairFlag

struct FramebufferPair {
    std::uint32_t colorAddress = 0;
    std::uint8_t colorFmt = 0;
    std::uint8_t colorSiz = 0;
    std::uint16_t colorWidth = 0;
    std::uint32_t depthAddress = 0;
    std::uint8_t flags = 0;  // FramebufferPairFlag bits
    bool depthRead = false;
    bool depthWrite = false;
    std::uint32_t drawCallCount = 0;
    std::array<std::uint32_t, 4> ditherCounts{};
    SubpixelRect scissorUnion;
    SubpixelRect drawColorRect;
    SubpixelRect drawDepthRect;
    std::vector<Projection> projections;
    bool fillRectsOnly = true;  // every draw call so far a fill rectangle in a rectangle projection
    bool needsSync = false;
    // The framebuffer records of the colour and depth images changed (made, resized, given another
    // pixel size or overwritten by another image) since the pair before them drew there: the
    // targets start from RAM, not from what the GPU drew into them before.
    // Also called colourChanged and depthChanged (the display-list side's name for the same flags).
    bool startFromRAM = false;
    bool startDepthFromRAM = false;
    // Framebuffers the CPU rewrote for a quarter of their bytes or more, forgotten before the
    // workload renders. Also called erasedFramebuffers.
    std::vector<std::uint32_t> eraseAddresses;
    // Work on the framebuffers found while the pair was open (RAM the game changed, tile copies of
    // images drawn earlier), performed before its draws, and work performed after them.
    // The second is also called postOperations.
    std::vector<FramebufferOperation> startOperations;
    std::vector<FramebufferOperation> endOperations;
    std::uint32_t displayListAddress = 0;
    std::uint64_t displayListCounter = 0;
    PairEndReason endReason = PairEndReason::None;

    // A pair that writes through the colour image into the depth image (the console's way of
    // clearing depth) has no colour target: its draws land in the depth target of that address.
    bool colorIsDepth() const { return (flags & FramebufferPairFlag::ColorIsDepth) != 0; }
    bool usesDepth() const { return depthRead || depthWrite || colorIsDepth(); }
    bool hasFramebufferWork() const {
        return !startOperations.empty() || !endOperations.empty() || !eraseAddresses.empty();
    }
    // No draw calls and no framebuffer work (erasures included: dropped, the workload side would
    // keep a record of an image the CPU replaced): the next pair may take its place.
    bool isEmpty() const { return drawCallCount == 0 && !hasFramebufferWork(); }
    // False for a pair whose only draw is a flat blend-colour fill (a fade), which draws no scene.
    bool isSceneCandidate() const;
    bool lastProjectionMatches(std::uint32_t projectionIndex, ProjectionType type) const;
    std::uint32_t addProjection(std::uint32_t projectionIndex, ProjectionType type);
    void addDrawCall(const DrawCall& drawCall);
};

struct Viewport {
    std::array<float, 3> scale{};
    std::array<float, 3> translate{};
    bool operator==(const Viewport&) const = default;
};

struct FogRecord {
    float multiplier = 0;
    float offset = 0;
};

struct LightRecord {
    std::array<float, 3> dirPos{};
    std::uint32_t kc = 0;
    std::array<float, 3> color{};
    std::uint32_t kl = 0;
    std::array<float, 3> copyColor{};
    std::uint32_t kq = 0;
};

struct LookAtRecord {
    Vector4 x{};
    Vector4 y{};
};

struct TransformGroup {
    std::uint32_t id = 0xFFFFFFFF;
    std::array<std::uint8_t, 13> settings{};
    bool operator==(const TransformGroup&) const = default;
};

// The bytes of a transform group's settings: decompose, then the per-part modes (0 off, 1 on,
// 2 automatic where frame matching gives it a meaning).
namespace GroupSetting {
enum : std::size_t { Decompose, Pos, Rot, Sca, Skew, Persp, Vert, Tc, Tile, LookAt, Order, Aspect, Edit };
}
constexpr std::uint32_t kNoTransformGroup = 0;
constexpr std::uint32_t kDefaultTransformGroup = 0xFFFFFFFF;

// The inspector's free camera: it replaces the view and projection of one perspective group.
struct FreeCameraHeader {
    bool enabled = false;
    std::uint32_t groupIndex = 0;
    Matrix4 view{};
    Matrix4 projection{};
};

struct ScreenEdit {
    std::uint32_t index = 0;
    std::uint32_t value = 0;
};

// A run of draw calls that samples one bound texture instead of TMEM (a background drawn as one
// textured rectangle).
struct FastPathGroup {
    std::uint32_t firstPair = 0;
    std::uint32_t firstProjection = 0;
    std::uint32_t firstDrawCall = 0;
    std::uint32_t drawCallCount = 0;
    std::uint64_t texture = 0;
};
// The debugger's name for the same record: the S2D command it lists with the texture it drew.
using S2DCommandInfo = FastPathGroup;

// A diagnostic the debugger shows with the workload.
enum class MessageKind : std::uint32_t { LoadOperation = 0, TextureTile = 1, Blender = 2 };
struct WorkloadMessage {
    MessageKind kind = MessageKind::LoadOperation;
    std::string text;
    std::uint32_t index = 0;
    std::uint32_t projectionIndex = 0;
    std::uint32_t drawCallIndex = 0;
};

struct Workload {
    std::uint64_t id = 0;

    // Per-vertex arrays, grown together: a vertex's global index is its position in them.
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> positionDeltas;
    std::vector<std::array<float, 2>> texcoords;
    std::vector<std::array<float, 2>> texcoordDeltas;
    std::vector<std::array<std::uint8_t, 4>> colors;
    std::vector<std::uint16_t> projectionIndices;
    std::vector<std::uint16_t> worldIndices;
    std::vector<std::uint16_t> fogIndices;
    std::vector<std::uint16_t> lightIndices;
    std::vector<std::uint8_t> lightCounts;
    std::vector<std::uint16_t> lookAtWords;
    std::vector<Vector4> clipPositions;
    std::vector<Vector4> screenPositions;

    std::vector<std::uint32_t> faceIndices;
    std::vector<ScreenEdit> screenEdits;

    std::vector<Matrix4> worldMatrices;
    std::vector<std::uint32_t> worldGroupPositions;
    std::vector<std::uint32_t> worldSegmentedAddresses;
    std::vector<std::uint32_t> worldPhysicalAddresses;
    std::vector<std::uint32_t> worldFirstVertices;

    std::array<std::vector<Matrix4>, 3> projectionTransforms;  // view, projection, combined
    std::vector<std::uint32_t> projectionGroupPositions;
    std::vector<Viewport> viewports;
    std::vector<std::int16_t> viewportOrigins;
    std::vector<std::array<std::int16_t, 4>> clipRatios;

    std::vector<FogRecord> fogs;
    std::vector<LightRecord> lights;
    std::vector<LookAtRecord> lookAts;
    std::vector<TransformGroup> transformGroups;
    std::multimap<std::uint32_t, std::uint32_t> addressMap;

    std::vector<TextureTile> textureTiles;
    std::vector<RDPTile> tileParams;
    std::vector<LoadOperation> loadOperations;
    std::uint32_t loadCountAtLastUpdate = 0;
    std::vector<WorkloadMessage> messages;

    // Rectangles (six vertices each over a unit square) and raw RDP triangles.
    std::vector<Vector4> rectPositions;
    std::vector<std::array<float, 2>> rectTexcoords;
    std::vector<Vector4> rectColors;

    std::vector<FramebufferPair> framebufferPairs;
    std::uint32_t submittedPairCount = 0;
    std::uint32_t drawCallCounter = 0;
    std::vector<FastPathGroup> fastPathGroups;
    std::uint32_t markedVertexCount = 0;

    // Filled at full sync.
    std::vector<RDPParams> renderParams;
    std::vector<ShaderDescription> shaderDescriptions;
    std::vector<Material> materials;
    std::vector<PointLight> pointLights;
    std::array<std::uint32_t, 2> viFrameSize{};
    float rendererScale = 1.0f;
    std::array<float, 4> referencePoint{};
    std::uint32_t frameRate = 0;
    std::uint64_t workloadId = 0;
    std::uint64_t presentId = 0;
    // Processed again for a paused screen, drawn at repeatWeight.
    bool paused = false;
    float repeatWeight = 1.0f;
    float ditherNoiseStrength = 1.0f;
    // The inspector's break position: only pairs up to the pair limit and draw calls up to the
    // draw-call limit, counted across the workload, are rendered; negative: no limit.
    std::int32_t breakPairLimit = -1;
    std::int32_t breakDrawCallLimit = -1;
    FreeCameraHeader freeCamera;
    // Wrap periods of texture-coordinate deltas (8092, not 8192, as the display-list state sets).
    std::array<float, 2> texcoordPeriod{8092.0f, 8092.0f};

    // Frame matching: world transforms by group id (ascending, equal ids in insertion order) and
    // those of group id 0.
    std::multimap<std::uint32_t, std::uint32_t> worldGroupIdMap;
    std::vector<std::uint32_t> ungroupedWorldTransforms;

    // Frame interpolation: the values of the frame being drawn (interp) and of the frame drawn
    // before it (prev); view, projection and combined transforms like projectionTransforms.
    std::array<std::vector<Matrix4>, 3> interpProjectionTransforms;
    std::array<std::vector<Matrix4>, 3> prevProjectionTransforms;
    std::vector<Matrix4> interpWorldMatrices;
    std::vector<Matrix4> prevWorldMatrices;
    std::vector<Matrix4> invTWorldMatrices;
    std::vector<RDPTile> interpTileParams;
    std::vector<LookAtRecord> interpLookAts;

    std::size_t vertexCount() const { return positions.size(); }
    // Reuses the last pair while nothing was drawn into it.
    void addFramebufferPair(std::uint32_t colorAddress, std::uint8_t fmt, std::uint8_t siz, std::uint16_t width,
                            std::uint32_t depthAddress);
    std::size_t currentFramebufferPairIndex() const {
        return framebufferPairs.empty() ? 0 : framebufferPairs.size() - 1;
    }
    FramebufferPair& currentFramebufferPair() { return framebufferPairs[currentFramebufferPairIndex()]; }
    // Opens a projection in the current pair; its draw calls go into storage an earlier frame's
    // projection grew, so that a frame of thousands of draw calls does not copy them all again
    // each time the list of them outgrows its room.
    std::uint32_t addProjection(std::uint32_t projectionIndex, ProjectionType type);
    // Empties the draw data, keeping the capacity for the next frame.
    void reset(std::uint64_t newId);

    // The emptied draw-call lists of the frames before, largest last, for addProjection.
    std::vector<std::vector<DrawCall>> spareDrawCallLists;
    static constexpr std::size_t kSpareDrawCallLists = 64;
};

}  // namespace Prism
