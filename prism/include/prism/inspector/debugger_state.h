#pragma once
// The debugger of the game editor's "Debugger" tab: what it shows of the last frame's workload
// (framebuffer pairs, projections, draw calls, the VI registers, the warnings and side tables), the
// view settings it hands every submitted workload (paused, viewed framebuffer, draw-call limit,
// interpolation weight, free camera), the colouring of draw calls, and picking a draw call by a
// right click on the picture. It runs on the thread that draws the inspector.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "prism/matrix.h"
#include "prism/preset_libraries.h"
#include "prism/presets.h"
#include "prism/vi.h"
#include "prism/workload.h"

namespace Prism {

class TextureCache;

// What the debugger reads beside the workload; each may be absent, and what needs it is then
// left out.
struct DebuggerSources {
    TextureCache* textureCache = nullptr;  // the texture panels and "Dump TMEM"
    // The vertex and pixel programs the driver gets for a shader description (SPIR-V words);
    // false when they cannot be made.
    std::function<bool(const ShaderDescription&, std::vector<uint32_t>& vertex, std::vector<uint32_t>& pixel)>
        shaderPrograms;
};

struct DrawCallRef {
    uint32_t pair = 0;
    uint32_t projection = 0;
    uint32_t call = 0;
    bool operator==(const DrawCallRef&) const = default;
};

// The debugger's own camera; the renderer replaces a perspective group's view and projection by
// it while it is enabled.
struct FreeCamera {
    bool enabled = false;
    uint32_t groupIndex = 0;  // reset to 0 when the camera starts from a projection, passed on
    Matrix4 view = identityMatrix();
    Matrix4 inverseView = zeroMatrix();
    Matrix4 projection = zeroMatrix();
    float nearPlane = 1.0f;
    float farPlane = 1000.0f;
    float fieldOfView = 0.75f;

    FreeCameraHeader header() const { return {enabled, groupIndex, view, projection}; }
};

// Highlight colours: RGBA8 with red on top, 0 none.
namespace DebuggerColor {
constexpr uint32_t kHighlight = 0xFF00FF7F;
constexpr uint32_t kAllTilesNative = 0x40BF407F;
constexpr uint32_t kSomeTilesNative = 0x4040BF7F;
constexpr uint32_t kNoTileNative = 0xBF40407F;
constexpr uint32_t kNeutral = 0x4040407F;  // a call without tiles; transform group 0
}  // namespace DebuggerColor

// What the colouring pass counted.
struct DebuggerFrameStats {
    uint32_t drawCalls = 0;
    uint32_t triangles = 0;
    uint32_t framebufferPairs = 0;
    uint32_t ramSynchronizations = 0;
};

class DebuggerState {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    DebuggerState() = default;

    // The "Debugger" tab for one ImGui frame. `createKey` and `createRequested` are the caller's:
    // "Create draw call mod" fills the key of the opened call and raises the flag, which every
    // pass lowers first. What it shows beside the workload comes from `sources`; what needs a
    // source that is absent (a window drawn with no renderer behind it) is left out.
    void drawDebugger(const VI& vi, Workload& workload, const DebuggerSources& sources, DrawCallMod& createKey,
                      bool& createRequested);
    // A right click at `cursor` in the game framebuffer's pixels: the draw calls under it become
    // the candidates and the picking popup opens; a click that hits nothing changes nothing.
    void pickDrawCalls(const Workload& workload, const std::array<float, 2>& cursor);
    // The picking popup, every frame before the editor's tabs; true while a focus is requested.
    bool drawCallPopup(Workload& workload);
    void startFreeCamera(const Workload& workload, uint32_t pair, uint32_t projection);
    // The paused flag's key (F4), pressed in this frame while the window is drawn.
    void togglePause() { paused = !paused; }

    static uint32_t drawCallCount(const Workload& workload);
    static std::string framebufferPairLabel(uint32_t pair);
    static std::string projectionLabel(const Workload& workload, uint32_t pair, uint32_t projection);

    // The draw calls under `cursor`, nearest first, each once.
    static std::vector<DrawCallRef> findDrawCalls(const Workload& workload, const std::array<float, 2>& cursor);
    // Counts the frame and recolours every draw call but the hovered one by the colouring chosen;
    // notes the viewed framebuffer's address.
    DebuggerFrameStats colorDrawCalls(Workload& workload);
    // The colour of a draw call's transform group, the same for the same id on every pass.
    static uint32_t transformGroupColor(uint32_t groupId, uint16_t minWorldIndex);
    // Highlights the draw calls an S2D command drew; a record reaching past its projection's calls
    // (or naming a pair or projection the workload lacks) highlights only the calls that exist.
    static void highlightS2DCommand(Workload& workload, const S2DCommandInfo& command);
    // Applies a warning's focus (a click on it).
    void focusWarning(const Workload& workload, const WorkloadMessage& message);
    // The view settings and the free camera into a workload about to be submitted.
    void stampWorkload(Workload& workload) const;

    uint32_t focusLoadOperation = kNone;
    uint32_t focusTile = kNone;
    uint32_t focusPair = 0;
    uint32_t focusProjection = 0;
    uint32_t focusCall = 0;
    uint32_t hoveredPair = kNone;
    uint32_t hoveredProjection = kNone;
    uint32_t hoveredCall = kNone;
    bool focusRequested = false;
    std::vector<DrawCallRef> candidates;
    bool paused = false;
    bool viewDepthBuffer = false;
    int32_t viewFramebuffer = -1;
    uint32_t viewFramebufferAddress = 0;
    int32_t viewDrawCall = -1;
    float interpolationWeight = 1.0f;
    FreeCamera freeCamera;
    bool viewTransformGroups = false;
    bool viewNativeSamplers = false;

private:
    void drawPairTree(Workload& workload, const DebuggerSources& sources, DrawCallMod& createKey,
                      bool& createRequested);
    void drawProjection(Workload& workload, const DebuggerSources& sources, uint32_t pair, uint32_t projection,
                        bool pairHovered, DrawCallMod& createKey, bool& createRequested);
    void drawWarnings(const Workload& workload);
    void drawS2DCommands(Workload& workload, TextureCache* textureCache);
    void drawSideTables(const Workload& workload);
    bool isHovered(uint32_t pair, uint32_t projection, uint32_t call) const {
        return pair == hoveredPair && projection == hoveredProjection && call == hoveredCall;
    }
};

// The debugger's highlight colours of `from` onto the same draw calls of `to`, when both hold
// the same pairs, projections and calls (a paused picture rendered again).
void copyHighlightColors(const Workload& from, Workload& to);

// The draw-call view under an open "Call #" header.
void drawDrawCallView(const Workload& workload, uint32_t pair, uint32_t projection, uint32_t call,
                      const DebuggerState& debugger, const DebuggerSources& sources, DrawCallMod& createKey,
                      bool& createRequested);

void drawVIRegisters(const VI& vi);

}  // namespace Prism
