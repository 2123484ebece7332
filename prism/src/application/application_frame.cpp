// The per-frame entry points the Gfx Thread calls, the hand-offs from the display-list state to
// the workload and present queues, and the window events the application listens to.

#include <algorithm>
#include <cstdio>

#include "formats/vi_registers.h"

#include "prism/application/application.h"
#include "prism/application/queue_shared_state.h"
#include "prism/application/user_configuration_file.h"
#include "prism/framebuffers/render_target.h"
#include "prism/gbi_manager.h"
#include "prism/inspector/file_dialog.h"
#include "prism/inspector/inspector.h"
#include "prism/queues/present_queue.h"
#include "prism/queues/vi_renderer.h"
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
    if (userConfig.developerMode) {
        gameEditor.debugger.stampWorkload(workload);
        if (inspectorVisible) {
            inspectedWorkload = workload;
        }
    }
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
    saveUserConfigurationOnceApplied();
    if (gameEditor.debugger.paused) {
        // The game goes on; the picture stays the frame the debugger holds.
        state->signalDPInterrupt();
        if (isHLE) {
            state->signalSPInterrupt();
        }
        return;
    }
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
    vi.v_intr = r::Line::get(reg(r::kIntr));
    vi.v_current = r::Line::get(reg(r::kCurrent));
    vi.burst = reg(r::kBurst);
    vi.v_sync = r::Line::get(reg(r::kVSync));
    vi.h_sync = reg(r::kHSync);
    vi.leap = reg(r::kLeap);
    vi.h_start = reg(r::kHStart);
    vi.v_start = reg(r::kVStart);
    vi.v_burst = reg(r::kVBurst);
    vi.x_scale = reg(r::kXScale);
    vi.y_scale = reg(r::kYScale);
    if (gameEditor.debugger.paused) {
        inspect();
        repeatPausedPicture();
        return;
    }
    if (std::chrono::steady_clock::now() - lastInterfaceFrame_ >= kInterfaceFrameWithoutFullSync) {
        inspect();
    }
    state->updateScreen(vi, false);
}

void Application::repeatPausedPicture() {
    if (state->lastWorkloadId() == 0 || state->lastPresentId() == 0) {
        return;  // nothing rendered yet
    }
    workloadQueue->waitForWorkloadId(state->lastWorkloadId());
    presentQueue->waitForPresentId(state->lastPresentId());
    workloadQueue->waitForCurrentWorkload();
    presentQueue->waitForCurrentPresent();
    const DebuggerState& debugger = gameEditor.debugger;
    Workload& previous = workloadQueue->workload(workloadQueue->previousWorkloadIndex());
    debugger.stampWorkload(previous);
    copyHighlightColors(inspectedWorkload, previous);
    previous.repeatWeight = debugger.interpolationWeight;
    state->fillWorkloadHeader(previous, true);
    workloadQueue->repeatPreviousWorkload();
    PresentEntry& entry = presentQueue->previousEntry();
    entry.presentId = state->nextPresentId();
    entry.workloadId = previous.workloadId;
    entry.explicitAddress = debugger.viewFramebufferAddress;
    entry.hasExplicitAddress = debugger.viewFramebuffer >= 0;
    presentQueue->repeatPreviousPresent();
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
            if (!userConfig.developerMode) {
                constexpr std::string_view kUnavailable =
                    "Inspector is not available: developer mode is not enabled in the configuration.";
                if (noticeCallback) {
                    noticeCallback(kUnavailable);
                } else {
                    std::fprintf(stderr, "%.*s\n", static_cast<int>(kUnavailable.size()), kUnavailable.data());
                }
                break;
            }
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
    EditorChanges changes;
    std::vector<SDL_Event> events;
    {
        std::lock_guard lock(windowEventsMutex_);
        events.swap(windowEvents_);
    }
    {
        std::lock_guard lock(presentQueue->inspectorMutex());
        Inspector* inspector = presentQueue->inspector();
        if (inspector == nullptr) {
            inspectorWantsKeyboard_.store(false);
            inspectorWantsMouse_.store(false);
            return;
        }
        for (const SDL_Event& event : events) {
            inspector->handleSdlEvent(event);
        }
        inspector->newFrame(inspectorNewFrameCallback);
        if (inspectorDrawCallback) {
            inspectorDrawCallback();
        }
        if (inspectorVisible) {
            changes = drawGameEditor();
        }
        FileDialog::draw();
        inspector->endFrame();
        const Inspector::InputWants wants = inspector->inputWants();
        inspectorWantsKeyboard_.store(wants.keyboard);
        inspectorWantsMouse_.store(wants.mouse);
        lastInterfaceFrame_ = std::chrono::steady_clock::now();
    }
    state->markInterfaceFrame();
    applyEditorChanges(changes);
}

EditorChanges Application::drawGameEditor() {
    if (inspectorOpened) {
        gameEditor.inspectorOpened();
        inspectorOpened = false;
    }
    std::array<float, 2> scale;
    bool removeBorders = false;
    {
        std::lock_guard lock(sharedQueueResources->configurationMutex);
        scale = sharedQueueResources->resolutionScale;
        removeBorders = sharedQueueResources->enhancementConfig.removeBorders;
    }
    const VI& vi = state->viHistory().current();
    // Where the present queue shows the picture, with its border-removal choice.
    const rhi::RenderViewport placement =
        VIRenderer::getViewportAndScissor(*swapChain, vi, scale, uint32_t(std::max(userConfig.downsampleMultiplier, 1)),
                                          removeBorders)
            .viewport;
    if (gameEditor.plotLines.empty()) {
        gameEditor.plotLines = {
            {"Present", "Present (OS)", &presentQueue->presentTimer()},
            {"Renderer (CPU)", "Renderer (CPU)", &workloadQueue->processingTimer()},
            {"Renderer (GPU)", "Renderer (GPU)", &workloadQueue->gpuTimer()},
            {"Matching", "Matching (CPU)", &workloadQueue->matchingTimer()},
            {"Workload", "Workload", &workloadQueue->workloadTimer()},
            {"Display List (API)", "Display List (API)", &displayListTimer},
            {"Display List (CPU)", "Display List (CPU)", &state->displayListTimer()},
            {"Update Screen (API)", "Update Screen (API)", &screenUpdateTimer, false},
            {"Update Screen (VI Changed)", "Update Screen (VI Changed)", &state->viChangeTimer()},
            {"Update Screen (CPU)", "Update Screen (CPU)", &state->screenTimer()},
        };
    }
    EditorFacts facts;
    facts.graphicsAPI = int32_t(chosenGraphicsAPI);
    facts.capabilities = &device->getCapabilities();
    facts.description = &device->getDescription();
    facts.colorSampleCounts = device->getSampleCountsSupported(RenderTarget::colorBufferFormat(highPrecisionColor_));
    facts.depthSampleCounts = device->getSampleCountsSupported(RenderTarget::depthBufferFormat());
    facts.refreshRate = appWindow->refreshRate();
    facts.specializedShaders = rasterShaderCache->shaderCount();
    facts.ubershadersOnly = &workloadQueue->ubershadersOnly;
    facts.ubershadersVisible = &workloadQueue->ubershadersVisible;
    facts.hardwareResolve = &shaderLibrary->hardwareResolve;
    facts.textureCache = textureCache.get();
    facts.textureDumps = &textureDumps_;
    facts.debugger.textureCache = textureCache.get();
    facts.debugger.shaderPrograms = [this](const ShaderDescription& description, std::vector<uint32_t>& vertex,
                                           std::vector<uint32_t>& pixel) {
        return rasterShaderCache->specialisedPrograms(description, vertex, pixel);
    };
    return gameEditor.draw({userConfig, emulatorConfig, enhancementConfig}, facts, vi, inspectedWorkload,
                           {placement.x, placement.y, placement.width, placement.height}, scale);
}

void Application::applyEditorChanges(const EditorChanges& changes) {
    if (gameEditor.createRequested) {
        state->presets().createDrawCallMod(gameEditor.createKey);
        gameEditor.createRequested = false;
    }
    if (changes.antialiasing) {
        updateMultisampling();
    }
    if (changes.user || changes.resize) {
        userConfigDirty_ = true;
        userConfig.validate();
        state->setUserConfiguration(userConfig);
        sharedQueueResources->setUserConfig(userConfig, changes.resize);
    }
    if (changes.enhancement) {
        state->enhancement() = enhancementConfig;
        sharedQueueResources->setEnhancementConfig(enhancementConfig);
    }
    if (changes.emulator) {
        state->emulator() = emulatorConfig;
        sharedQueueResources->setEmulatorConfig(emulatorConfig);
    }
}

void Application::saveUserConfigurationOnceApplied() {
    if (!userConfigDirty_) {
        return;
    }
    {
        std::lock_guard lock(sharedQueueResources->configurationMutex);
        if (!sharedQueueResources->userConfigApplied) {
            return;
        }
    }
    userConfigDirty_ = false;
    if (useConfigurationFile && !paths.isEmpty()) {
        saveUserConfiguration(paths, userConfig);
    }
}

bool Application::wantsWindowEvents() { return userConfig.developerMode || inspectorDrawCallback != nullptr; }

bool Application::sdlEventFilter(SDL_Event* event) {
    // A native dialog runs its own event loop: nothing reaches the inspector meanwhile.
    if (wantsWindowEvents() && presentQueue != nullptr && state != nullptr && !FileDialog::isOpen.load()) {
        {
            std::lock_guard lock(windowEventsMutex_);
            if (windowEvents_.size() < kMaxQueuedWindowEvents) {
                windowEvents_.push_back(*event);
            }
        }
        if (Inspector::takes(*event, {inspectorWantsKeyboard_.load(), inspectorWantsMouse_.load()})) {
            return true;
        }
    }
    if (event->type != SDL_KEYDOWN || presentQueue == nullptr) {
        return false;
    }
    switch (event->key.keysym.scancode) {
        case SDL_SCANCODE_F1:
            return takeDebugKey(0);
        case SDL_SCANCODE_F2:
            return takeDebugKey(1);
        case SDL_SCANCODE_F3:
            return takeDebugKey(2);
        case SDL_SCANCODE_F4:
            return takeDebugKey(3);
        default:
            return false;
    }
}

bool Application::takeDebugKey(uint32_t action) {
    if (!userConfig.developerMode) {
        // The toggle says why nothing opens; the key stays the game's.
        if (action == 0) {
            processDebugKey(0);
        }
        return false;
    }
    processDebugKey(action);
    return true;
}

#if defined(_WIN32)
bool Application::windowMessageFilter(uint32_t message, uint64_t wParam, uint64_t) {
    constexpr uint32_t kKeyDown = 0x100;  // WM_KEYDOWN
    constexpr uint64_t kF1 = 0x70;        // VK_F1; VK_F2..VK_F4 follow it
    if (message != kKeyDown || presentQueue == nullptr || wParam < kF1 || wParam > kF1 + 3) {
        return false;
    }
    return takeDebugKey(uint32_t(wParam - kF1));
}
#endif

}  // namespace Prism
