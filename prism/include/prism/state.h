#pragma once
// The renderer's model of one console's graphics state as display lists drive it, and the owner of
// the RSP, the RDP, the pending draw call and the workload being filled. Everything here runs on
// the thread that processes graphics tasks.

#include "prism/draw_call.h"
#include "prism/rdp.h"
#include "prism/rsp.h"
#include "prism/workload.h"

#include "runtime/guest_memory.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Prism {

class GBIManager;

struct EnhancementConfiguration {
    bool forceBranch = false;  // "Force Branch": every depth branch is taken
};

// Per-frame state set by the extended commands; back to these defaults at every full sync.
struct FrameExtendedState {
    std::array<float, 2> referencePoint{8092.0f, 8092.0f};
    std::uint16_t frameRateOverride = 0xFFFF;
    std::uint8_t renderToRAMOverride = 0xFF;
    float rendererScale = 1.0f;
    bool directAddressing = false;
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

    void reset();
    void signalSPInterrupt();
    void signalDPInterrupt();

    // Guest address (for GuestMemory) of the physical range [address, address + size), or nullopt
    // with a diagnostic when any of it lies outside guest RAM.
    std::optional<std::uint32_t> fromRDRAM(std::uint32_t address, std::uint32_t size) const;
    GuestMemory memory() const { return GuestMemory{rdram_}; }
    std::uint32_t ramSize() const { return ramSize_; }

    GBIManager& gbiManager() { return manager_; }
    RSP& rsp() { return rsp_; }
    RDP& rdp() { return rdp_; }
    const RSP& rsp() const { return rsp_; }
    const RDP& rdp() const { return rdp_; }
    Workload& workload() { return workload_; }
    EnhancementConfiguration& enhancement() { return enhancement_; }

    // Display-list call stack.
    void pushReturnAddress(std::uint32_t address) { displayListStack_.push_back(address); }
    std::optional<std::uint32_t> popReturnAddress();
    std::size_t displayListDepth() const { return displayListStack_.size(); }

    void setExtendedOpcode(std::uint8_t opcode);

    // Per-frame extended state.
    const FrameExtendedState& frameState() const { return frame_; }
    void setReferencePoint(std::int16_t x, std::int16_t y);
    void setFrameRateOverride(std::uint16_t value) { frame_.frameRateOverride = value; }
    void setRenderToRAMOverride(std::uint8_t value) { frame_.renderToRAMOverride = value; }
    void setRendererScale(float scale) { frame_.rendererScale = scale; }
    void setDirectAddressing(bool direct) { frame_.directAddressing = direct; }
    bool directAddressing() const { return frame_.directAddressing; }

    // Display-list bookkeeping.
    void beginDisplayList(std::uint32_t address);
    std::uint32_t displayListAddress() const { return displayListAddress_; }
    std::uint64_t displayListCounter() const { return displayListCounter_; }
    // Hand-off point to the framebuffer side: RAM changes pending since the last reset are uploaded
    // there. Here it only records that the check ran.
    void uploadPendingRAMChanges();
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

    // Draw calls between these two sample `texture` instead of TMEM; 0 closes the open group.
    void beginFastPathGroup(std::uint64_t texture);
    void endFastPathGroup();

    // Ends the current framebuffer pair; the next primitive starts a new one.
    void submitFramebufferPair(PairEndReason reason);
    // Starts the next frame's workload (what full sync does once it has handed the last one on).
    void startWorkload(std::uint64_t id);

private:
    void recordTextureTiles();
    void accumulateLights(Projection& projection);
    void countInFastPathGroup(const FramebufferPair& pair);

    std::uint8_t* rdram_;
    std::uint32_t ramSize_;
    std::uint32_t* miInterrupt_;
    std::function<void()> checkInterrupts_;
    GBIManager& manager_;
    EnhancementConfiguration enhancement_;

    RSP rsp_;
    RDP rdp_;
    Workload workload_;

    DrawCall drawCall_;
    std::uint32_t changedAttributes_ = kAllDrawAttributes;
    bool usesLights_ = false;
    bool markedVertices_ = false;
    FastPathGroup fastPath_;

    std::vector<std::uint32_t> displayListStack_;
    std::uint32_t displayListAddress_ = 0;
    std::uint64_t displayListCounter_ = 0;
    bool pendingRAMCheck_ = true;
    std::uint64_t ramChecksRun_ = 0;
    FrameExtendedState frame_;
};

}  // namespace Prism
