#pragma once
// The renderer's model of one console's graphics state as display lists drive it, and the owner of
// the RSP, the RDP, the pending draw call and the workload being filled. Everything here runs on
// the thread that processes graphics tasks.

#include "prism/configuration.h"
#include "prism/draw_call.h"
#include "prism/framebuffer_lookup.h"
#include "prism/list_work.h"
#include "prism/preset_libraries.h"
#include "prism/profiling_timer.h"
#include "prism/rdp.h"
#include "prism/rsp.h"
#include "prism/vi.h"
#include "prism/workload.h"

#include "runtime/guest_memory.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Prism {

class GBIManager;

// Per-frame state set by the extended commands; back to these defaults at every full sync.
struct FrameExtendedState {
    std::array<float, 2> referencePoint{8092.0f, 8092.0f};
    std::uint16_t frameRateOverride = 0xFFFF;
    std::uint8_t renderToRAMOverride = 0xFF;
    float rendererScale = 1.0f;
    bool directAddressing = false;
};

class State;

// Consulted at each full sync while render-to-RAM is in effect: true means the embedding
// application handles this workload itself and it is not rendered into RAM synchronously.
using WorkloadFilter = bool (*)(State&, Workload&);
void setWorkloadFilterCallback(WorkloadFilter filter);

// Serves a light's guest physical address from the embedding application's own copy of the words
// (the lights as they stood when the game built the frame, which it may have changed since); null:
// guest RAM. The copy keeps guest RAM's word order.
using AddressRedirect = std::function<const std::uint8_t*(std::uint32_t physical)>;

// What the application hands the State once its renderer is set up.
struct SetupContext {
    UserConfiguration user;
    EmulatorConfiguration emulator;
    EnhancementConfiguration enhancement;
    bool highPrecisionColor = false;  // the shader library's setting
};

struct SceneLightSettings {
    float intensity = 1.5f;
    float distance = 25000.0f;
    bool estimate = false;
    bool rspLightDiffuseMixOn = false;
    float rspLightDiffuseMix = 1.0f;
};

struct StateSetup {
    std::uint8_t* rdram = nullptr;
    std::uint32_t* miInterrupt = nullptr;
    std::function<void()> checkInterrupts;
    // Bytes of guest RAM that display lists may address (physical addresses below it).
    std::uint32_t ramSize = static_cast<std::uint32_t>(kGuestRamWindow);
};

class State {
public:
    static constexpr std::uint32_t kSPInterrupt = 0x01;
    static constexpr std::uint32_t kDPInterrupt = 0x20;

    State(StateSetup setup, GBIManager& manager);
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void setup(const SetupContext& context);
    // Rebuilds what depends on the antialiasing setting after the user configuration changed.
    void updateMultisampling();
    void setUserConfiguration(const UserConfiguration& user) { user_ = user; }
    std::uint32_t msaaCode() const { return msaaCode_; }

    void reset();
    void signalSPInterrupt();
    void signalDPInterrupt();

    // Guest address (for GuestMemory) of the physical range [address, address + size), or nullopt
    // with a diagnostic when any of it lies outside guest RAM. Inline: every command and vertex
    // load checks its range here.
    std::optional<std::uint32_t> fromRDRAM(std::uint32_t address, std::uint32_t size) const {
        if (address >= ramSize_ || size > ramSize_ - address) {
            reportOutsideRDRAM(address, size);
            return std::nullopt;
        }
        return kGuestRamBase + address;
    }
    GuestMemory memory() const { return GuestMemory{rdram_}; }
    std::uint32_t ramSize() const { return ramSize_; }
    void setAddressRedirect(AddressRedirect redirect) { addressRedirect_ = std::move(redirect); }
    const std::uint8_t* redirected(std::uint32_t physical) const {
        return addressRedirect_ ? addressRedirect_(physical) : nullptr;
    }

    GBIManager& gbiManager() { return manager_; }
    RSP& rsp() { return rsp_; }
    RDP& rdp() { return rdp_; }
    const RSP& rsp() const { return rsp_; }
    const RDP& rdp() const { return rdp_; }
    Workload& workload() { return workload_; }
    const Workload& workload() const { return workload_; }
    EnhancementConfiguration& enhancement() { return enhancement_; }
    EmulatorConfiguration& emulator() { return emulator_; }
    UserConfiguration& user() { return user_; }

    // Display-list call stack.
    void pushReturnAddress(std::uint32_t address) { displayListStack_.push_back(address); }
    std::optional<std::uint32_t> popReturnAddress();
    std::size_t displayListDepth() const { return displayListStack_.size(); }
    void clearDisplayListStack() { displayListStack_.clear(); }
    const std::vector<std::uint32_t>& displayListStack() const { return displayListStack_; }

    void setExtendedOpcode(std::uint8_t opcode);

    // Every vertex, triangle, rectangle, texture load, colour image, framebuffer pair and full
    // sync the lists asked for, so that a list seen to loop can be held to a budget of each.
    void countWork(WorkKind kind, std::uint64_t amount = 1) { listWork_.add(kind, amount); }
    const ListWork& listWork() const { return listWork_; }

    // Per-frame extended state.
    const FrameExtendedState& frameState() const { return frame_; }
    void setReferencePoint(std::int16_t x, std::int16_t y);
    void setFrameRateOverride(std::uint16_t value) { frame_.frameRateOverride = value; }
    void setRenderToRAMOverride(std::uint8_t value) { frame_.renderToRAMOverride = value; }
    void setRendererScale(float scale) { frame_.rendererScale = scale; }
    void setDirectAddressing(bool direct) { frame_.directAddressing = direct; }
    bool directAddressing() const { return frame_.directAddressing; }

    // Display-list bookkeeping: every list or RDP buffer walked lies between these two.
    void beginDisplayList(std::uint32_t address);
    void endDisplayList() { displayListTimer_.end(); }
    std::uint32_t displayListAddress() const { return displayListAddress_; }
    std::uint64_t displayListCounter() const { return displayListCounter_; }
    // At the start of every list, after a render-to-RAM sync or a reset: the framebuffer side
    // looks for images the game changed in guest RAM behind the renderer, and what it finds
    // becomes framebuffer work of the pair current now.
    void uploadPendingRAMChanges();
    // The framebuffer side's check: given the index of the current pair of the workload being
    // filled, it appends RAM-change operations and the addresses of images to forget.
    using RAMChangeCheck = std::function<void(std::uint32_t pairIndex, std::vector<FramebufferOperation>& operations,
                                              std::vector<std::uint32_t>& erasures)>;
    void setRAMChangeCheck(RAMChangeCheck check) { ramChangeCheck_ = std::move(check); }
    // At a screen update: whether the image shown at `address` (that width and pixel size) was
    // changed in RAM by the CPU since the renderer last knew it; its changes then go into the
    // present entry's operations.
    using ScreenRAMCheck = std::function<bool(std::uint32_t address, std::uint32_t width, std::uint8_t siz,
                                              std::vector<FramebufferOperation>& operations)>;
    void setScreenRAMCheck(ScreenRAMCheck check) { screenRAMCheck_ = std::move(check); }
    bool pendingRAMCheck() const { return pendingRAMCheck_; }
    std::uint64_t ramChecksRun() const { return ramChecksRun_; }

    std::uint32_t rdpHalf1 = 0;
    std::uint32_t rdpHalf2 = 0;

    // Draw calls.
    void setChangedAttribute(std::uint32_t bit) { changedAttributes_ |= 1u << (bit & 31); }
    std::uint32_t changedAttributes() const { return changedAttributes_; }
    bool flushIfChanged();
    void updateDrawCall();
    void flush();
    void resetDrawCall();
    DrawCall& drawCall() { return drawCall_; }
    bool usesLights() const { return usesLights_; }
    bool markedVertices() const { return markedVertices_; }

    // The renderer's framebuffer records and texture cache as texture loads consult them; unset,
    // no load reads a framebuffer and no texture is replaced.
    void setFramebufferLookup(FramebufferLookup* lookup) { framebufferLookup_ = lookup; }
    FramebufferLookup* framebufferLookup() const { return framebufferLookup_; }
    void setReplacementQuery(ReplacementQuery query) { replacementQuery_ = std::move(query); }
    bool hasReplacement(std::uint64_t hash) const { return replacementQuery_ && replacementQuery_(hash); }
    // Receives each texture tile once its hash is known at full sync, with texture memory as the
    // tile's draw call saw it, so that the texture cache can hold the same bytes under the hash.
    using TextureSink = std::function<void(const TextureTile& tile, const Tmem& tmem)>;
    void setTextureSink(TextureSink sink) { textureSink_ = std::move(sink); }
    // Receives the shader description of every draw call full sync prepares that the raster
    // stage draws (fill draws have no pixel program), so that a specialised program can be built
    // for it while the ubershader draws it.
    using ShaderSink = std::function<void(const ShaderDescription& description)>;
    void setShaderSink(ShaderSink sink) { shaderSink_ = std::move(sink); }
    // Framebuffer work queued for the framebuffer side until the current pair ends: tile copies the
    // loads asked for and RAM changes (pendingOperations), and images to forget (pendingErasures).
    std::vector<FramebufferOperation>& pendingFramebufferOperations() { return pendingFramebufferOperations_; }
    std::vector<std::uint32_t>& pendingFramebufferErasures() { return pendingFramebufferErasures_; }

    // Draw calls between these two sample `texture` instead of TMEM; 0 closes the open group.
    void beginFastPathGroup(std::uint64_t texture);
    void endFastPathGroup();

    // Ends the current framebuffer pair; the next primitive starts a new one.
    void submitFramebufferPair(PairEndReason reason);
    // The framebuffer operations and erasures queued so far become the pair's, in order.
    void moveOperationsToPair(FramebufferPair& pair);
    // Starts the next frame's workload (what full sync does once it has handed the last one on).
    void startWorkload(std::uint64_t id);

    // The frame boundary: closes the pair, prepares and hands over the workload, starts the next.
    void fullSync();
    // Where finished workloads go (the workload thread's queue); it may take the workload's
    // contents, the State starts the next one afterwards.
    void setWorkloadConsumer(std::function<void(Workload&)> consumer) { workloadConsumer_ = std::move(consumer); }
    // Renders a workload into guest RAM before full sync returns (render-to-RAM).
    void setRenderToRAM(std::function<void(Workload&)> render) { renderToRAM_ = std::move(render); }
    // The inspector's pass, run at every full sync once the workload is prepared: the application
    // builds its interface frame there.
    void setInspectorPass(std::function<void()> pass) { inspectorPass_ = std::move(pass); }
    std::uint64_t workloadCounter() const { return workloadCounter_; }
    // The ids of the last workload and the last present handed on, which the queues report done.
    std::uint64_t lastWorkloadId() const { return workloadId_; }
    std::uint64_t lastPresentId() const { return presentId_; }
    // The id of a present the application makes itself (a paused picture shown again).
    std::uint64_t nextPresentId() { return ++presentId_; }
    // Numbers the embedding application's own readbacks of rendered images into guest RAM.
    std::uint32_t nextReadbackNumber() { return ++readbackCounter_; }
    // After such a readback: the next list first looks for what changed in guest RAM.
    void markRAMReadBack() { pendingRAMCheck_ = true; }

    // A VI tick: decides whether a new image is presented and keeps the VI history.
    void updateScreen(const VI& vi, bool fromFullSync);
    // The application built an interface frame (a menu, an overlay): a screen that stands still
    // presents its last picture again to show it, once it has stood still for
    // kStillScreenTicks ticks. A game that shows frames more often than that presents the
    // interface with them, so its present rate stays its own.
    void markInterfaceFrame() { interfaceFramePending_ = true; }
    static constexpr std::uint32_t kStillScreenTicks = 4;
    void setPresentConsumer(std::function<void(PresentEntry&)> consumer) { presentConsumer_ = std::move(consumer); }
    const VIHistory& viHistory() const { return viHistory_; }
    std::uint32_t repeatCount() const { return repeatCount_; }
    void fillWorkloadHeader(Workload& workload, bool paused);

    PresetLibraries& presets() { return presets_; }
    SceneLightSettings& sceneLights() { return sceneLights_; }

    // What the inspector plots of the State's work, one sample per frame or VI change: the time
    // spent walking display lists between two full syncs ("Display List (CPU)"), the time between
    // screen updates whose VI changed ("Update Screen (VI Changed)") and the time the screen
    // updates took between two full syncs ("Update Screen (CPU)").
    const ProfilingTimer& displayListTimer() const { return displayListTimer_; }
    const ProfilingTimer& viChangeTimer() const { return viChangeTimer_; }
    const ProfilingTimer& screenTimer() const { return screenTimer_; }

private:
    static void reportOutsideRDRAM(std::uint32_t address, std::uint32_t size);
    void replayLoadsAndHashTiles();
    void checkTextureTiles();
    void prepareDrawCalls(Workload& workload);
    std::uint32_t tileFlags(const Workload& workload, FramebufferPair& pair, const DrawCall& drawCall, bool lod) const;
    static RDPParams renderParams(const DrawCall& drawCall);
    void applyMaterialsAndLights(Workload& workload);
    void placePresetLights(Workload& workload, const DrawCall& drawCall, const PresetMaterial& preset);
    void presentEarly(const Workload& workload);
    void recordTextureTiles();
    void accumulateLights(Projection& projection);
    void countInFastPathGroup(const FramebufferPair& pair);

    std::uint8_t* rdram_;
    std::uint32_t ramSize_;
    std::uint32_t* miInterrupt_;
    std::function<void()> checkInterrupts_;
    GBIManager& manager_;
    EnhancementConfiguration enhancement_;
    EmulatorConfiguration emulator_;
    UserConfiguration user_;

    RSP rsp_;
    RDP rdp_;
    Workload workload_;

    DrawCall drawCall_;
    std::uint32_t changedAttributes_ = kAllDrawAttributes;
    bool usesLights_ = false;
    bool markedVertices_ = false;
    FastPathGroup fastPath_;
    FramebufferLookup* framebufferLookup_ = nullptr;
    AddressRedirect addressRedirect_;
    ReplacementQuery replacementQuery_;
    TextureSink textureSink_;
    ShaderSink shaderSink_;
    std::vector<FramebufferOperation> pendingFramebufferOperations_;
    std::vector<std::uint32_t> pendingFramebufferErasures_;
    RAMChangeCheck ramChangeCheck_;
    ScreenRAMCheck screenRAMCheck_;

    std::vector<std::uint32_t> displayListStack_;
    std::uint32_t displayListAddress_ = 0;
    std::uint64_t displayListCounter_ = 0;
    ProfilingTimer displayListTimer_{120};
    ProfilingTimer viChangeTimer_{120};
    ProfilingTimer screenTimer_{120};
    bool pendingRAMCheck_ = true;
    std::uint64_t ramChecksRun_ = 0;
    ListWork listWork_;
    FrameExtendedState frame_;

    std::function<void(Workload&)> workloadConsumer_;
    std::function<void(Workload&)> renderToRAM_;
    std::function<void()> inspectorPass_;
    std::function<void(PresentEntry&)> presentConsumer_;
    std::uint64_t workloadCounter_ = 0;
    std::uint64_t workloadId_ = 0;
    std::uint64_t presentId_ = 0;
    std::uint32_t readbackCounter_ = 0;
    VI lastVI_;
    std::uint32_t repeatCount_ = 0;
    std::uint64_t lastDisplayedHash_ = 0;
    bool interfaceFramePending_ = false;
    std::uint32_t ticksSincePicture_ = 0;  // screen updates since a changed picture was presented
    VIHistory viHistory_;
    bool presentationToggle_ = false;

    std::uint32_t msaaCode_ = 0;
    bool highPrecisionColor_ = false;
    PresetLibraries presets_;
    SceneLightSettings sceneLights_;
};

}  // namespace Prism
