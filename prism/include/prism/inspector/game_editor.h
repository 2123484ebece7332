#pragma once
// The "Game editor" window of the renderer's inspector pass: its "Configuration", "Textures",
// "Debugger" and "Render" tabs, the free camera's mouse control and the right-click pick. It edits
// the application's three configuration records in place and reports what changed; the
// application hands the changes to the renderer once the pass has let the present queue's mutex
// go. It draws on the thread that interprets display lists, inside an inspector frame.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "prism/configuration.h"
#include "prism/inspector/debugger_state.h"
#include "prism/inspector/frame_time_plot.h"
#include "prism/inspector/textures_tab.h"
#include "rhi/render_types.h"

namespace Prism {

// What one pass changed, by how the renderer takes it up.
struct EditorChanges {
    bool user = false;    // handed over with the resize flag clear
    bool resize = false;  // handed over with the resize flag set
    bool emulator = false;
    bool enhancement = false;
    bool antialiasing = false;  // the sample count differs from the pass's start

    bool any() const { return user || resize || emulator || enhancement || antialiasing; }
};

// The application's records the editor edits.
struct EditorRecords {
    UserConfiguration& user;
    EmulatorConfiguration& emulator;
    EnhancementConfiguration& enhancement;
};

// The change flags of the edits between `before` and the records now: which settings resize the
// picture and which only hand the configuration over; every enhancement setting counts, the
// four that interpretation reads ("Reinterpretation Fix ULS", "Force Branch", "Fix Bilerp
// Mismatch", "Framebuffer Fast Path") included.
EditorChanges editorChanges(const UserConfiguration& userBefore, const EmulatorConfiguration& emulatorBefore,
                            const EnhancementConfiguration& enhancementBefore, const EditorRecords& now);

// What the window shows but does not edit.
struct EditorFacts {
    int32_t graphicsAPI = 1;  // the API the inspector runs on: 0 Direct3D 12, 1 Vulkan
    const rhi::RenderDeviceCapabilities* capabilities = nullptr;
    const rhi::RenderDeviceDescription* description = nullptr;
    rhi::RenderSampleCounts colorSampleCounts = 1;
    rhi::RenderSampleCounts depthSampleCounts = 1;
    uint32_t refreshRate = 0;
    uint32_t specializedShaders = 0;
    std::atomic<uint8_t>* ubershadersOnly = nullptr;
    std::atomic<uint8_t>* ubershadersVisible = nullptr;
    // The shader library's flag, which "Hardware Resolve" sets at once, before the configuration
    // is handed over.
    std::atomic<bool>* hardwareResolve = nullptr;
    // The packs and dumps of the "Textures" tab and the pool lines of "Render"; without them the
    // tab has nothing to show.
    TextureCache* textureCache = nullptr;
    TextureManager* textureDumps = nullptr;
    // What the debugger reads beside the workload.
    DebuggerSources debugger;
};

class GameEditor {
public:
    // The window for one frame: edits `records` and returns the changes. `pictureViewport` (x, y,
    // width, height in the window) and `resolutionScale` map the mouse to the game framebuffer's
    // pixels for the right-click pick.
    EditorChanges draw(const EditorRecords& records, const EditorFacts& facts, const VI& vi, Workload& workload,
                       const std::array<float, 4>& pictureViewport, const std::array<float, 2>& resolutionScale);
    // The inspector was just switched on: the free camera starts off.
    void inspectorOpened() { debugger.freeCamera.enabled = false; }

    // The game framebuffer's pixel under a window position, for a picture drawn at `viewport`
    // (x, y, width, height) of a `framebuffer`-sized image.
    static std::array<float, 2> pickPoint(const std::array<float, 2>& mouse, const std::array<float, 4>& viewport,
                                          const std::array<float, 2>& resolutionScale,
                                          const std::array<uint32_t, 2>& framebuffer);
    // Moves the free camera by a middle-drag of `delta` (a fraction of the display per axis):
    // Left Ctrl along the view axis, Left Alt rotates, otherwise pans.
    void moveFreeCamera(const std::array<float, 2>& delta, bool ctrl, bool alt);

    DebuggerState debugger;
    // "Create draw call mod" of the last pass: the key and whether it was asked for.
    DrawCallMod createKey{};
    bool createRequested = false;
    // The frame-time plot's lines, one per profiling timer the renderer keeps.
    std::vector<PlotLine> plotLines;
    TexturesTab textures;

private:
    void configurationTab(const EditorRecords& records, const EditorFacts& facts);
    void renderTab(const EditorFacts& facts);
    void renderStatistics(const EditorFacts& facts);
    void freeCameraMouse();

    std::array<int32_t, 2> lastCursor_{};
    UserConfiguration::InternalColorFormat firstColorFormat_{3};  // 3: not seen yet
};

}  // namespace Prism
