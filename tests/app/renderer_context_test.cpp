// The shell's renderer context on the machine's Vulkan driver under the validation layer, with a
// window of its own that shows nothing under SDL's dummy driver: a game display list is taken only
// where the game builds it and only with its frame bank's record, and the bank is reported parsed;
// a frame reaches guest RAM; F1 opens the inspector only in developer mode, whose "Textures" tab
// dumps the game's textures and loads a pack that replaces them; the readback tracker's images
// reach guest RAM from the renderer's render targets when flushed.
#include "app/renderer_context.h"
#include "app/program_entry.h"
#include "game_graphics_task.h"
#include "readback_flush.h"
#include "readback_tracker.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "native/frame_bank_registry.h"
#include "osemu/errors.h"
#include "osemu/os_records.h"
#include "prism/application/application.h"
#include "prism/gbi_manager.h"
#include "prism/queues/workload_queue.h"
#include "prism/rsp.h"
#include "prism/state.h"
#include "prism/wide_text.h"
#include "prism_fixture.h"
#include "runtime/guest_context.h"
#include "runtime/runtime.h"
#include "scripted_file_dialogs.h"
#include "sdl_test_session.h"
#include "test_support/guest_ram.h"
#include "test_support/scoped_environment.h"
#include "test_support/temp_folder.h"
#include "validated_interface.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace native = velm::native_session;
namespace s0 = game::section00;
using prism_test::Commands;

constexpr std::uint32_t kBank0 = 0x8010E310;
constexpr std::uint32_t kOwnList0 = app_test::kBank0DisplayList;  // bank 0 + 0x12328
constexpr std::uint32_t kFramebuffer = 0x003DA800;
constexpr std::uint16_t kFillColor = 0xF83F;  // RGBA5551 (31, 0, 31, 1)

// A 320 x 240 16-bit clear of the game's second framebuffer, as a graphics task's display list.
const Commands kClear = {
    {0xE7000000, 0},                      // pipe sync
    {0xED000000, 0x005003C0},             // scissor 0, 0 - 320, 240
    {0xEF3000F0, 0},                      // fill cycle
    {0xFF10013F, kFramebuffer},           // the colour image, RGBA 16-bit, 320 wide
    {0xF7000000, kFillColor * 0x10001u},  //
    {0xF64FC3BC, 0},                      // fill 0, 0 - 319, 239
    {0xE9000000, 0},                      // full sync
    {0xDF000000, 0},                      // end
};

// A two-dimensional RGBA8 DDS after the published layout: magic, the 124-byte header with the
// "DX10" FourCC, the extended header (format 28, 2-D, one element), then the texels.
std::string dds_rgba8(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& texels) {
    std::string out = "DDS ";
    const auto put32 = [&out](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>(value >> (8 * i)));
        }
    };
    for (const std::uint32_t word : {124u, 0x1007u, height, width, width * 4, 0u, 1u}) {
        put32(word);
    }
    out.resize(76, '\0');
    put32(32);
    put32(0x4);
    out += "DX10";
    out.resize(128, '\0');
    for (const std::uint32_t word : {28u, 3u, 0u, 1u, 0u}) {
        put32(word);
    }
    out.append(texels.begin(), texels.end());
    return out;
}

class RendererEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("SDL_VIDEODRIVER", "dummy");
        environment.set("VELM_ALLOW_HEADLESS_VIDEO", "1");
        runtime::set_program_folder(folder.path());
    }

    Prism::ApplicationBackends backends() {
        Prism::ApplicationBackends b;
        b.microcodes = microcodes;
        b.createVulkanInterface = [this] { return prism_test::ValidatedInterface::create(&validation_messages); };
        return b;
    }

    void write_list(std::uint32_t address, const Commands& commands) const {
        for (const auto& [w0, w1] : commands) {
            ram.mem().set_u32(address, w0);
            ram.mem().set_u32(address + 4, w1);
            address += 8;
        }
    }

    test_support::ScopedEnvironment environment;
    test_support::TempFolder folder;
    test_support::GuestRam ram;
    Prism::GBIDatabase microcodes = prism_test::singleMicrocodeDatabase(ram, Prism::GBIFamily::F3DEX2);
    std::uint32_t validation_messages = 0xFFFFFFFFu;
};

class LiveContextTasks : public RendererEnvironment {
protected:
    void SetUp() override {
        RendererEnvironment::SetUp();
        native::native_bank_registry_clear();
        native::native_light_snapshot_clear();
        native::native_bank_registry_enable();
        native::native_light_snapshot_enable();
        guest_context_clear(&ctx);
        write_list(kOwnList0, {{0xDF000000, 0}});
    }
    void TearDown() override {
        if (context != nullptr) {
            context->shut_down();
            context.reset();
            EXPECT_EQ(validation_messages, 0u);
        }
        native::native_bank_registry_clear();
        native::native_light_snapshot_clear();
    }

    void start() {
        context = app::create_live_context(ram.rdram(), {}, false, backends());
        ASSERT_NE(context, nullptr);
    }
    // The game's frame into bank 0: its build, its publication with the bank's record.
    void build_and_publish() {
        ctx.r[reg::a0] = guest_sext32(kBank0);
        native::native_frame_bank_registry_event(ram.rdram(), &ctx, s0::fn::velm_frame_build);
        ram.mem().set_u32(s0::kCurrentBank, kBank0);
        native::native_frame_bank_registry_event(ram.rdram(), &ctx, s0::fn::velm_gfx_task_send);
        native::native_light_snapshot_publish(ram.rdram(), kBank0);
    }

    guest_context ctx;
    std::unique_ptr<osemu::renderer::RendererContext> context;
};

TEST_F(LiveContextTasks, TakesTheBanksRecordAndReportsTheBankParsedSoTheGameMayBuildItAgain) {
    start();
    for (int frame = 0; frame < 3; ++frame) {
        build_and_publish();  // a bank built again before its parse was reported ends the program
        context->process_task(app_test::game_graphics_task(kOwnList0, 8));
        native::NativeLightSnapshot record;
        EXPECT_FALSE(native::native_take_bank_record(kBank0, record)) << "taken by the context";
    }
}

TEST_F(LiveContextTasks, AGameResetLeavesTheRecordsOfTheGameThatBootsAgainFlowing) {
    start();
    build_and_publish();
    context->on_game_reset();
    build_and_publish();
    context->process_task(app_test::game_graphics_task(kOwnList0, 8));
}

TEST_F(LiveContextTasks, EndsTheProcessOnADisplayListOutsideTheFrameBanksOrWithoutItsRecord) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const struct {
        const char* name;
        bool published;
        osemu::OSTask task;
    } cases[] = {
        {"a list elsewhere", true, app_test::game_graphics_task(0x80300000, 8)},
        {"a list inside the bank but not at its start", true, app_test::game_graphics_task(kOwnList0 + 8, 8)},
        {"a list running past its bank", true, app_test::game_graphics_task(kOwnList0, 0x1F408)},
        {"no record", false, app_test::game_graphics_task(kOwnList0, 8)},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                start();
                if (c.published) {
                    build_and_publish();
                }
                context->process_task(c.task);
                std::exit(0);
            },
            ::testing::ExitedWithCode(84), "")
            << c.name;
    }
}

// The program's frames reach guest RAM: with a bank record that does not defer its readback the
// renderer draws the frame and copies it into guest RAM before the task returns.
TEST_F(LiveContextTasks, AFrameTheRecordDoesNotDeferIsInGuestRamWhenTheTaskReturns) {
    constexpr std::uint16_t kLeft = 0xF83F;   // RGBA5551 (31, 0, 31, 1)
    constexpr std::uint16_t kRight = 0x07C1;  // RGBA5551 (0, 31, 0, 1)
    constexpr std::uint32_t kRam = 0x80000000 | kFramebuffer;
    constexpr std::uint32_t kBelow = kRam + 240 * 640;  // the row below the image
    const Commands halves = {
        {0xE7000000, 0},                  // pipe sync
        {0xED000000, 0x005003C0},         // scissor 0, 0 - 320, 240
        {0xEF3000F0, 0},                  // fill cycle
        {0xFF10013F, kFramebuffer},       // the colour image, RGBA 16-bit, 320 wide
        {0xF7000000, kLeft * 0x10001u},   //
        {0xF627C3BC, 0},                  // fill 0, 0 - 159, 239
        {0xE7000000, 0},                  // pipe sync
        {0xF7000000, kRight * 0x10001u},  //
        {0xF64FC3BC, 0x00280000},         // fill 160, 0 - 319, 239
        {0xE9000000, 0},                  // full sync
        {0xDF000000, 0},                  // end
    };
    for (std::uint32_t pixel = 0; pixel <= 320 * 240; ++pixel) {
        ram.mem().set_u16(kRam + 2 * pixel, static_cast<std::uint16_t>(0x1000 + pixel));  // the cartridge's bytes
    }
    write_list(kOwnList0, halves);
    start();
    build_and_publish();
    context->process_task(app_test::game_graphics_task(kOwnList0, static_cast<std::uint32_t>(halves.size() * 8)));

    std::uint32_t wrong = 0;
    for (std::uint32_t y = 0; y < 240; ++y) {
        for (std::uint32_t x = 0; x < 320; ++x) {
            const std::uint16_t expected = x < 160 ? kLeft : kRight;
            wrong += ram.mem().u16(kRam + 2 * (y * 320 + x)) != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0u) << "of 76800 pixels; (0, 0) is " << std::hex << ram.mem().u16(kRam) << ", (160, 0) is "
                         << ram.mem().u16(kRam + 320);
    EXPECT_EQ(ram.mem().u16(kBelow), static_cast<std::uint16_t>(0x1000 + 320 * 240)) << "the game's row below";
}

// F1 on the renderer's window: the inspector's key in developer mode, which shows the game editor
// from the next frame on, else the game's, with the renderer saying why nothing opens.
class LiveContextKeys : public LiveContextTasks {
protected:
    void start_with(bool developer_mode) {
        write_list(kOwnList0, kClear);
        // A window as the shell makes one under the dummy driver, which has no Vulkan: it shows
        // nothing, and its events reach the renderer.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("keys", 0, 0, 1280, 720, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        const osemu::renderer::WindowHandle handle{window, static_cast<std::uint32_t>(SDL_ThreadID()), nullptr};
        context = app::create_live_context(ram.rdram(), handle, developer_mode, backends());
        ASSERT_NE(context, nullptr);
        context->present_vi_screen(false);  // the renderer listens to its window from its first screen update
    }
    void TearDown() override {
        LiveContextTasks::TearDown();
        close_window();
    }
    void close_window() {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
    }
    // Whether the key went on to the game (SDL queued it), with what the renderer said on standard
    // error (the program's standard output goes to the null device).
    std::pair<bool, std::string> press(SDL_Scancode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = key;
        event.key.keysym.sym = SDL_GetKeyFromScancode(key);
        testing::internal::CaptureStderr();
        const int queued = SDL_PushEvent(&event);
        std::string printed = testing::internal::GetCapturedStderr();
        return {queued == 1, printed};
    }
    // One frame of the game, whose full sync runs the inspector's pass on this thread.
    void frame(const Commands& list) {
        write_list(kOwnList0, list);
        build_and_publish();
        context->process_task(app_test::game_graphics_task(kOwnList0, static_cast<std::uint32_t>(list.size() * 8)));
    }
    bool frame_shows_the_game_editor() {
        frame(kClear);
        const ImGuiWindow* editor = ImGui::FindWindowByName("Game editor");
        return editor != nullptr && editor->Active;
    }

    SDL_Window* window = nullptr;
};

TEST_F(LiveContextKeys, F1OpensTheInspectorOnlyInDeveloperModeAndOtherwiseSaysWhyAndStaysTheGames) {
    const std::string unavailable = "Inspector is not available: developer mode is not enabled in the configuration.\n";
    const struct {
        bool developer_mode;
        SDL_Scancode key;
        bool reaches_game;
        std::string printed;
        bool editor_shown;
    } cases[] = {
        {false, SDL_SCANCODE_F1, true, unavailable, false},
        {false, SDL_SCANCODE_F1, true, unavailable, false},
        {false, SDL_SCANCODE_F2, true, "", false},
        {false, SDL_SCANCODE_A, true, "", false},
        {true, SDL_SCANCODE_A, true, "", false},
        {true, SDL_SCANCODE_F1, false, "", true},
        {true, SDL_SCANCODE_F2, false, "", true},
        {true, SDL_SCANCODE_F1, false, "", false},
    };
    bool started_as = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "developer mode " << c.developer_mode << ", key " << c.key);
        if (context == nullptr || started_as != c.developer_mode) {
            if (context != nullptr) {
                context->shut_down();
                context.reset();
                close_window();
            }
            start_with(c.developer_mode);
            started_as = c.developer_mode;
        }
        const auto [reaches_game, printed] = press(c.key);
        EXPECT_EQ(reaches_game, c.reaches_game);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(frame_shows_the_game_editor(), c.editor_shown);
    }
    // And the log has it, for a player without a console.
    std::ifstream file(folder.path() / osemu::kFatalLogName, std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(log.find("] " + unavailable), std::string::npos) << log;
}

// The interface frames run on the Gfx Thread while the main thread pumps SDL's events and alone
// opens, updates and closes the game controllers. With the program's hooks the PC menu's feed turns
// ImGui's gamepad navigation on and feeds it from the menu's gate; the frames themselves open no
// controller (one they had opened would still be open after them).
class LiveContextWithAPad : public LiveContextKeys {
protected:
    void SetUp() override {
        LiveContextKeys::SetUp();
        app::install_hooks();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        pad.emplace(0x3A01);
    }
    void TearDown() override {
        LiveContextKeys::TearDown();
        pad.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        app::uninstall_hooks();
    }

    std::optional<app_test::VirtualPad> pad;
};

TEST_F(LiveContextWithAPad, TheInterfaceFramesOpenNoGameController) {
    start_with(false);
    for (int i = 0; i < 3; ++i) {
        frame(kClear);
    }
    ASSERT_NE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableGamepad, 0) << "the menu's feed ran";
    ASSERT_GT(SDL_NumJoysticks(), 0);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        EXPECT_EQ(SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)), nullptr) << "device " << i;
    }
}

// Texture packs and the texture dump in the program: in developer mode the inspector's "Textures"
// tab, worked with the keyboard on the live context's window, starts the dump and loads a folder pack, answered by
// scripted file dialogs; the pack's image then replaces the game's texture in the frame that
// reaches guest RAM.
class LiveContextPacks : public LiveContextKeys {
protected:
    static constexpr std::uint32_t kTexture = 0x00030000;
    static constexpr std::uint16_t kReplacementPixel = 0x07C1;  // RGBA8 (0, 255, 0, 255) as RGBA5551

    // The game's 4 x 4 RGBA 16-bit texture, distinct per texel and channel.
    static std::uint16_t texel(std::uint32_t s, std::uint32_t t) {
        return static_cast<std::uint16_t>(((2 + 8 * s) << 11) | ((1 + 8 * t) << 6) | ((4 + 3 * s + 5 * t) << 1) | 1);
    }
    // The texture drawn at one texel per pixel over (40, 30) - (47, 37), TEXEL0 straight through.
    static Commands textured() {
        return {
            {0xE7000000, 0},             // pipe sync
            {0xED000000, 0x005003C0},    // scissor 0, 0 - 320, 240
            {0xFF10013F, kFramebuffer},  // the colour image, RGBA 16-bit, 320 wide
            {0xEF0000F0, 0},             // 1-cycle, no dither
            {0xFCFFFFFF, 0xFFFCF279},    // colour and alpha from TEXEL0
            {0xFD100003, kTexture},      // texture image: RGBA 16-bit, 4 wide
            {0xF5100000, 0x07000000},    // load tile
            {0xE6000000, 0},             // load sync
            {0xF3000000, 0x0700F800},    // load block of 16 texels
            {0xE7000000, 0},             // pipe sync
            {0xF5100200, 0x00008020},    // tile 0: RGBA 16-bit, masks 2
            {0xF2000000, 0x0000C00C},    // tile size 0, 0 - 3, 3
            {0xE40C0098, 0x000A0078},    // texture rectangle 40, 30 - 48, 38
            {0xE1000000, 0},             // s, t 0
            {0xF1000000, 0x04000400},    // one texel per pixel
            {0xE9000000, 0},             // full sync
            {0xDF000000, 0},             // end
        };
    }
    std::uint16_t pixel(std::uint32_t x, std::uint32_t y) const {
        return ram.mem().u16((0x80000000 | kFramebuffer) + 2 * (y * 320 + x));
    }

    // Activates an item of the game editor as the keyboard does: the item takes the navigation
    // focus and Space, pressed on the window, activates it.
    void activate(ImGuiID item) {
        ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
        ImGui::SetFocusID(item, ImGui::FindWindowByName("Game editor"));
        ImGui::GetCurrentContext()->NavDisableHighlight = false;  // as after any key the user pressed
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event key{};
            key.type = type;
            key.key.windowID = SDL_GetWindowID(window);
            key.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            key.key.keysym.scancode = SDL_SCANCODE_SPACE;
            key.key.keysym.sym = SDLK_SPACE;
            SDL_PushEvent(&key);
            frame(kClear);
        }
    }
    // Selects a tab of the game editor from the next frame on, as a click on it does.
    static void select_tab(const char* tab) {
        ImGuiTabBar* bar =
            ImGui::GetCurrentContext()->TabBars.GetByKey(ImHashStr("##tabs", 0, ImHashStr("Game editor")));
        ASSERT_NE(bar, nullptr);
        bar->NextSelectedTabId = tab_id(tab);
    }
    // The ids the game editor's tabs and their items have.
    static ImGuiID tab_id(const char* tab) {
        return ImHashStr(tab, 0, ImHashStr("##tabs", 0, ImHashStr("Game editor")));
    }
    static ImGuiID item_id(const char* tab, const char* label) { return ImHashStr(label, 0, tab_id(tab)); }
    std::optional<std::string> dumped_hash() const {
        for (const auto& file : std::filesystem::directory_iterator(dumps.path())) {
            const std::string name = file.path().filename().string();
            if (name.size() > 19 && name.compare(16, 4, ".v5.") == 0) {
                return name.substr(0, 16);
            }
        }
        return std::nullopt;
    }

    test_support::TempFolder dumps;
    test_support::TempFolder pack;
    prism_test::ScopedScriptedFileDialogs dialogs;
};

TEST_F(LiveContextPacks, TheInspectorDumpsTheGamesTextureAndAFolderPackReplacesIt) {
    for (std::uint32_t t = 0; t < 4; ++t) {
        for (std::uint32_t s = 0; s < 4; ++s) {
            ram.mem().set_u16(0x80000000 | (kTexture + (t * 4 + s) * 2), texel(s, t));
        }
    }
    start_with(true);
    ASSERT_FALSE(press(SDL_SCANCODE_F1).first);
    ASSERT_TRUE(frame_shows_the_game_editor());
    select_tab("Textures");
    frame(kClear);
    dialogs.dialogs->answers = {Prism::wideFromPath(dumps.path())};
    activate(item_id("Textures", "Start dumping textures"));
    ASSERT_EQ(dialogs.dialogs->asked.size(), 1u);
    EXPECT_EQ(dialogs.dialogs->asked[0].kind, "folder");
    frame(textured());
    EXPECT_EQ(pixel(40, 30), texel(0, 0)) << std::hex << pixel(40, 30);
    EXPECT_EQ(pixel(47, 37), texel(3, 3)) << std::hex << pixel(47, 37);
    const std::optional<std::string> hash = dumped_hash();
    ASSERT_TRUE(hash) << "the game's texture is dumped";

    std::vector<std::uint8_t> green(4 * 4 * 4);
    for (std::size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 0xFF;
        green[i + 3] = 0xFF;
    }
    std::ofstream(pack / "green.dds", std::ios::binary) << dds_rgba8(4, 4, green);
    std::ofstream(pack / "prism.json") << R"({"configuration": {"hashVersion": 5}, "textures": [{"path": "green.dds", )"
                                       << R"("hashes": {"prism": ")" << *hash << R"("}, "operation": "stall"}]})";
    dialogs.dialogs->answers = {Prism::wideFromPath(pack.path())};
    activate(item_id("Textures", "Load directory"));
    ASSERT_EQ(dialogs.dialogs->asked.size(), 2u);
    EXPECT_EQ(dialogs.dialogs->asked[1].kind, "folder");

    frame(textured());
    std::uint32_t wrong = 0;
    for (std::uint32_t y = 30; y < 38; ++y) {
        for (std::uint32_t x = 40; x < 48; ++x) {
            wrong += pixel(x, y) != kReplacementPixel ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0u) << "of 64 pixels; (40, 30) is " << std::hex << pixel(40, 30);
    EXPECT_EQ(pixel(48, 30), kFillColor) << "the clear around the rectangle";
}

// The flush through the renderer application itself: the tracker takes a workload at the
// renderer's full sync, the workload thread draws it into its render target, and the flush reads
// the target back into guest RAM.
class TrackedReadback;
TrackedReadback* g_fixture = nullptr;
bool take_for_the_tracker(Prism::State& state, Prism::Workload& workload);

class TrackedReadback : public RendererEnvironment {
    friend bool take_for_the_tracker(Prism::State&, Prism::Workload& workload);

protected:
    void SetUp() override {
        RendererEnvironment::SetUp();
        core.rdram = ram.rdram();
        core.header = header.data();
        core.dmem = dmem.data();
        core.imem = imem.data();
        core.miInterrupt = &registers[0];
        core.dpcStart = &registers[1];
        core.dpcEnd = &registers[2];
        core.dpcCurrent = &registers[3];
        core.dpcStatus = &registers[4];
        core.dpcClock = &registers[5];
        core.dpcBufBusy = &registers[6];
        core.dpcPipeBusy = &registers[7];
        core.dpcTmem = &registers[8];
        for (std::size_t i = 0; i < vi.size(); ++i) {
            core.vi[i] = &vi[i];
        }
        core.checkInterrupts = [this] { registers[0] = 0; };
        core.rdramSize = 0x800000;
        Prism::ApplicationConfiguration configuration;
        configuration.appDataPath = folder.path();
        configuration.detectDataPath = false;
        configuration.useConfigurationFile = false;
        renderer = std::make_unique<Prism::Application>(core, configuration, backends());
        ASSERT_EQ(renderer->setup(0), 0u);
        worker = std::make_unique<Prism::CommandWorker>(renderer->device.get(), "Readback",
                                                        rhi::RenderCommandListType::DIRECT);
        g_fixture = this;
        Prism::setWorkloadFilterCallback(&take_for_the_tracker);
    }
    void TearDown() override {
        Prism::setWorkloadFilterCallback(nullptr);
        g_fixture = nullptr;
        worker.reset();
        if (renderer != nullptr) {
            renderer->end();
            renderer.reset();
            EXPECT_EQ(validation_messages, 0u);
        }
    }

    void run_list(std::uint32_t physical) {
        renderer->state->rsp().reset();
        renderer->gbiManager->checkUCodeChange(prism_test::kTextAddress, prism_test::kDataAddress, true);
        renderer->state->setDirectAddressing(true);
        renderer->processDisplayLists(ram.rdram(), physical, 0, true);
        renderer->state->setDirectAddressing(false);
    }

    Prism::ApplicationCore core;
    std::array<std::uint8_t, 100> header{};
    std::array<std::uint8_t, 4096> dmem{};
    std::array<std::uint8_t, 4096> imem{};
    std::array<std::uint32_t, 9> registers{};
    std::array<std::uint32_t, 14> vi{};
    std::unique_ptr<Prism::Application> renderer;
    std::unique_ptr<Prism::CommandWorker> worker;
    app::ReadbackTracker tracker;
};

bool take_for_the_tracker(Prism::State&, Prism::Workload& workload) {
    return app::tracker_accept(*g_fixture->renderer, *g_fixture->worker, g_fixture->ram.rdram(), g_fixture->tracker,
                               workload);
}

TEST_F(TrackedReadback, AFrameLeftToTheGpuReachesGuestRamWhenFlushedAndNotBefore) {
    constexpr std::uint32_t kRows = 240;
    constexpr std::uint32_t kSentinel = 0x803DA800 + kRows * 640;  // the row below the image
    ram.mem().set_u16(kSentinel, 0x1234);
    write_list(0x80010000, kClear);
    renderer->state->emulator().renderToRAM = true;
    tracker.set_frame(true, 0);
    run_list(0x10000);
    ASSERT_EQ(tracker.entries().size(), 1u) << "the tracker took the workload";
    const app::ReadbackEntry& entry = tracker.entries().begin()->second;
    EXPECT_EQ(entry.address, kFramebuffer);
    EXPECT_EQ(entry.height, kRows);
    EXPECT_EQ(ram.mem().u16(0x803DA800), 0u) << "nothing is read back yet";

    app::flush_readbacks(*renderer, *worker, ram.rdram(), tracker);
    EXPECT_TRUE(tracker.empty());
    std::uint32_t wrong = 0;
    for (std::uint32_t pixel = 0; pixel < 320 * kRows; ++pixel) {
        wrong += ram.mem().u16(0x803DA800 + 2 * pixel) != kFillColor ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0u) << "of " << 320 * kRows << " pixels; the first is " << std::hex << ram.mem().u16(0x803DA800);
    EXPECT_EQ(ram.mem().u16(kSentinel), 0x1234) << "the row below the image is the game's";

    // The pixels written back are the renderer's own: the next list finds nothing the game
    // changed, so its pair neither forgets the image nor uploads it again.
    run_list(0x10000);
    Prism::WorkloadQueue& queue = *renderer->workloadQueue;
    queue.waitForWorkloadId(renderer->state->lastWorkloadId());
    const Prism::Workload& next = queue.workload((queue.writeCursor() + 3) % 4);
    ASSERT_FALSE(next.framebufferPairs.empty());
    EXPECT_FALSE(next.framebufferPairs[0].hasFramebufferWork());
}

TEST_F(TrackedReadback, AWorkloadTheTrackerCannotTakeHasItsImagesReadBackAtOnce) {
    write_list(0x80010000, kClear);
    Commands wide = kClear;
    wide[3] = {0xFF10027F, 0x00200000};  // a 640-wide image
    write_list(0x80011000, wide);
    renderer->state->emulator().renderToRAM = true;
    tracker.set_frame(true, 0);
    run_list(0x10000);
    ASSERT_FALSE(tracker.empty());
    run_list(0x11000);
    EXPECT_TRUE(tracker.empty());
    EXPECT_EQ(ram.mem().u16(0x803DA800), kFillColor);
    EXPECT_EQ(ram.mem().u16(0x803DA800 + 2 * (320 * 240 - 1)), kFillColor);
}

}  // namespace
