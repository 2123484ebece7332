#include "prism/state.h"

#include "prism/gbi_manager.h"

#include <cstdio>

namespace Prism {

State::State(StateSetup setup, GBIManager& manager)
    : rdram_(setup.rdram),
      ramSize_(setup.ramSize),
      miInterrupt_(setup.miInterrupt),
      checkInterrupts_(std::move(setup.checkInterrupts)),
      manager_(manager),
      rsp_(*this),
      rdp_(*this) {
    manager_.setState(this);
    rdp_.bindRawCommandTable(manager_.rawRDPTable());
    rdp_.setDefaults();
    resetDrawCall();
}

void State::setup(const SetupContext& context) {
    user_ = context.user;
    emulator_ = context.emulator;
    enhancement_ = context.enhancement;
    highPrecisionColor_ = context.highPrecisionColor;
    updateMultisampling();
}

void State::updateMultisampling() {
    // 1, 2, 4 and 8 samples as the shader flags' two-bit code.
    switch (sampleCount(user_.antialiasing)) {
        case 2:
            msaaCode_ = 1;
            break;
        case 4:
            msaaCode_ = 2;
            break;
        case 8:
            msaaCode_ = 3;
            break;
        default:
            msaaCode_ = 0;
            break;
    }
}

void State::reset() {
    rsp_.reset();
    rdp_.reset();
    resetDrawCall();
    fastPath_ = FastPathGroup{};
    usesLights_ = false;
    markedVertices_ = false;
    displayListStack_.clear();
    pendingFramebufferOperations_.clear();
    pendingFramebufferErasures_.clear();
    pendingRAMCheck_ = true;
    manager_.setExtendedOpcode(0);
    frame_ = FrameExtendedState{};
    rsp_.resetTransformGroups();
    rdp_.resetExtendedAlignment();
}

void State::signalSPInterrupt() {
    *miInterrupt_ |= kSPInterrupt;
    if (checkInterrupts_) {
        checkInterrupts_();
    }
}

void State::signalDPInterrupt() {
    *miInterrupt_ |= kDPInterrupt;
    if (checkInterrupts_) {
        checkInterrupts_();
    }
}

void State::reportOutsideRDRAM(std::uint32_t address, std::uint32_t size) {
    // A bad address in a display list must not reach outside guest RAM: the command is skipped.
    std::fprintf(stderr, "Prism: guest range 0x%08X+0x%X lies outside guest RAM; command skipped\n", address, size);
}

std::optional<std::uint32_t> State::popReturnAddress() {
    if (displayListStack_.empty()) {
        return std::nullopt;
    }
    const std::uint32_t address = displayListStack_.back();
    displayListStack_.pop_back();
    return address;
}

void State::setExtendedOpcode(std::uint8_t opcode) { manager_.setExtendedOpcode(opcode); }

void State::setReferencePoint(std::int16_t x, std::int16_t y) {
    frame_.referencePoint = {static_cast<float>(x) / 4.0f, static_cast<float>(y) / 4.0f};
}

void State::beginDisplayList(std::uint32_t address) {
    displayListTimer_.start();
    displayListAddress_ = address;
    ++displayListCounter_;
    uploadPendingRAMChanges();
}

void State::uploadPendingRAMChanges() {
    if (!pendingRAMCheck_) {
        return;
    }
    if (ramChangeCheck_) {
        ramChangeCheck_(static_cast<std::uint32_t>(workload_.currentFramebufferPairIndex()),
                        pendingFramebufferOperations_, pendingFramebufferErasures_);
    }
    pendingRAMCheck_ = false;
    ++ramChecksRun_;
}

void State::moveOperationsToPair(FramebufferPair& pair) {
    pair.startOperations.insert(pair.startOperations.end(), pendingFramebufferOperations_.begin(),
                                pendingFramebufferOperations_.end());
    pendingFramebufferOperations_.clear();
    pair.eraseAddresses.insert(pair.eraseAddresses.end(), pendingFramebufferErasures_.begin(),
                               pendingFramebufferErasures_.end());
    pendingFramebufferErasures_.clear();
}

void State::submitFramebufferPair(PairEndReason reason) {
    // Several checks can fire for one primitive; the pair keeps the first reason it ended for.
    if (workload_.submittedPairCount >= workload_.framebufferPairs.size()) {
        return;
    }
    countWork(WorkKind::FramebufferPairs);
    FramebufferPair& pair = workload_.currentFramebufferPair();
    pair.endReason = reason;
    moveOperationsToPair(pair);
    if (framebufferLookup_ != nullptr) {
        framebufferLookup_->recordPairWrites(pair);
    }
    pair.displayListAddress = displayListAddress_;
    pair.displayListCounter = displayListCounter_;
    rdp_.markImagesChanged();
    ++workload_.submittedPairCount;
}

void State::startWorkload(std::uint64_t id) {
    endFastPathGroup();
    flush();
    workload_.reset(id);
    rsp_.resetTransformGroups();
    rsp_.invalidateRecordedPositions();
    rdp_.resetExtendedAlignment();
    frame_ = FrameExtendedState{};
    markedVertices_ = false;
    changedAttributes_ = kAllDrawAttributes;
}

}  // namespace Prism
