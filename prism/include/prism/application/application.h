#pragma once
// The renderer's root object. The embedding program's renderer context builds it from a core
// record (its window, guest RAM and register words) and a configuration, calls setup once on its
// Gfx Thread and then, for every frame, hands it display lists, screen updates and configuration
// changes. setup creates every GPU object and thread of the renderer in a fixed order; end
// releases them in a fixed order and joins every thread before the device goes.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <SDL2/SDL.h>

#include "formats/vi_registers.h"
#include "prism/application/application_paths.h"
#include "prism/application/application_window.h"
#include "prism/application/dynamic_libraries.h"
#include "prism/configuration.h"
#include "prism/framebuffers/framebuffer_manager_lookup.h"
#include "prism/gbi_database.h"
#include "prism/inspector/game_editor.h"
#include "prism/queues/frame_resources.h"
#include "prism/shaders/multisampling.h"
#include "prism/textures/texture_manager.h"
#include "rhi/render_interface.h"

namespace Prism {

class BufferUploader;
class CommandWorker;
class GBIManager;
class PresentQueue;
class RAMSynchroniser;
class RasterShaderCache;
class ShaderLibrary;
class State;
class TextureCache;
class TileTextureUploads;
class WorkloadQueue;
struct PresentEntry;
struct QueueSharedState;
struct TextureTile;
struct Workload;

// What the caller hands over: pointers into its own memory, read by the renderer as long as the
// application lives.
struct ApplicationCore {
    SDL_Window* window = nullptr;  // null: setup creates a window of its own
    // The window system's handle of window (nativeWindowHandle), which the Direct3D 12 swap chain
    // presents to; null where the caller's video driver has none.
    void* nativeWindow = nullptr;
    void* header = nullptr;
    uint8_t* rdram = nullptr;
    uint8_t* dmem = nullptr;
    uint8_t* imem = nullptr;
    uint32_t* miInterrupt = nullptr;
    uint32_t* dpcStart = nullptr;
    uint32_t* dpcEnd = nullptr;
    uint32_t* dpcCurrent = nullptr;
    uint32_t* dpcStatus = nullptr;
    uint32_t* dpcClock = nullptr;
    uint32_t* dpcBufBusy = nullptr;
    uint32_t* dpcPipeBusy = nullptr;
    uint32_t* dpcTmem = nullptr;
    // The presented VI registers: status, origin, width, v_intr, v_current, burst, v_sync, h_sync,
    // leap, h_start, v_start, v_burst, x_scale, y_scale.
    const uint32_t* vi[formats::vi::kRegisterCount] = {};
    // Called after the renderer raised a bit in miInterrupt.
    std::function<void()> checkInterrupts;
    // Bytes of guest RAM behind rdram; every address a display list or a raw RDP list names is
    // checked against it.
    uint32_t rdramSize = 0;
};

struct ApplicationConfiguration {
    std::filesystem::path appId = "prism";
    std::filesystem::path appDataPath;
    // Replaces appDataPath with the user's data directory joined with appId.
    bool detectDataPath = true;
    // Reads prism.json at set-up and writes it after the configuration editor changed a value.
    bool useConfigurationFile = true;
    std::function<void()> inspectorNewFrameCallback;
    std::function<void()> inspectorDrawCallback;
    // Where a notice for the player goes (that F1 finds the inspector unavailable, and why);
    // standard error when empty.
    std::function<void(std::string_view)> noticeCallback;
};

// Where the application gets what differs between platforms and games: the render interfaces of
// the two graphics APIs (null when the API does not exist here), the microcodes it recognises and
// the shader compiler's libraries it loads at set-up.
struct ApplicationBackends {
    using InterfaceFactory = std::function<std::unique_ptr<rhi::RenderInterface>()>;
    // Defaults: the two back ends. The Direct3D 12 one makes nothing off Windows.
    InterfaceFactory createD3D12Interface;
    InterfaceFactory createVulkanInterface;
    GBIDatabase microcodes = gameMicrocodeDatabase();
    std::vector<DynamicLibrary> dynamicLibraries = Prism::dynamicLibraries();
    // Whether the program holds the renderer's shaders in a back end's shader format (default:
    // the embedded set): a back end without them is never chosen.
    std::function<bool(rhi::RenderShaderFormat)> shadersEmbedded;

    ApplicationBackends();
};

// Set-up results besides 0. Missing shader compiler libraries are no failure: set-up reports them
// and goes on with the ubershader, so 1 is never returned.
namespace SetupError {
constexpr uint32_t kGraphicsAPI = 2;
constexpr uint32_t kNoInterface = 3;
constexpr uint32_t kNoDevice = 4;
constexpr uint32_t kBlending = 5;
// The configured API's shader format has no shaders in this build.
constexpr uint32_t kNoShaders = 6;
// The device built the shaders' pipelines but not all of them: a frame would show nothing.
constexpr uint32_t kNoPipelines = 7;
}  // namespace SetupError

class Application final : public ApplicationWindow::Listener {
public:
    Application(const ApplicationCore& core, const ApplicationConfiguration& configuration,
                ApplicationBackends backends = {});
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // 0 on success, else a SetupError value after one line on the error stream. Objects created
    // before a failure stay owned until end or destruction.
    uint32_t setup(uint32_t threadId);
    // Releases everything setup created, in a fixed order; every renderer thread is joined.
    void end();

    // A graphics task (end 0, isHLE true) or a raw RDP list [start, end) (isHLE false), at guest
    // physical addresses.
    void processDisplayLists(uint8_t* rdram, uint32_t start, uint32_t end, bool isHLE);
    // One VI tick: the presented registers are read through the core's pointers.
    void updateScreen();
    void updateUserConfig(bool discardFramebuffers);
    // Rebuilds what depends on the sample count after userConfig.antialiasing changed.
    void updateMultisampling();
    // 0 inspector, 1 nothing, 2 the RDRAM picture, 3 nothing.
    void processDebugKey(uint32_t action);
    // After the embedding application wrote rendered pixels into guest RAM [address, address +
    // bytes) itself, serialised with display lists as they are: the display-list side takes them as
    // the renderer's own, not as a change the game made, and the next list looks for what the game
    // changes afterwards.
    void takeRAMWriteBack(uint32_t address, uint32_t bytes);
    // The inspector's pass at full sync, on the Gfx Thread: with developer mode or a host UI
    // callback and an inspector, one interface frame, the host's new-frame callback inside its
    // start and the host's UI callback within it, all under the present queue's inspector mutex.
    // A screen update runs the pass too when no full sync has run it for
    // kInterfaceFrameWithoutFullSync (loading screens and pictures the game draws with the CPU
    // come with no display list), so the host's interface never freezes.
    void inspect();
    static constexpr std::chrono::milliseconds kInterfaceFrameWithoutFullSync{5};
    // After the pass, with the present queue's mutex let go: the game editor's changes reach the
    // display-list state and the queue threads' shared copies (and a draw-call preset asked for
    // joins the preset library).
    void applyEditorChanges(const EditorChanges& changes);

    bool wantsWindowEvents() override;
    bool sdlEventFilter(SDL_Event* event) override;
#if defined(_WIN32)
    // The debug keys of a window SDL does not know, as WM_KEYDOWN of VK_F1..VK_F4; the inspector
    // reads SDL's events alone, so such a window's other messages pass on.
    bool windowMessageFilter(uint32_t message, uint64_t wParam, uint64_t lParam) override;
#endif
    // Debug key F1..F4 as action 0..3: taken with developer mode on; without it F1 still says why
    // nothing opens and the key stays the game's.
    bool takeDebugKey(uint32_t action);

    ApplicationCore core;
    UserConfiguration userConfig;
    EmulatorConfiguration emulatorConfig;
    EnhancementConfiguration enhancementConfig;
    std::filesystem::path appId;
    std::filesystem::path appDataPath;
    bool detectDataPath = true;
    bool useConfigurationFile = true;
    std::function<void()> inspectorNewFrameCallback;
    std::function<void()> inspectorDrawCallback;
    std::function<void(std::string_view)> noticeCallback;
    uint32_t chosenGraphicsAPI = 0;  // 0 Direct3D 12, 1 Vulkan
    // Whether set-up loaded the shader compiler's libraries (always where there are none to load).
    bool shaderCompilerLoaded = false;
    bool inspectorOpened = false;
    bool inspectorVisible = false;
    ApplicationPaths paths;

    std::unique_ptr<GBIManager> gbiManager;
    std::unique_ptr<State> state;
    std::unique_ptr<ApplicationWindow> appWindow;
    std::unique_ptr<rhi::RenderDevice> device;
    std::unique_ptr<rhi::RenderSwapChain> swapChain;
    std::unique_ptr<BufferUploader> drawDataUploader;
    std::unique_ptr<BufferUploader> tileUploader;
    std::unique_ptr<CommandWorker> textureDirectWorker;
    std::unique_ptr<CommandWorker> textureCopyWorker;
    std::unique_ptr<CommandWorker> workloadGraphicsWorker;
    std::unique_ptr<CommandWorker> presentGraphicsWorker;
    // Render-to-RAM draws, and the display-list side uploads what the game changed in RAM, on the
    // Gfx Thread with a worker of their own.
    std::unique_ptr<CommandWorker> ramSyncGraphicsWorker;
    std::unique_ptr<RAMSynchroniser> ramSync;
    std::unique_ptr<RasterShaderCache> rasterShaderCache;
    std::unique_ptr<TextureCache> textureCache;
    std::unique_ptr<ShaderLibrary> shaderLibrary;
    std::unique_ptr<WorkloadQueue> workloadQueue;
    std::unique_ptr<PresentQueue> presentQueue;
    std::unique_ptr<QueueSharedState> sharedQueueResources;
    std::unique_ptr<rhi::RenderInterface> renderInterface;
    // The processors the process may run on (its affinity), at least 1.
    uint32_t threadsAvailable = 1;
    ProfilingTimer displayListTimer{120};
    ProfilingTimer screenUpdateTimer{120};
    // The inspector's "Game editor" window and the debugger in it; Gfx Thread only.
    GameEditor gameEditor;
    // The last workload handed to the workload thread while the inspector is shown, as the
    // debugger reads it (and colours its draw calls).
    Workload inspectedWorkload;

private:
    // Set-up once the device exists, on the API createDevice chose; `failedAPI` is the one whose
    // pipelines failed in a try before (kNoAPI when none did).
    uint32_t setupOn(uint32_t failedAPI);
    uint32_t createDevice(uint32_t failedAPI);
    uint32_t createInterfaceAndDevice(uint32_t api);
    // What set-up made on the device and after it, in end's order, so that set-up can try again.
    void releaseGPUObjects();
    // Why set-up drew with chosenGraphicsAPI, for the one line it writes about it.
    std::string graphicsAPIReason_;
    // Gives the present queue a new inspector on the device, swap chain and window, with its
    // settings file in the data directory when there is one; under the inspector mutex.
    void createInspector();
    void connectState();
    // The game editor's window inside the inspector pass; the changes are applied afterwards.
    EditorChanges drawGameEditor();
    // While the debugger pauses rendering: the last workload is rendered and presented again with
    // the debugger's current view settings, once both queues are idle.
    void repeatPausedPicture();
    void saveUserConfigurationOnceApplied();
    void handOverWorkload(Workload& workload);
    void handOverPresent(PresentEntry& entry);
    void uploadTexture(const TextureTile& tile, const Tmem& tmem);
    // The configuration's packs loaded and its dump folder made and set, its paths taken from the
    // data directory when relative.
    void applyTextureConfiguration();
    std::filesystem::path fromDataDirectory(const std::string& path) const;

    ApplicationBackends backends_;
    Multisampling multisampling_;
    bool highPrecisionColor_ = false;
    std::unique_ptr<TileTextureUploads> textureUploads_;
    // Dumps each texture the game loads once while the configuration names a dump folder.
    TextureManager textureDumps_;
    // The display-list side's framebuffer records (Gfx Thread): the images this frame drew and the
    // texture memory loaded from them, so that such loads sample copies of the GPU's pixels.
    FramebufferManager drawnFramebuffers_;
    FramebufferManagerLookup framebufferLookup_{drawnFramebuffers_};
    // When the inspector's pass last built an interface frame; Gfx Thread only.
    std::chrono::steady_clock::time_point lastInterfaceFrame_{};
    // The editor changed the user configuration: it is written once the renderer took it over.
    bool userConfigDirty_ = false;
    // Window events for the inspector. SDL runs the event filter inside its own locks (a
    // controller's events come with its joystick lock held) while the inspector pass calls into
    // SDL under the inspector mutex, so the filter never waits for that mutex: it queues the event
    // for the next pass and answers from what ImGui wanted after the last one.
    std::mutex windowEventsMutex_;
    std::vector<SDL_Event> windowEvents_;
    static constexpr size_t kMaxQueuedWindowEvents = 1024;
    std::atomic<bool> inspectorWantsKeyboard_{false};
    std::atomic<bool> inspectorWantsMouse_{false};
};

// The API the application tries first and the message it prints when it tries the other one.
struct GraphicsAPIAttempt {
    uint32_t api = 0;
    const char* fallBackMessage = nullptr;
};

// Device-specific corrections, decided only for a Direct3D 12 device.
struct DeviceWorkaround {
    bool fallBackToVulkan = false;
    bool hardwareResolve = true;
};
DeviceWorkaround deviceWorkaround(const rhi::RenderDeviceDescription& description,
                                  const rhi::RenderDeviceCapabilities& capabilities, const UserConfiguration& user);

// How the hardware threads are shared among the raster shader cache's workers (the texture
// cache sizes its stream workers itself).
struct ThreadBudget {
    uint32_t shaderCompileThreads = 1;
    uint32_t ubershaderThreads = 1;
};
ThreadBudget threadBudget(uint32_t threadsAvailable);
// Whether the raster shader cache builds specialised shaders: SPIR-V ones come from the
// renderer's own specialiser, DXIL ones need the DirectX shader compiler's libraries. Without
// them every draw keeps the ubershader.
bool specialisesRasterShaders(rhi::RenderShaderFormat shaderFormat, bool shaderCompilerLoaded);
// Bytes of video memory replacement textures may take: two thirds of the dedicated memory, at
// least 512 MiB.
uint64_t replacementMemoryBudget(uint64_t dedicatedVideoMemory);
// The antialiasing setting a device can honour: None when a colour or the depth format lacks the
// sample count.
UserConfiguration::Antialiasing supportedAntialiasing(UserConfiguration::Antialiasing requested,
                                                      rhi::RenderSampleCounts colorCounts,
                                                      rhi::RenderSampleCounts depthCounts);

}  // namespace Prism
