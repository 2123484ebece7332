// The per-frame entry points the Gfx Thread calls, the hand-offs from the display-list state to
// the workload and present queues, and the window events the application listens to.

#include <cstdio>

#include "formats/vi_registers.h"

#include "prism/application/application.h"
#include "prism/application/queue_shared_state.h"
#include "prism/gbi_manager.h"
#include "prism/inspector/inspector.h"
#include "prism/queues/present_queue.h"
#include "prism/queues/workload_queue.h"
#include "prism/render/ram_sync.h"
#include "prism/shaders/raster_shader_cache.h"
#include "prism/shaders/shader_library.h"
#include "prism/state.h"
#include "prism/textures/texture_cache.h"
#include "prism/textures/tile_texture_uploads.h"

namespace Prism {

namespace {

uint32_t readRegister(const uint32_t* reg) { return reg != nullptr ? *reg : 0; }

}  // namespace

void Application::connectState() {
    state->setWorkloadConsumer([this](Workload& workload) { handOverWorkload(workload); });
    state->setPresentConsumer([this](PresentEntry& entry) { handOverPresent(entry); });
    state->setTextureSink([this](const TextureTile& tile, const Tmem& tmem) { uploadTexture(tile, tmem); });
    state->setFramebufferLookup(&framebufferLookup_);
    state->setShaderSink([this](const ShaderDescription& description) { rasterShaderCache->submit(description); });
    state->setInspectorPass([this] { inspect(); });
    state->setRenderToRAM([this](Workload& workload) {
        // The pairs sample the textures the list loaded: they are on the GPU before they draw.
        textureUploads_->waitForQueued();
        ramSync->syncToRAM(workload, state->emulator().copyWithGPU,
                           workloadQueue->changePool(workloadQueue->writeCursor()));
    });
    if (core.rdram == nullptr) {
        return;  // no guest RAM the game could change behind the renderer
    }
    // The workload being filled lies in the slot at the write cursor: its RAM copies and changes
    // go beside it, for the workload thread.
    state->setRAMChangeCheck(
        [this](uint32_t pairIndex, std::vector<FramebufferOperation>& operations, std::vector<uint32_t>& erasures) {
            const uint32_t slot = workloadQueue->writeCursor();
            drawnFramebuffers_.checkAndUploadRAMChanges(ramSyncGraphicsWorker.get(), workloadQueue->rdramCopies(slot),
                                                        pairIndex, workloadQueue->changePool(slot), core.rdram,
                                                        *shaderLibrary, operations, erasures);
        });
    state->setScreenRAMCheck(
        [this](uint32_t address, uint32_t width, uint8_t siz, std::vector<FramebufferOperation>& operations) {
            std::lock_guard lock(presentQueue->changeMutex());
            return drawnFramebuffers_.uploadDisplayedRAMChange(ramSyncGraphicsWorker.get(), address, width, siz,
                                                               presentQueue->operationsChangePool(), core.rdram,
                                                               *shaderLibrary, operations);
        });
}

void Application::handOverWorkload(Workload& workload) {
    // Textures go up on the cache's own thread; the workload that samples them first must find
    // them there.
    textureUploads_->waitForQueued();
    textureUploads_->evict(state->workloadCounter());
    // The slot at the write cursor is free: the ring never lets the workload thread hold it. The
    // State starts its next workload afresh on what comes back.
    std::swap(workloadQueue->workload(workloadQueue->writeCursor()), workload);
    workloadQueue->advanceToNextWorkload();
    workloadQueue->resetFramebufferResources(workloadQueue->writeCursor());
    // The next workload's tile copies take their ids afresh; copies of this one may be reused.
    // Its pairs give the images their heights anew.
    drawnFramebuffers_.resetForWorkload();
    drawnFramebuffers_.clearTrackedFlags();
}

void Application::handOverPresent(PresentEntry& entry) {
    presentQueue->writeEntry() = std::move(entry);
    presentQueue->advanceToNextPresent();
}

void Application::uploadTexture(const TextureTile& tile, const Tmem& tmem) {
    if (!textureDumps_.dumpFolder().empty()) {
        const TextureSource source{tmem, state->rdp().loadTable(), state->memory().host(kGuestRamBase),
                                   state->ramSize()};
        textureDumps_.dumpTexture(tile.hash, source, tile.tile, tile.sampledWidth, tile.sampledHeight, tile.tlutMode);
    }
    textureUploads_->upload(tile, tmem, state->workloadCounter());
}

void Application::processDisplayLists(uint8_t* rdram, uint32_t start, uint32_t end, bool isHLE) {
    (void)rdram;  // the State reads guest RAM through the base it was built with, range-checked
    if (isHLE) {
        displayListTimer.lap();
        gbiManager->processDisplayList(start);
        state->signalSPInterrupt();
        return;
    }
    // A list without an end has no bound to walk to; the interpreter checks the rest of the
    // range against guest RAM.
    if (end == 0) {
        std::fprintf(stderr, "Prism: raw RDP list at 0x%08X has no end; skipped\n", start);
        return;
    }
    gbiManager->processRDPLists(start, end);
}

void Application::updateScreen() {
    appWindow->installEventFilter();
    screenUpdateTimer.lap();
    namespace r = formats::vi;
    const auto reg = [this](r::Register index) { return readRegister(core.vi[index]); };
    VI vi;
    vi.status = reg(r::kStatus);
    vi.origin = r::Origin::get(reg(r::kOrigin));
    vi.width = r::Width::get(reg(r::kWidth));
    vi.vIntr = r::Line::get(reg(r::kIntr));
    vi.vCurrent = r::Line::get(reg(r::kCurrent));
    vi.burst = reg(r::kBurst);
    vi.vSync = r::Line::get(reg(r::kVSync));
    vi.hSync = reg(r::kHSync);
    vi.leap = reg(r::kLeap);
    vi.hStart = reg(r::kHStart);
    vi.vStart = reg(r::kVStart);
    vi.vBurst = reg(r::kVBurst);
    vi.xScale = reg(r::kXScale);
    vi.yScale = reg(r::kYScale);
    if (std::chrono::steady_clock::now() - lastInterfaceFrame_ >= kInterfaceFrameWithoutFullSync) {
        inspect();
    }
    state->updateScreen(vi, false);
}

void Application::takeRAMWriteBack(uint32_t address, uint32_t bytes) {
    if (core.rdram != nullptr) {
        drawnFramebuffers_.rememberRAMOverlapping(core.rdram, address, address + bytes);
    }
    state->markRAMReadBack();
}

void Application::updateUserConfig(bool discardFramebuffers) {
    sharedQueueResources->setUserConfig(userConfig, discardFramebuffers);
}

void Application::updateMultisampling() {
    if (!device->getCapabilities().sampleLocations) {
        return;  // taken up at the next start
    }
    workloadQueue->waitForWorkloadId(state->workloadCounter());
    workloadQueue->waitForCurrentWorkload();
    presentQueue->waitForCurrentPresent();
    rasterShaderCache->waitForIdle();
    rasterShaderCache->clear();
    multisampling_ = Multisampling::make(userConfig.msaaSampleCount(), device->getCapabilities().sampleLocations);
    shaderLibrary->setupMultisamplingPipelines(renderInterface.get(), device.get(), multisampling_);
    rasterShaderCache->setup(device.get(), renderInterface->getCapabilities().shaderFormat, *shaderLibrary,
                             multisampling_);
    {
        QueueSharedState& shared = *sharedQueueResources;
        std::scoped_lock lock(shared.progressMutex, shared.framebufferMutex);
        for (PresentProgress& progress : shared.presentProgress) {
            progress.stopped = 1;
        }
        shared.renderTargetManager.destroyTargets();
        shared.renderTargetManager.setMultisampling(multisampling_);
    }
    workloadQueue->resetForMultisampling();
    state->setUserConfiguration(userConfig);
    state->updateMultisampling();
    rasterShaderCache->ubershader()->waitForPipelines();
}

void Application::processDebugKey(uint32_t action) {
    switch (action) {
        case 0: {
            std::lock_guard lock(presentQueue->inspectorMutex());
            inspectorVisible = !inspectorVisible;
            if (inspectorVisible) {
                if (presentQueue->inspector() == nullptr) {
                    createInspector();
                }
                inspectorOpened = true;
            } else if (!inspectorDrawCallback) {
                presentQueue->setInspector(nullptr);
            }
            break;
        }
        case 2:
            presentQueue->setShowRAMImage(!presentQueue->showRAMImage());
            break;
        default:
            break;
    }
}

void Application::inspect() {
    if (!wantsWindowEvents()) {
        return;
    }
    std::lock_guard lock(presentQueue->inspectorMutex());
    Inspector* inspector = presentQueue->inspector();
    if (inspector == nullptr) {
        return;
    }
    inspector->newFrame(inspectorNewFrameCallback);
    if (inspectorDrawCallback) {
        inspectorDrawCallback();
    }
    inspector->endFrame();
    lastInterfaceFrame_ = std::chrono::steady_clock::now();
}

bool Application::wantsWindowEvents() { return userConfig.developerMode || inspectorDrawCallback != nullptr; }

bool Application::sdlEventFilter(SDL_Event* event) {
    if (wantsWindowEvents() && presentQueue != nullptr && state != nullptr) {
        std::lock_guard lock(presentQueue->inspectorMutex());
        Inspector* inspector = presentQueue->inspector();
        if (inspector != nullptr && inspector->handleSdlEvent(*event)) {
            return true;
        }
    }
    if (!userConfig.developerMode || event->type != SDL_KEYDOWN || presentQueue == nullptr) {
        return false;
    }
    switch (event->key.keysym.scancode) {
        case SDL_SCANCODE_F1:
            processDebugKey(0);
            return true;
        case SDL_SCANCODE_F2:
            processDebugKey(1);
            return true;
        case SDL_SCANCODE_F3:
            processDebugKey(2);
            return true;
        case SDL_SCANCODE_F4:
            processDebugKey(3);
            return true;
        default:
            return false;
    }
}

}  // namespace Prism
