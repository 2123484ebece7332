// The renderer application on the machine's Vulkan driver, under the validation layer with its
// synchronization checks, presenting into a window of the X server: set-up succeeds on Vulkan,
// starts the renderer's threads, and end joins every one of them.

#include <SDL2/SDL.h>
#include <SDL2/SDL_vulkan.h>
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <filesystem>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "prism/application/application.h"
#include "prism/application/queue_shared_state.h"
#include "prism/inspector/inspector.h"
#include "prism/queues/present_queue.h"
#include "prism/queues/workload_queue.h"
#include "prism/shaders/raster_shader_cache.h"
#include "prism/state.h"
#include "test_support/guest_ram.h"
#include "test_support/temp_folder.h"
#include "validated_interface.h"
#include "watchdog.h"
#include "window_pixels.h"

namespace {

// The names of this process's threads, one entry per thread.
std::multiset<std::string> threadNames() {
    std::multiset<std::string> names;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        names.insert(name);
    }
    closedir(tasks);
    return names;
}

size_t renderThreadCount(const std::multiset<std::string>& names) {
    size_t count = 0;
    for (const std::string& name : names) {
        count += name.rfind("Prism ", 0) == 0 ? 1 : 0;
    }
    return count;
}

class ApplicationVulkanTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no display: " << SDL_GetError();
        }
        sdlReady = true;
        window = SDL_CreateWindow("application test", 0, 0, 320, 240, SDL_WINDOW_VULKAN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Mesa's CPU driver keeps compiler state for the life of the process; pinned, it is not
        // unloaded with the instance.
        dlopen("libvulkan_lvp.so", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }

    void TearDown() override {
        if (!sdlReady) {
            return;
        }
        application.reset();
        if (interfaceMade) {
            EXPECT_EQ(validationMessages, 0u);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }

    // The configuration without a data directory or file; `adjust` changes it before the
    // application is made.
    Prism::Application& make(const std::function<void(Prism::ApplicationConfiguration&)>& adjust = {}) {
        Prism::ApplicationCore core;
        core.window = window;
        core.rdram = ram.rdram();
        core.miInterrupt = &miInterrupt;
        core.checkInterrupts = [] {};
        Prism::ApplicationConfiguration configuration;
        configuration.detectDataPath = false;
        configuration.useConfigurationFile = false;
        if (adjust) {
            adjust(configuration);
        }
        Prism::ApplicationBackends backends;
        backends.createVulkanInterface = [this] {
            std::unique_ptr<rhi::RenderInterface> created = prism_test::ValidatedInterface::create(&validationMessages);
            EXPECT_NE(created, nullptr) << "no Vulkan driver with the validation layer";
            interfaceMade = created != nullptr;
            return created;
        };
        application = std::make_unique<Prism::Application>(core, configuration, std::move(backends));
        return *application;
    }

    bool sdlReady = false;
    SDL_Window* window = nullptr;
    test_support::GuestRam ram;
    uint32_t miInterrupt = 0;
    bool interfaceMade = false;
    uint32_t validationMessages = 0;
    std::unique_ptr<Prism::Application> application;
};

// A sanitizer starts a helper thread of its own when the process first starts a thread: one
// thread started and joined first puts it among the threads that were there before.
std::multiset<std::string> threadNamesBeforeTheApplication() {
    std::thread([] {}).join();
    return threadNames();
}

TEST_F(ApplicationVulkanTest, SetsUpOnVulkanAndEndJoinsEveryThreadItStarted) {
    const std::multiset<std::string> before = threadNamesBeforeTheApplication();
    Prism::Application& app = make();
    ASSERT_EQ(app.setup(0), 0u);
    EXPECT_EQ(app.chosenGraphicsAPI, 1u);
    ASSERT_NE(app.swapChain, nullptr);
    EXPECT_TRUE(app.swapChain->isValid());
    // Each thread names itself once it runs.
    const char* const started[] = {"Prism Workload", "Prism Idle",   "Prism Present", "Prism Buffer",
                                   "Prism Texture",  "Prism Shader", "Prism Stream"};
    std::multiset<std::string> running;
    for (int tries = 0; tries < 1000; ++tries) {
        running = threadNames();
        if (std::all_of(std::begin(started), std::end(started), [&](const char* n) { return running.count(n) > 0; })) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (const char* name : started) {
        EXPECT_GE(running.count(name), 1u) << name;
    }
    app.end();
    EXPECT_EQ(app.device, nullptr);
    EXPECT_EQ(app.renderInterface, nullptr);
    const std::multiset<std::string> after = threadNames();
    EXPECT_EQ(renderThreadCount(after), 0u);
    // The driver's own threads go with its device too.
    EXPECT_EQ(after, before);
}

// The renderer's configuration names the packs to load and the folder to dump into, relative to
// the data directory; both are in effect once set-up returns.
TEST_F(ApplicationVulkanTest, TheConfigurationsPacksAndDumpFolderTakeEffectAtSetUp) {
    test_support::TempFolder data;
    std::filesystem::create_directories(data / "packs/a");
    std::ofstream(data / "packs/a/prism.json")
        << R"({"configuration": {"hashVersion": 5}, "textures": [{"path": "t", "hashes": {"prism": "0000000000000abc"}}]})";
    std::ofstream(data / "packs/a/t.dds") << "DDS ";
    Prism::Application& app =
        make([&](Prism::ApplicationConfiguration& configuration) { configuration.appDataPath = data.path(); });
    app.userConfig.texturePacks = {"packs/a"};
    app.userConfig.textureDumpFolder = "dumps";
    ASSERT_EQ(app.setup(0), 0u);
    EXPECT_TRUE(app.textureCache->hasReplacement(0xabc));
    EXPECT_FALSE(app.textureCache->hasReplacement(0xabd));
    EXPECT_TRUE(std::filesystem::is_directory(data / "dumps"));
}

TEST_F(ApplicationVulkanTest, AnAntialiasingSettingTheDeviceCannotHonourBecomesNone) {
    Prism::Application& app = make();
    app.userConfig.antialiasing = Prism::UserConfiguration::Antialiasing::MSAA8X;
    ASSERT_EQ(app.setup(0), 0u);
    const rhi::RenderSampleCounts depth = app.device->getSampleCountsSupported(rhi::RenderFormat::D32_FLOAT);
    const rhi::RenderSampleCounts color = app.device->getSampleCountsSupported(rhi::RenderFormat::R8G8B8A8_UNORM);
    if ((depth & color & 8) != 0) {
        GTEST_SKIP() << "this driver renders 8 samples per pixel";
    }
    EXPECT_EQ(app.userConfig.antialiasing, Prism::UserConfiguration::Antialiasing::None);
    std::lock_guard lock(app.sharedQueueResources->configurationMutex);
    EXPECT_EQ(app.sharedQueueResources->userConfig.antialiasing, Prism::UserConfiguration::Antialiasing::None);
}

}  // namespace

namespace {

// Raw RDP lists are walked only where guest RAM is: a list reaching past it, one without an end,
// a misaligned and a reversed one run nothing; the full sync of the others ends a workload.
TEST_F(ApplicationVulkanTest, ARawRDPListIsWalkedOnlyInsideGuestRAM) {
    Prism::Application& app = make();
    app.core.rdramSize = 0x800000;
    ASSERT_EQ(app.setup(0), 0u);
    const uint32_t sync = 0x29000000;  // a full sync, the one command of the lists below
    ram.mem().set_u32(0x807FFFF8, sync);
    ram.mem().set_u32(0x80001000, sync);
    const struct {
        uint32_t start, end;
        bool refused;
    } cases[] = {
        {0x7FFFF8, 0x800000, false},  // ends exactly at the end of guest RAM
        {0x7FFFF8, 0x800008, true},  {0x1000, 0, true},       {0x1004, 0x1008, true},
        {0x1008, 0x1000, true},      {0x1000, 0x1008, false},
    };
    for (const auto& c : cases) {
        const uint64_t before = app.state->workloadCounter();
        app.processDisplayLists(ram.rdram(), c.start, c.end, false);
        EXPECT_EQ(app.state->workloadCounter() - before, c.refused ? 0u : 1u) << std::hex << c.start << ".." << c.end;
    }
}

// A frame's draw reaches the raster shader cache at full sync, which builds its specialised
// program: a 1-cycle rectangle in a raw RDP list.
TEST_F(ApplicationVulkanTest, AFramesDrawGetsItsSpecialisedProgramBuilt) {
    Prism::Application& app = make();
    app.core.rdramSize = 0x800000;
    ASSERT_EQ(app.setup(0), 0u);
    const uint32_t list[] = {
        0xFF10013F, 0x00100000,  // colour image: RGBA 16-bit, 320 wide, at 0x100000
        0xED000000, 0x005003C0,  // scissor 0, 0 - 320, 240
        0xEF000000, 0x00000000,  // 1-cycle
        0xFC127E60, 0xFFFFF3F8,  // the primitive colour
        0xF60A00A0, 0x00000000,  // rectangle 0, 0 - 40, 40
        0x29000000, 0x00000000,  // full sync
    };
    for (uint32_t i = 0; i < std::size(list); i++) {
        ram.mem().set_u32(0x80002000 + i * 4, list[i]);
    }
    ASSERT_EQ(app.rasterShaderCache->shaderCount(), 0u);
    app.processDisplayLists(ram.rdram(), 0x2000, 0x2000 + sizeof(list), false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (app.rasterShaderCache->shaderCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(app.rasterShaderCache->shaderCount(), 1u);
}

}  // namespace

namespace {

// The screen update reads the presented VI registers through the core's pointers and hands the
// State the bits the VI decodes: origin 24 bits, width 12, the line registers 10; the others whole.
TEST_F(ApplicationVulkanTest, AScreenUpdateMasksTheVIRegistersTheVIDecodes) {
    uint32_t registers[14] = {0xFFFF3002, 0x81100000, 0x1140,     0xFFFFF402, 0xFFFFF403, 0x03E52239, 0xFFFFF20D,
                              0x00000C15, 0x0C150C15, 0x006C02EC, 0x00250205, 0x000E0204, 0x00000200, 0x00000400};
    Prism::Application& app = make();
    for (int i = 0; i < 14; ++i) {
        app.core.vi[i] = &registers[i];
    }
    ASSERT_EQ(app.setup(0), 0u);
    app.updateScreen();
    const Prism::VI& vi = app.state->viHistory().current();
    EXPECT_EQ(vi.status, 0xFFFF3002u);
    EXPECT_EQ(vi.origin, 0x100000u);
    EXPECT_EQ(vi.width, 0x140u);
    EXPECT_EQ(vi.v_intr, 0x002u);
    EXPECT_EQ(vi.v_current, 0x003u);
    EXPECT_EQ(vi.burst, 0x03E52239u);
    EXPECT_EQ(vi.v_sync, 0x20Du);
    EXPECT_EQ(vi.h_sync, 0x00000C15u);
    EXPECT_EQ(vi.leap, 0x0C150C15u);
    EXPECT_EQ(vi.h_start, 0x006C02ECu);
    EXPECT_EQ(vi.v_start, 0x00250205u);
    EXPECT_EQ(vi.v_burst, 0x000E0204u);
    EXPECT_EQ(vi.x_scale, 0x200u);
    EXPECT_EQ(vi.y_scale, 0x400u);
}

}  // namespace

namespace {

bool hasInspector(Prism::Application& app) {
    std::lock_guard lock(app.presentQueue->inspectorMutex());
    return app.presentQueue->inspector() != nullptr;
}

std::vector<std::string> g_hostCalls;

// A host that draws its own windows: the inspector exists from set-up on, keeps its settings in
// the data directory, survives being hidden, and each inspector pass runs the host's new-frame
// callback and then its UI callback.
TEST_F(ApplicationVulkanTest, AHostUICallbackKeepsTheInspectorFromSetUpOn) {
    test_support::TempFolder folder;
    g_hostCalls.clear();
    Prism::Application& app = make([&](Prism::ApplicationConfiguration& configuration) {
        configuration.appDataPath = folder.path();
        configuration.inspectorNewFrameCallback = [] { g_hostCalls.push_back("new frame"); };
        configuration.inspectorDrawCallback = [] { g_hostCalls.push_back("ui"); };
    });
    app.userConfig.developerMode = true;
    ASSERT_EQ(app.setup(0), 0u);
    ASSERT_TRUE(hasInspector(app));
    {
        std::lock_guard lock(app.presentQueue->inspectorMutex());
        EXPECT_EQ(std::string(ImGui::GetIO().IniFilename), (folder / "prism-imgui.ini").string());
    }
    app.inspect();
    EXPECT_EQ(g_hostCalls, (std::vector<std::string>{"new frame", "ui"}));
    app.processDebugKey(0);  // shown
    app.processDebugKey(0);  // hidden again
    EXPECT_TRUE(hasInspector(app));
    app.end();
    EXPECT_TRUE(std::filesystem::exists(folder / "prism-imgui.ini"));
}

// While the game draws no display list (a loading screen, a picture drawn with the CPU) the
// screen updates still build the host's interface frames, and once the screen has stood still
// long enough its picture is presented again with the frame: the present thread shows it.
TEST_F(ApplicationVulkanTest, AScreenUpdateWithoutAFullSyncBuildsTheInterfaceFrame) {
    test_support::TempFolder folder;
    g_hostCalls.clear();
    Prism::Application& app = make([&](Prism::ApplicationConfiguration& configuration) {
        configuration.appDataPath = folder.path();
        configuration.inspectorNewFrameCallback = [] { g_hostCalls.push_back("new frame"); };
        configuration.inspectorDrawCallback = [] { g_hostCalls.push_back("ui"); };
    });
    ASSERT_EQ(app.setup(0), 0u);
    app.updateScreen();
    EXPECT_EQ(g_hostCalls, (std::vector<std::string>{"new frame", "ui"}));
    for (std::uint32_t tick = 1; tick < Prism::State::kStillScreenTicks; ++tick) {
        app.updateScreen();
    }
    ASSERT_EQ(app.state->lastPresentId(), 1u) << "the still screen's picture goes out with the interface frame";
    app.presentQueue->waitForPresentId(1);
    app.end();
}

// Without a host UI callback the inspector key of developer mode makes the inspector and the next
// press takes it away; without developer mode the pass draws no frame.
TEST_F(ApplicationVulkanTest, WithoutAHostUICallbackTheInspectorKeyMakesAndRemovesIt) {
    test_support::TempFolder folder;
    g_hostCalls.clear();
    Prism::Application& app = make([&](Prism::ApplicationConfiguration& configuration) {
        configuration.appDataPath = folder.path();
        configuration.inspectorNewFrameCallback = [] { g_hostCalls.push_back("new frame"); };
    });
    app.userConfig.developerMode = true;
    ASSERT_EQ(app.setup(0), 0u);
    EXPECT_FALSE(hasInspector(app));
    app.processDebugKey(0);
    ASSERT_TRUE(hasInspector(app));
    app.inspect();
    EXPECT_EQ(g_hostCalls, (std::vector<std::string>{"new frame"}));
    app.userConfig.developerMode = false;
    app.inspect();
    EXPECT_EQ(g_hostCalls.size(), 1u);
    app.userConfig.developerMode = true;
    app.processDebugKey(0);
    EXPECT_FALSE(hasInspector(app));
    app.end();
}

}  // namespace

namespace {

// What the game editor changed reaches the display-list state and the queue threads' copies: a
// resize setting hands the configuration over discarding the framebuffers, another keeps them;
// a draw-call preset asked for joins the preset library.
TEST_F(ApplicationVulkanTest, TheEditorsChangesReachTheRenderer) {
    Prism::Application& app = make();
    ASSERT_EQ(app.setup(0), 0u);
    Prism::QueueSharedState& shared = *app.sharedQueueResources;
    const auto sharedCopy = [&](auto read) {
        std::lock_guard lock(shared.configurationMutex);
        return read();
    };

    app.enhancementConfig.forceBranch = true;
    Prism::EditorChanges enhancement;
    enhancement.enhancement = true;
    app.applyEditorChanges(enhancement);
    EXPECT_TRUE(app.state->enhancement().forceBranch);
    EXPECT_TRUE(sharedCopy([&] { return shared.enhancementConfig.forceBranch; }));

    app.userConfig.filtering = Prism::UserConfiguration::Filtering::Nearest;
    Prism::EditorChanges user;
    user.user = true;
    app.applyEditorChanges(user);
    EXPECT_EQ(app.state->user().filtering, Prism::UserConfiguration::Filtering::Nearest);
    EXPECT_TRUE(sharedCopy([&] {
        return shared.userConfig.filtering == Prism::UserConfiguration::Filtering::Nearest &&
               shared.userConfigChanged && !shared.discardFramebuffers;
    }));

    app.userConfig.resolution = Prism::UserConfiguration::Resolution::Manual;
    app.userConfig.resolutionMultiplier = 99.0;  // validated on the way
    Prism::EditorChanges resize;
    resize.resize = true;
    app.applyEditorChanges(resize);
    EXPECT_TRUE(
        sharedCopy([&] { return shared.discardFramebuffers && shared.userConfig.resolutionMultiplier == 32.0; }));

    Prism::DrawCallMod key{};
    key.combineL = 0x1234;
    app.gameEditor.createKey = key;
    app.gameEditor.createRequested = true;
    app.applyEditorChanges({});
    Prism::PresetLibraries& presets = app.state->presets();
    EXPECT_EQ(presets.drawCallLibrary.findMaterials(key, presets.materialLibrary).size(), 1u);
    EXPECT_FALSE(app.gameEditor.createRequested);
    app.end();
}

size_t countPixels(const std::vector<uint32_t>& pixels, int x0, int x1, uint32_t color) {
    size_t count = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int x = int(i % 320);
        count += x >= x0 && x < x1 && pixels[i] == color ? 1 : 0;
    }
    return count;
}

// F1 in developer mode opens the inspector over the game's picture; the editor's debugger, asked
// to show a draw call (as its picking popup does), shows the pair, projection and call headers
// open in its tree; the screenshot has the picture on the left and the editor on the right.
TEST_F(ApplicationVulkanTest, F1OpensTheEditorOverThePictureAndTheDebuggerShowsTheDrawCallTree) {
    test_support::TempFolder folder;
    std::ofstream(folder / "prism-imgui.ini") << "[Window][Game editor]\nPos=160,0\nSize=160,240\nCollapsed=0\n";
    Prism::Application& app =
        make([&](Prism::ApplicationConfiguration& configuration) { configuration.appDataPath = folder.path(); });
    app.core.rdramSize = 0x800000;
    // A 16-bit 320 x 240 picture at 0x100000 (the VI's origin, a line into the image as the
    // console's is set, width, video ranges and scales).
    uint32_t registers[14] = {0x3002, 0x100280,   320,        2,          0,          0x03E52239, 0x20D,
                              0xC15,  0x0C150C15, 0x006C02EC, 0x002501FF, 0x000E0204, 0x200,      0x400};
    for (int i = 0; i < 14; ++i) {
        app.core.vi[i] = &registers[i];
    }
    app.userConfig.developerMode = true;
    ASSERT_EQ(app.setup(0), 0u);
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.scancode = SDL_SCANCODE_F1;
    EXPECT_TRUE(app.sdlEventFilter(&f1));
    ASSERT_TRUE(hasInspector(app));

    const uint32_t list[] = {
        0xFF10013F, 0x00100000,  // colour image: RGBA 16-bit, 320 wide, at 0x100000
        0xED000000, 0x005003C0,  // scissor 0, 0 - 320, 240
        0xEF300000, 0x00000000,  // fill mode
        0xF7000000, 0xF801F801,  // fill colour: red
        0xF64FC3BC, 0x00000000,  // rectangle 0, 0 - 319, 239
        0x29000000, 0x00000000,  // full sync
    };
    for (uint32_t i = 0; i < std::size(list); i++) {
        ram.mem().set_u32(0x80002000 + i * 4, list[i]);
    }
    // The debugger shows the workload handed over before its pass: the second frame's pass shows
    // the first frame's draw.
    app.processDisplayLists(ram.rdram(), 0x2000, 0x2000 + sizeof(list), false);
    Prism::DebuggerState& debugger = app.gameEditor.debugger;
    debugger.focusPair = 0;
    debugger.focusProjection = 0;
    debugger.focusCall = 0;
    debugger.focusRequested = true;
    app.processDisplayLists(ram.rdram(), 0x2000, 0x2000 + sizeof(list), false);
    app.processDisplayLists(ram.rdram(), 0x2000, 0x2000 + sizeof(list), false);
    {
        std::lock_guard lock(app.presentQueue->inspectorMutex());
        const ImGuiWindow* editor = ImGui::FindWindowByName("Game editor");
        ASSERT_NE(editor, nullptr);
        const ImGuiID debuggerTab = ImHashStr("Debugger", 0, ImHashStr("##tabs", 0, editor->ID));
        char childName[256];
        ImFormatString(childName, sizeof(childName), "Game editor/##debugger_%08X",
                       ImHashStr("##debugger", 0, debuggerTab));
        ImGuiWindow* child = ImGui::FindWindowByName(childName);
        ASSERT_NE(child, nullptr) << "the Debugger tab is drawn";
        const auto id = [](std::initializer_list<int> indices, const char* label, ImGuiID seed) {
            for (int index : indices) {
                seed = ImHashData(&index, sizeof(int), seed);
            }
            return ImHashStr(label, 0, seed);
        };
        EXPECT_EQ(child->StateStorage.GetInt(id({0}, "Framebuffers #0", child->ID)), 1);
        EXPECT_EQ(child->StateStorage.GetInt(id({0, 0}, "Rectangle #0", child->ID)), 1);
        EXPECT_EQ(child->StateStorage.GetInt(id({0, 0, 0}, "Call #0", child->ID)), 1);
    }
    app.updateScreen();
    app.presentQueue->waitForCurrentPresent();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<uint32_t> pixels;
    // The title bar of the focused editor, ImGui's dark style (0.16, 0.29, 0.48), and the red fill.
    constexpr uint32_t kTitleBar = 0x294A7A;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pixels = prism_test::readWindowPixels(window, 320, 240);
    } while (countPixels(pixels, 160, 320, kTitleBar) == 0 && std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(pixels.size(), size_t(320 * 240));
    EXPECT_GT(countPixels(pixels, 160, 320, kTitleBar), 160u * 4) << "the editor's title bar on the right";
    EXPECT_EQ(countPixels(pixels, 0, 160, kTitleBar), 0u);
    size_t red = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        red += int(i % 320) < 160 && (pixels[i] >> 16) > 0xC0 && (pixels[i] & 0xFFFF) < 0x4040 ? 1 : 0;
    }
    EXPECT_GT(red, 160u * 200) << "the game's red picture on the left";
    app.end();
}

// While the debugger pauses rendering the display lists are not interpreted, but the game still
// hears that they are done.
TEST_F(ApplicationVulkanTest, APausedDebuggerLeavesTheListsUninterpretedAndRaisesTheirInterrupts) {
    Prism::Application& app = make();
    app.core.rdramSize = 0x800000;
    ASSERT_EQ(app.setup(0), 0u);
    const uint32_t list[] = {0x29000000, 0x00000000};  // full sync
    for (uint32_t i = 0; i < std::size(list); i++) {
        ram.mem().set_u32(0x80002000 + i * 4, list[i]);
    }
    app.gameEditor.debugger.paused = true;
    const uint64_t workloads = app.state->workloadCounter();
    miInterrupt = 0;
    app.processDisplayLists(ram.rdram(), 0x2000, 0x2000 + sizeof(list), false);
    EXPECT_EQ(miInterrupt, Prism::State::kDPInterrupt);
    EXPECT_EQ(app.state->workloadCounter(), workloads);
    app.gameEditor.debugger.paused = false;
    app.processDisplayLists(ram.rdram(), 0x2000, 0x2000 + sizeof(list), false);
    EXPECT_EQ(app.state->workloadCounter(), workloads + 1) << "resumed, the list is interpreted";
    app.end();
}

// Paused, every screen update renders and presents the last workload again, stamped with the
// debugger's view settings as they are now.
TEST_F(ApplicationVulkanTest, APausedPictureIsRenderedAgainWithTheDebuggersViewSettings) {
    uint32_t registers[14] = {0x3002, 0x100000,   320,        2,          0,          0x03E52239, 0x20D,
                              0xC15,  0x0C150C15, 0x006C02EC, 0x002501FF, 0x000E0204, 0x200,      0x400};
    Prism::Application& app = make();
    for (int i = 0; i < 14; ++i) {
        app.core.vi[i] = &registers[i];
    }
    app.core.rdramSize = 0x800000;
    ASSERT_EQ(app.setup(0), 0u);
    const uint32_t list[] = {
        0xFF10013F, 0x00100000,  // colour image: RGBA 16-bit, 320 wide, at 0x100000
        0xED000000, 0x005003C0,  // scissor 0, 0 - 320, 240
        0xEF300000, 0x00000000,  // fill mode
        0xF7000000, 0xF801F801,  // fill colour
        0xF64FC3BC, 0x00000000,  // rectangle 0, 0 - 319, 239
        0x29000000, 0x00000000,  // full sync
    };
    for (uint32_t i = 0; i < std::size(list); i++) {
        ram.mem().set_u32(0x80002000 + i * 4, list[i]);
    }
    app.processDisplayLists(ram.rdram(), 0x2000, 0x2000 + sizeof(list), false);
    app.updateScreen();
    Prism::DebuggerState& debugger = app.gameEditor.debugger;
    debugger.paused = true;
    debugger.viewDrawCall = 0;
    for (int repeat = 1; repeat <= 2; ++repeat) {
        const uint64_t workloadId = app.state->lastWorkloadId();
        const uint64_t presentId = app.state->lastPresentId();
        app.updateScreen();
        EXPECT_EQ(app.state->lastWorkloadId(), workloadId + 1) << repeat;
        EXPECT_EQ(app.state->lastPresentId(), presentId + 1) << repeat;
        const Prism::Workload& repeated = app.workloadQueue->workload(app.workloadQueue->previousWorkloadIndex());
        EXPECT_TRUE(repeated.paused);
        EXPECT_EQ(repeated.breakDrawCallLimit, 0);
    }
    app.presentQueue->waitForPresentId(app.state->lastPresentId());
    app.workloadQueue->waitForWorkloadId(app.state->lastWorkloadId());
    app.end();
}

// SDL runs the window's event filter inside its own locks (a controller's button comes with its
// joystick lock held), while the interface frame on the Gfx Thread calls into SDL under the
// inspector mutex: a filter that waited for that mutex would wait for ever. An event taken while
// a frame is under way reaches ImGui with the next frame.
TEST_F(ApplicationVulkanTest, TheEventFilterDoesNotWaitForAnInterfaceFrameUnderWay) {
    test_support::TempFolder folder;  // for ImGui's settings file
    bool keyDown = false;
    Prism::Application& app = make([&](Prism::ApplicationConfiguration& configuration) {
        configuration.appDataPath = folder.path();
        configuration.inspectorDrawCallback = [&] { keyDown = ImGui::IsKeyDown(ImGui::GetKeyIndex(ImGuiKey_A)); };
    });
    ASSERT_EQ(app.setup(0), 0u);
    app.inspect();
    std::mutex mutex;
    std::condition_variable condition;
    bool frameHeld = false;
    bool frameDone = false;
    std::thread gfx([&] {
        std::lock_guard frame(app.presentQueue->inspectorMutex());
        std::unique_lock lock(mutex);
        frameHeld = true;
        condition.notify_all();
        condition.wait(lock, [&] { return frameDone; });
    });
    {
        std::unique_lock lock(mutex);
        condition.wait(lock, [&] { return frameHeld; });
    }
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    key.key.keysym.sym = SDLK_a;
    key.key.windowID = SDL_GetWindowID(app.appWindow->sdlWindow());
    prism_test::finishWithin(
        std::chrono::seconds(30), [] { return std::string("the event filter during an interface frame"); },
        [&] { EXPECT_FALSE(app.sdlEventFilter(&key)) << "ImGui wants no keyboard"; });
    {
        std::lock_guard lock(mutex);
        frameDone = true;
    }
    condition.notify_all();
    gfx.join();
    app.inspect();
    EXPECT_TRUE(keyDown);
    app.end();
}

// A host that draws its own windows keeps its interface frames while the inspector is hidden; the
// game editor is drawn only while it is shown.
TEST_F(ApplicationVulkanTest, TheGameEditorIsDrawnOnlyWhileTheInspectorIsShown) {
    test_support::TempFolder folder;  // for ImGui's settings file
    Prism::Application& app = make([&](Prism::ApplicationConfiguration& configuration) {
        configuration.appDataPath = folder.path();
        configuration.inspectorDrawCallback = [] {};
    });
    app.userConfig.developerMode = true;
    ASSERT_EQ(app.setup(0), 0u);
    const auto editorWindow = [&] {
        std::lock_guard lock(app.presentQueue->inspectorMutex());
        const ImGuiWindow* window = ImGui::FindWindowByName("Game editor");
        return window != nullptr && window->Active;
    };
    app.inspect();
    EXPECT_FALSE(editorWindow());
    app.processDebugKey(0);
    app.inspect();
    EXPECT_TRUE(editorWindow());
    app.processDebugKey(0);
    app.inspect();
    EXPECT_FALSE(editorWindow());
    app.end();
}

}  // namespace
