// Construction, set-up and teardown of the renderer application. Set-up creates the objects in
// the order their users need them and end releases them so that no renderer thread still records
// or submits when the GPU objects it uses go: the display-list state first, then the queues whose
// threads render and present, then the uploaders, caches, workers, swap chain, shaders, device and
// interface.

#include "prism/application/application.h"

#include <inttypes.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/known_folders.h"
#include "platform/process.h"
#include "prism/application/queue_shared_state.h"
#include "prism/application/user_configuration_file.h"
#include "prism/framebuffers/command_worker.h"
#include "prism/framebuffers/render_target.h"
#include "prism/gbi_manager.h"
#include "prism/inspector/file_dialog.h"
#include "prism/inspector/inspector.h"
#include "prism/queues/buffer_uploader.h"
#include "prism/queues/present_queue.h"
#include "prism/queues/workload_queue.h"
#include "prism/render/ram_sync.h"
#include "prism/shaders/embedded_shaders.h"
#include "prism/shaders/raster_shader_cache.h"
#include "prism/shaders/shader_library.h"
#include "prism/state.h"
#include "prism/textures/texture_cache.h"
#include "prism/textures/tile_texture_uploads.h"
#include "rhi/d3d12/d3d12_interface.h"
#include "rhi/vulkan/vulkan_interface.h"

namespace Prism {

namespace {

constexpr uint32_t kD3D12 = 0;
constexpr uint32_t kVulkan = 1;
// No API failed before: every one may be tried.
constexpr uint32_t kNoAPI = ~0u;

const char* apiName(uint32_t api) { return api == kD3D12 ? "Direct3D 12" : "Vulkan"; }

bool automaticAPI(const UserConfiguration& user) {
    return user.graphicsAPI == UserConfiguration::GraphicsAPI::Automatic;
}

}  // namespace

ApplicationBackends::ApplicationBackends()
    : createD3D12Interface([] { return rhi::createD3D12Interface(); }),
      createVulkanInterface([] { return rhi::createVulkanInterface(); }),
      shadersEmbedded(shaderSetEmbedded) {}

Application::Application(const ApplicationCore& core, const ApplicationConfiguration& configuration,
                         ApplicationBackends backends)
    : core(core),
      appId(configuration.appId),
      appDataPath(configuration.appDataPath),
      detectDataPath(configuration.detectDataPath),
      useConfigurationFile(configuration.useConfigurationFile),
      inspectorNewFrameCallback(configuration.inspectorNewFrameCallback),
      inspectorDrawCallback(configuration.inspectorDrawCallback),
      noticeCallback(configuration.noticeCallback),
      threadsAvailable(platform::usable_processor_count()),
      backends_(std::move(backends)) {
    if (detectDataPath) {
        const std::filesystem::path folder = platform::local_application_data_folder();
        appDataPath = folder.empty() ? folder : folder / appId;
    }
    paths.setDataPath(appDataPath);
    if (!paths.dataPath.empty()) {
        createDirectoryIfMissing(paths.dataPath);
    }
    FileDialog::initialize();
}

Application::~Application() { end(); }

uint32_t Application::createInterfaceAndDevice(uint32_t api) {
    device.reset();
    renderInterface.reset();
    if (api == kD3D12) {
        renderInterface = backends_.createD3D12Interface();
    } else if (api == kVulkan) {
        renderInterface = backends_.createVulkanInterface();
    } else if (api == uint32_t(UserConfiguration::GraphicsAPI::Metal)) {
        std::fprintf(stderr, "Metal is not supported on this platform. Please select a different Graphics API.\n");
        return SetupError::kGraphicsAPI;
    } else {
        std::fprintf(stderr, "Unknown Graphics API specified in configuration.\n");
        return SetupError::kGraphicsAPI;
    }
    if (renderInterface == nullptr) {
        return 0;
    }
    // A device of a format the program has no shaders in would build no pipeline: it is not made.
    if (!backends_.shadersEmbedded(renderInterface->getCapabilities().shaderFormat)) {
        renderInterface.reset();
        return SetupError::kNoShaders;
    }
    device = renderInterface->createDevice("");
    return 0;
}

uint32_t Application::createDevice(uint32_t failedAPI) {
    chosenGraphicsAPI = uint32_t(UserConfiguration::resolveGraphicsAPI(userConfig.graphicsAPI));
    const bool automatic = automaticAPI(userConfig);
    graphicsAPIReason_ =
        automatic ? std::string("Automatic: ") + UserConfiguration::automaticGraphicsAPIReason() : "as configured";
    const int attempts = automatic ? 2 : 1;
    // Whether the first try's API was passed over for what it cannot draw, not for a missing device.
    bool passedOver = false;
    for (int attempt = 0; attempt < attempts && device == nullptr; attempt++) {
        if (attempt == 1) {
            if (chosenGraphicsAPI == kD3D12) {
                if (!passedOver) {
                    std::fprintf(stderr, "Unable to initialize a D3D12 device. Falling back to Vulkan.\n");
                    graphicsAPIReason_ = "Automatic: no Direct3D 12 device";
                }
                chosenGraphicsAPI = kVulkan;
            } else if (chosenGraphicsAPI == kVulkan) {
                if (!passedOver) {
                    std::fprintf(stderr, "Unable to initialize a Vulkan device. Falling back to D3D12.\n");
                    graphicsAPIReason_ = "Automatic: no Vulkan device";
                }
                chosenGraphicsAPI = kD3D12;
            }
        }
        if (chosenGraphicsAPI == failedAPI) {
            graphicsAPIReason_ =
                std::string("Automatic: ") + apiName(failedAPI) + " could not build the renderer's pipelines";
            passedOver = true;
            continue;
        }
        const uint32_t result = createInterfaceAndDevice(chosenGraphicsAPI);
        if (result == SetupError::kNoShaders && automatic && attempt == 0) {
            graphicsAPIReason_ = std::string("Automatic: this build has no ") + apiName(chosenGraphicsAPI) + " shaders";
            passedOver = true;
            continue;
        }
        if (result == SetupError::kNoShaders) {
            std::fprintf(stderr,
                         "Prism: %s cannot draw the game: this build has no shaders for it. Set the graphics API to "
                         "Automatic to draw with one that has them.\n",
                         apiName(chosenGraphicsAPI));
        }
        if (result != 0) {
            return result;
        }
    }
    if (renderInterface == nullptr) {
        std::fprintf(stderr, "Unable to initialize graphics API.\n");
        return SetupError::kNoInterface;
    }
    if (device == nullptr) {
        std::fprintf(stderr, "Unable to find compatible graphics device.\n");
        return SetupError::kNoDevice;
    }
    return 0;
}

uint32_t Application::setup(uint32_t threadId) {
    (void)threadId;  // the window's events reach the listener through SDL's event filter
    // Without the shader compiler the game still draws, every draw with the ubershader: set-up
    // reports the missing libraries and goes on.
    shaderCompilerLoaded = loadDynamicLibraries(backends_.dynamicLibraries);
    if (!shaderCompilerLoaded) {
        std::fprintf(stderr,
                     "Failed to load dynamic libraries. Make sure the dependencies are next to the Plugin's DLL.\n");
    }
    if (useConfigurationFile && !paths.isEmpty()) {
        loadUserConfiguration(paths, userConfig);
    }

    gbiManager = std::make_unique<GBIManager>(backends_.microcodes);
    StateSetup stateSetup{core.rdram, core.miInterrupt, core.checkInterrupts};
    if (core.rdramSize != 0) {
        stateSetup.ramSize = core.rdramSize;
    }
    state = std::make_unique<State>(stateSetup, *gbiManager);
    gbiManager->setState(state.get());

    appWindow = std::make_unique<ApplicationWindow>();
    if (core.window != nullptr) {
        appWindow->setup(core.window, this, core.nativeWindow);
    } else {
        appWindow->setupNewWindow("Prism", this);
    }
    appWindow->detectRefreshRate();

    uint32_t result = setupOn(kNoAPI);
    // A device that builds no pipeline would show a black window as if it drew: Automatic tries
    // the other API instead.
    if (result == SetupError::kNoPipelines && automaticAPI(userConfig)) {
        const uint32_t failed = chosenGraphicsAPI;
        releaseGPUObjects();
        std::fprintf(stderr, "Falling back to %s.\n", apiName(failed == kD3D12 ? kVulkan : kD3D12));
        result = setupOn(failed);
    }
    return result;
}

uint32_t Application::setupOn(uint32_t failedAPI) {
    if (const uint32_t result = createDevice(failedAPI); result != 0) {
        return result;
    }
    rhi::RenderDeviceDescription description = device->getDescription();
    // A diagnostic, on standard error: standard output may carry a tool's report (a benchmark's
    // JSON).
    std::fprintf(stderr, "Device Name: %s\n", description.name.c_str());
    std::fprintf(stderr, "Device Vendor: 0x%X\n", description.vendorId);
    std::fprintf(stderr, "Driver Version: 0x%" PRIx64 "\n", description.driverVersion);

    bool hardwareResolve = userConfig.hardwareResolve != UserConfiguration::HardwareResolve::Disabled;
    if (chosenGraphicsAPI == kD3D12) {
        const DeviceWorkaround workaround = deviceWorkaround(description, device->getCapabilities(), userConfig);
        hardwareResolve = hardwareResolve && workaround.hardwareResolve;
        if (workaround.fallBackToVulkan) {
            std::fprintf(stderr, "Falling back to Vulkan due to device workaround.\n");
            device.reset();
            renderInterface = backends_.createVulkanInterface();
            if (renderInterface == nullptr) {
                std::fprintf(stderr, "Unable to initialize graphics API.\n");
                return SetupError::kNoInterface;
            }
            chosenGraphicsAPI = kVulkan;
            graphicsAPIReason_ = "a known fault of this driver on Direct3D 12";
            device = renderInterface->createDevice("");
            if (device == nullptr) {
                std::fprintf(stderr, "Unable to find compatible graphics device.\n");
                return SetupError::kNoDevice;
            }
            description = device->getDescription();
        }
    }

    std::fprintf(stderr, "Graphics API: %s (%s).\n", apiName(chosenGraphicsAPI), graphicsAPIReason_.c_str());

    const rhi::RenderDeviceCapabilities& capabilities = device->getCapabilities();
    if (!capabilities.dualSourceBlending) {
        if (capabilities.independentBlending && capabilities.maxColorAttachments >= 2 &&
            renderInterface->getCapabilities().shaderFormat == rhi::RenderShaderFormat::SPIRV) {
            std::fprintf(stderr, "Prism: dual-source blending unavailable; using separate N64 coverage attachment.\n");
        } else {
            std::fprintf(stderr, "Prism: neither dual-source blending nor independent MRT blending is supported.\n");
            return SetupError::kBlending;
        }
    }

    switch (userConfig.internalColorFormat) {
        case UserConfiguration::InternalColorFormat::Standard:
            highPrecisionColor_ = false;
            break;
        case UserConfiguration::InternalColorFormat::High:
            highPrecisionColor_ = true;
            break;
        default:
            highPrecisionColor_ = capabilities.preferHDR;
            break;
    }

    if (ExternalUIInitCallback init = getExternalUIInitCallback(); init != nullptr) {
        init(renderInterface.get(), device.get());
    }

    drawDataUploader = std::make_unique<BufferUploader>(device.get());
    tileUploader = std::make_unique<BufferUploader>(device.get());
    using rhi::RenderCommandListType;
    textureDirectWorker =
        std::make_unique<CommandWorker>(device.get(), "Texture Direct", RenderCommandListType::DIRECT);
    textureCopyWorker = std::make_unique<CommandWorker>(device.get(), "Texture Copy", RenderCommandListType::COPY);
    workloadGraphicsWorker =
        std::make_unique<CommandWorker>(device.get(), "Workload Graphics", RenderCommandListType::DIRECT);
    presentGraphicsWorker =
        std::make_unique<CommandWorker>(device.get(), "Present Graphics", RenderCommandListType::DIRECT);
    ramSyncGraphicsWorker =
        std::make_unique<CommandWorker>(device.get(), "RAM Sync Graphics", RenderCommandListType::DIRECT);

    rhi::RenderSwapChainDesc swapChainDesc;
    swapChainDesc.window = appWindow->renderWindow();
    swapChainDesc.format = rhi::RenderFormat::B8G8R8A8_UNORM;
    swapChainDesc.textureCount = userConfig.displayBuffering == UserConfiguration::DisplayBuffering::Triple ? 3 : 2;
    swapChainDesc.presentWait = capabilities.presentWait;
    swapChainDesc.maxFrameLatency = capabilities.presentWait ? (chosenGraphicsAPI == kVulkan ? 2 : 1) : 0;
    swapChain = presentGraphicsWorker->commandQueue->createSwapChain(swapChainDesc);

    userConfig.antialiasing = supportedAntialiasing(
        userConfig.antialiasing, device->getSampleCountsSupported(RenderTarget::colorBufferFormat(highPrecisionColor_)),
        device->getSampleCountsSupported(RenderTarget::depthBufferFormat()));
    multisampling_ = Multisampling::make(userConfig.msaaSampleCount(), capabilities.sampleLocations);

    // The ubershader's pipelines take longest to build: they start as soon as the samplers their
    // layout holds exist, and go on being built while the library's pipelines and the rest are
    // set up and the first frames are drawn, which meanwhile draw with their specialised programs.
    shaderLibrary = std::make_unique<ShaderLibrary>(highPrecisionColor_, hardwareResolve);
    shaderLibrary->setupSamplers(renderInterface.get(), device.get());
    const ThreadBudget budget = threadBudget(threadsAvailable);
    const rhi::RenderShaderFormat shaderFormat = renderInterface->getCapabilities().shaderFormat;
    RasterShaderFactory specialise;
    if (specialisesRasterShaders(shaderFormat, shaderCompilerLoaded)) {
        specialise = specialiseRasterShader;
    }
    rasterShaderCache = std::make_unique<RasterShaderCache>(budget.shaderCompileThreads, budget.ubershaderThreads,
                                                            std::move(specialise));
    rasterShaderCache->setup(device.get(), shaderFormat, *shaderLibrary, multisampling_);
    shaderLibrary->setupPipelines();
    shaderLibrary->setupMultisamplingPipelines(renderInterface.get(), device.get(), multisampling_);
    if (const uint32_t failed = shaderLibrary->failedPipelines(); failed != 0) {
        std::fprintf(stderr, "Prism: the %s device could not build %u of the renderer's pipelines.\n",
                     apiName(chosenGraphicsAPI), failed);
        return SetupError::kNoPipelines;
    }
    if (!capabilities.dualSourceBlending && (shaderLibrary->coverageRestore.pipeline == nullptr ||
                                             shaderLibrary->coverageRestore.pipeline->getStatus() != 0)) {
        return SetupError::kBlending;
    }
    textureCache =
        std::make_unique<TextureCache>(textureDirectWorker.get(), textureCopyWorker.get(), shaderLibrary.get());
    textureCache->setReplacementMemoryBudget(replacementMemoryBudget(description.dedicatedVideoMemory));
    textureUploads_ = std::make_unique<TileTextureUploads>(*textureCache);

    workloadQueue = std::make_unique<WorkloadQueue>();
    presentQueue = std::make_unique<PresentQueue>();

    sharedQueueResources = std::make_unique<QueueSharedState>();
    sharedQueueResources->setUserConfig(userConfig, false);
    sharedQueueResources->setEmulatorConfig(emulatorConfig);
    sharedQueueResources->setEnhancementConfig(enhancementConfig);
    if (swapChain->isValid()) {
        sharedQueueResources->setSwapChainSize(swapChain->getWidth(), swapChain->getHeight());
    }
    sharedQueueResources->setSwapChainRate(appWindow->refreshRate());
    sharedQueueResources->renderTargetManager.setMultisampling(multisampling_);
    sharedQueueResources->renderTargetManager.setHighPrecisionColor(highPrecisionColor_);

    WorkloadQueue::Setup workloadSetup;
    workloadSetup.device = device.get();
    workloadSetup.worker = workloadGraphicsWorker.get();
    workloadSetup.drawDataUploader = drawDataUploader.get();
    workloadSetup.tileUploader = tileUploader.get();
    workloadSetup.waitForPresentId = [queue = presentQueue.get()](uint64_t id) { queue->waitForPresentId(id); };
    workloadSetup.sharedState = sharedQueueResources.get();
    workloadSetup.rasterShaderCache = rasterShaderCache.get();
    workloadSetup.textureCache = textureCache.get();
    workloadSetup.shaderLibrary = shaderLibrary.get();
    workloadSetup.graphicsApi = chosenGraphicsAPI;
    workloadQueue->setup(workloadSetup);

    PresentQueue::Setup presentSetup;
    presentSetup.appWindow = appWindow.get();
    presentSetup.device = device.get();
    presentSetup.swapChain = swapChain.get();
    presentSetup.worker = presentGraphicsWorker.get();
    presentSetup.waitForWorkloadId = [queue = workloadQueue.get()](uint64_t id) { queue->waitForWorkloadId(id); };
    presentSetup.sharedState = sharedQueueResources.get();
    presentSetup.shaderLibrary = shaderLibrary.get();
    // The host draws its own windows in every frame: the inspector exists from here on.
    if (inspectorDrawCallback) {
        createInspector();
    }
    presentQueue->setup(presentSetup);

    RAMSyncSetup ramSyncSetup;
    ramSyncSetup.device = device.get();
    ramSyncSetup.worker = ramSyncGraphicsWorker.get();
    ramSyncSetup.shaderLibrary = shaderLibrary.get();
    ramSyncSetup.textureCache = textureCache.get();
    ramSyncSetup.rasterShaderCache = rasterShaderCache.get();
    ramSyncSetup.framebufferManager = &sharedQueueResources->framebufferManager;
    ramSyncSetup.displayListFramebuffers = &drawnFramebuffers_;
    ramSyncSetup.renderTargetManager = &sharedQueueResources->renderTargetManager;
    ramSyncSetup.framebufferMutex = &sharedQueueResources->framebufferMutex;
    ramSyncSetup.renderTargetMutex = &sharedQueueResources->renderTargetMutex;
    ramSyncSetup.rdram = {core.rdram, core.rdram != nullptr ? state->ramSize() : 0};
    ramSync = std::make_unique<RAMSynchroniser>(ramSyncSetup);

    state->setup({userConfig, emulatorConfig, enhancementConfig, highPrecisionColor_});
    connectState();
    applyTextureConfiguration();
    return 0;
}

std::filesystem::path Application::fromDataDirectory(const std::string& path) const {
    const std::filesystem::path given = std::filesystem::u8path(path);
    return given.is_relative() && !paths.dataPath.empty() ? paths.dataPath / given : given;
}

void Application::applyTextureConfiguration() {
    if (!userConfig.texturePacks.empty()) {
        std::vector<ReplacementDirectory> packs;
        for (const std::string& pack : userConfig.texturePacks) {
            packs.push_back({fromDataDirectory(pack), ""});
        }
        // A pack that cannot be opened says so and leaves the game with its own textures.
        textureCache->loadReplacementDirectories(packs);
    }
    if (!userConfig.textureDumpFolder.empty()) {
        const std::filesystem::path folder = fromDataDirectory(userConfig.textureDumpFolder);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "Texture dump folder %s cannot be made: %s\n", folder.string().c_str(),
                         error.message().c_str());
            return;
        }
        textureDumps_.setDumpFolder(folder);
    }
}

void Application::createInspector() {
    std::lock_guard lock(presentQueue->inspectorMutex());
    auto inspector =
        std::make_unique<Inspector>(device.get(), swapChain.get(), int32_t(chosenGraphicsAPI), appWindow->sdlWindow());
    if (!paths.isEmpty()) {
        inspector->setIniPath(paths.imguiPath);
    }
    presentQueue->setInspector(std::move(inspector));
}

void Application::end() {
    // Between frames nothing else waits on these, so the order alone keeps every thread's
    // objects alive until it has been joined.
    state.reset();
    if (presentQueue != nullptr) {
        // A workload thread waiting for a present is let go before its queue joins it.
        presentQueue->stop();
    }
    workloadQueue.reset();
    presentQueue.reset();
    ramSync.reset();
    // The display-list side's records upload what the game changed in RAM: their transfer
    // buffers go before the device does.
    drawnFramebuffers_ = FramebufferManager{};
    releaseGPUObjects();
    FileDialog::finish();
}

void Application::releaseGPUObjects() {
    if (device != nullptr) {
        if (ExternalUIShutdownCallback shutdown = getExternalUIShutdownCallback(); shutdown != nullptr) {
            shutdown();
        }
    }
    drawDataUploader.reset();
    tileUploader.reset();
    sharedQueueResources.reset();
    rasterShaderCache.reset();
    textureUploads_.reset();
    textureCache.reset();
    textureDirectWorker.reset();
    textureCopyWorker.reset();
    swapChain.reset();
    workloadGraphicsWorker.reset();
    presentGraphicsWorker.reset();
    ramSyncGraphicsWorker.reset();
    shaderLibrary.reset();
    device.reset();
    renderInterface.reset();
}

DeviceWorkaround deviceWorkaround(const rhi::RenderDeviceDescription& description,
                                  const rhi::RenderDeviceCapabilities& capabilities, const UserConfiguration& user) {
    constexpr uint32_t kNvidia = 0x10DE;
    constexpr uint32_t kAmd = 0x1002;
    constexpr uint32_t kIntel = 0x8086;
    const uint64_t driver = description.driverVersion;
    const bool automaticAPI = user.graphicsAPI == UserConfiguration::GraphicsAPI::Automatic;
    DeviceWorkaround workaround;
    switch (description.vendorId) {
        case kNvidia:
            // 32.0.15.6590 up to the value a driver reports when it knows no version.
            if (user.hardwareResolve == UserConfiguration::HardwareResolve::Automatic &&
                driver >= 0x00200000000F19BEull && driver <= 0xFFFFFFFFFFFFFFFEull) {
                workaround.hardwareResolve = false;
            }
            workaround.fallBackToVulkan = automaticAPI && driver <= 0x001E0000000E1D5Aull;  // 30.0.14.7514
            break;
        case kAmd:
            if (driver <= 0x001800142B080004ull) {  // 24.20.11016.4
                workaround.fallBackToVulkan = true;
            } else {
                const std::string& name = description.name;
                const bool rdna3 = name.find("AMD Radeon RX 7") != std::string::npos ||
                                   name.find("AMD Radeon(TM) RX 7") != std::string::npos;
                workaround.fallBackToVulkan =
                    automaticAPI && rdna3 &&
                    user.internalColorFormat == UserConfiguration::InternalColorFormat::Automatic &&
                    capabilities.preferHDR;
            }
            break;
        case kIntel:
            workaround.fallBackToVulkan = driver <= 0x001F000000650843ull;  // 31.0.101.2115
            break;
        default:
            break;
    }
    return workaround;
}

ThreadBudget threadBudget(uint32_t threadsAvailable) {
    const uint32_t threads = std::max(1u, threadsAvailable);
    return {std::max(1u, threads / 2), threads > 2 ? threads - 2 : 1u};
}

bool specialisesRasterShaders(rhi::RenderShaderFormat shaderFormat, bool shaderCompilerLoaded) {
    return shaderFormat == rhi::RenderShaderFormat::SPIRV || shaderCompilerLoaded;
}

uint64_t replacementMemoryBudget(uint64_t dedicatedVideoMemory) {
    return std::max<uint64_t>(0x20000000ull, 2 * dedicatedVideoMemory / 3);
}

UserConfiguration::Antialiasing supportedAntialiasing(UserConfiguration::Antialiasing requested,
                                                      rhi::RenderSampleCounts colorCounts,
                                                      rhi::RenderSampleCounts depthCounts) {
    const uint32_t samples = UserConfiguration::sampleCountOf(requested);
    return (samples & colorCounts & depthCounts) == 0 ? UserConfiguration::Antialiasing::None : requested;
}

}  // namespace Prism
