// The first picture, end to end: a test game boots on the whole runtime, builds a display list in
// guest RAM (a fill-rectangle clear, two lit, textured, depth-tested quads, a 2D fill rectangle on
// top), points the VI at its framebuffer and starts the graphics task through the OS calls; the
// shell's renderer context hands it to the renderer on the machine's Vulkan driver, and the
// picture the X server shows in the window is compared with first_picture_expected.png.
//
// The expected picture comes from first_picture_expected.py beside this file, which works it out
// from the scene's numbers alone: exact colours for the clear and the 2D rectangle, the quads'
// silhouettes from their projected corners, their colours from the combiner's TEXEL0 x SHADE with
// the lighting done in single precision. Its alpha says how each pixel is compared: 255 exactly,
// 128 within 3 per channel (the GPU's rounding in the combiner), 0 not at all (within a pixel of a
// silhouette edge).
//
// Its sibling draws the PC menu's slot as a stand-in that fills one rectangle on ImGui's background
// list: the rectangle shows over the same picture in its exact colour, drawn by the renderer's
// interface frame; without the stand-in the interface frame draws nothing.
//
// Another scene is the test game's message window in English: the game's own string routine draws
// a Japanese text of the test game's overlay, which the text hooks replace with its translation
// from the shipped English files, compared with localized_message_expected.png. And at 16:9 a frame
// built in its distance arena places a rectangle of a left-anchored widescreen layer at the wide
// picture's left edge, compared with widescreen_picture_expected.png.

#include "app/pc_settings.h"
#include "app/renderer_context.h"
#include "app/shell_hooks.h"
#include "app/window_icon.h"
#include "distance/distance_storage.h"
#include "game/section00/display_list.h"
#include "game/section00/frame_build.h"
#include "game/section00/rom_dma.h"
#include "game/section01/text_drawing.h"
#include "hardware_runtime/events.h"
#include "localization/image_hooks.h"
#include "localization/language_selection.h"
#include "localization/localization_loader.h"
#include "localization/text_hooks.h"
#include "native/frame_bank_registry.h"
#include "native/widescreen_layers.h"
#include "osemu/message_queue.h"
#include "osemu/os_records.h"
#include "osemu/threads.h"
#include "pc_menu_state.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks.h"
#include "runtime/os_calls.h"
#include "runtime/overlays.h"
#include "runtime/runtime.h"
#include "runtime/sections.h"
#include "test_support/temp_folder.h"
#include "test_support/test_game.h"
#include "validated_interface.h"
#include "window_pixels.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <xxhash.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using test_support::TestGame;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Guest RAM of the scene.
constexpr std::uint32_t kDone = 0x80200000;
constexpr std::uint32_t kDoneSlots = 0x80200020;
constexpr std::uint32_t kReceived = 0x802000F0;
constexpr std::uint32_t kThread = 0x80210000;
constexpr std::uint32_t kIdle = 0x80210100;
constexpr std::uint32_t kTask = 0x80220000;
constexpr std::uint32_t kPlainTask = 0x80220080;
constexpr std::uint32_t kViMode = 0x80220100;
// The game builds each frame's display list in a frame bank's own area, and publishes the bank's
// record (its lights and settings) before the task goes.
constexpr std::uint32_t kSceneBank = 0x8010E310;
constexpr std::uint32_t kPlainBank = 0x8013FA38;
constexpr std::uint32_t kDisplayList = kSceneBank + 0x12328;
constexpr std::uint32_t kPlainList = kPlainBank + 0x12328;
constexpr std::uint32_t kTexture = 0x80310000;
constexpr std::uint32_t kVertices = 0x80320000;
constexpr std::uint32_t kViewport = 0x80330000;
constexpr std::uint32_t kProjection = 0x80330100;
constexpr std::uint32_t kModelView = 0x80330200;
constexpr std::uint32_t kLight = 0x80330300;
constexpr std::uint32_t kAmbient = 0x80330320;
constexpr std::uint32_t kViGammaOn = 0x8;  // of the mode's control word
constexpr std::uint32_t kColorImage = 0x80400000;
constexpr std::uint32_t kDepthImage = 0x80430000;
constexpr std::uint32_t kSecondColorImage = 0x80460000;
constexpr std::uint32_t kMicrocodeText = 0x80063510;
constexpr std::uint32_t kMicrocodeData = 0x80078E00;
constexpr std::uint32_t kMicrocodeTextSize = 0x1000;
constexpr std::uint32_t kMicrocodeDataSize = 0x800;
constexpr std::uint32_t kEventSp = 4;
constexpr std::uint32_t kEventDp = 9;

std::uint32_t physical(std::uint32_t address) { return address & 0x1FFFFFFF; }

// The microcode segments' bytes as they lie in guest RAM: words in host order.
std::vector<std::uint8_t> microcodeImage(std::uint32_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::uint32_t i = 0; i < size; i += 4) {
        const std::uint32_t word = seed * 2654435761u + i;
        std::memcpy(bytes.data() + i, &word, 4);
    }
    return bytes;
}

Prism::GBIDatabase sceneMicrocodes() {
    Prism::GBIMicrocode microcode;
    microcode.record.label = "test game";
    microcode.record.family = Prism::GBIFamily::F3DEX2;
    const std::vector<std::uint8_t> text = microcodeImage(kMicrocodeTextSize, 1);
    const std::vector<std::uint8_t> data = microcodeImage(kMicrocodeDataSize, 2);
    microcode.textSize = kMicrocodeTextSize;
    microcode.textHash = XXH3_64bits(text.data(), text.size());
    microcode.dataSize = kMicrocodeDataSize;
    microcode.dataHash = XXH3_64bits(data.data(), data.size());
    return Prism::GBIDatabase({microcode});
}

void writeBytes(std::uint8_t* rdram, std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
    std::memcpy(GuestMemory{rdram}.host(address), bytes.data(), bytes.size());
}

// A 16.16 fixed-point matrix: the integer halves first, then the fractions.
void writeMatrix(GuestMemory memory, std::uint32_t address, const float (&m)[4][4]) {
    for (std::uint32_t n = 0; n < 16; ++n) {
        const auto fixed = static_cast<std::int32_t>(m[n / 4][n % 4] * 65536.0f);
        memory.set_u16(address + 2 * n, static_cast<std::uint16_t>(static_cast<std::uint32_t>(fixed) >> 16));
        memory.set_u16(address + 32 + 2 * n, static_cast<std::uint16_t>(fixed & 0xFFFF));
    }
}

void writeVertex(GuestMemory memory, std::uint32_t address, std::int16_t x, std::int16_t y, std::int16_t z,
                 std::int16_t s, std::int16_t t) {
    const std::int16_t halves[] = {x, y, z, 0, s, t};
    for (std::int16_t h : halves) {
        memory.set_s16(address, h);
        address += 2;
    }
    memory.set_u32(address, 0x00007FFF);  // the normal (0, 0, 127) and full alpha
}

constexpr std::uint16_t rgba5551(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return static_cast<std::uint16_t>(r << 11 | g << 6 | b << 1 | 1);
}

// The task record that runs `size` bytes of display list at `list`.
void writeTaskRecord(GuestMemory memory, std::uint32_t task, std::uint32_t list, std::uint32_t size) {
    osemu::OSTask record{};
    record.type = osemu::kTaskTypeGraphics;
    record.ucode = kMicrocodeText;
    record.ucode_size = kMicrocodeTextSize;
    record.ucode_data = kMicrocodeData;
    record.ucode_data_size = kMicrocodeDataSize;
    record.data_ptr = list;
    record.data_size = size;
    std::memcpy(memory.host(task), &record, sizeof record);
}

// A display list at `list`, and the graphics task that runs it at `task`.
template <std::size_t N>
void writeTask(GuestMemory memory, std::uint32_t task, std::uint32_t list, const std::uint32_t (&commands)[N][2]) {
    std::uint32_t address = list;
    for (const auto& command : commands) {
        memory.set_u32(address, command[0]);
        memory.set_u32(address + 4, command[1]);
        address += 8;
    }
    writeTaskRecord(memory, task, list, static_cast<std::uint32_t>(N * 8));
}

// The clear colour and the 2D rectangle of the scene, as 8-bit channels.
constexpr std::uint8_t kClearColor[3] = {33, 82, 165};  // RGBA5551 (4, 10, 20)
constexpr std::uint8_t kRectColor[3] = {255, 0, 123};   // RGBA5551 (31, 0, 15)

// The scene without its quads into `image`: the clear and the 2D rectangle only, exact colours.
void writePlainFrame(std::uint8_t* rdram, std::uint32_t image) {
    const std::uint32_t fillClear = std::uint32_t(rgba5551(4, 10, 20)) * 0x10001u;
    const std::uint32_t fillRect = std::uint32_t(rgba5551(31, 0, 15)) * 0x10001u;
    const std::uint32_t list[][2] = {
        {0xE7000000, 0},                // pipe sync
        {0xED000000, 0x005003C0},       // scissor 0, 0 - 320, 240
        {0xEF3000F0, 0},                // fill cycle, no dither
        {0xFF10013F, physical(image)},  // the colour image
        {0xF7000000, fillClear},        //
        {0xF64FC3BC, 0},                // the clear
        {0xE7000000, 0},                //
        {0xF7000000, fillRect},         //
        {0xF618C114, 0x000F00A0},       // the 2D rectangle: 60, 40 - 99, 69
        {0xE9000000, 0},                // full sync
        {0xDF000000, 0},                // end
    };
    writeTask(GuestMemory{rdram}, kPlainTask, kPlainList, list);
}

// The console's 320 x 240 16-bit mode: its origin one line into the framebuffer and its 474
// half-lines show the framebuffer's 240 lines from the first. Gamma is off, as the game's special
// features set it, so the window shows the framebuffer's colours themselves.
void writeViMode(GuestMemory memory) {
    const std::uint32_t* standard = osemu::default_vi_mode();
    for (std::uint32_t i = 0; i < 20; ++i) {
        memory.set_u32(kViMode + 4 * i, standard[i]);
    }
    memory.set_u32(kViMode + 4, standard[1] & ~kViGammaOn);
}

void writeScene(std::uint8_t* rdram) {
    const GuestMemory memory{rdram};
    writeBytes(rdram, kMicrocodeText, microcodeImage(kMicrocodeTextSize, 1));
    writeBytes(rdram, kMicrocodeData, microcodeImage(kMicrocodeDataSize, 2));

    // An 8 x 8 texture of four 4 x 4 quadrants.
    const std::uint16_t quadrants[4] = {rgba5551(31, 8, 4), rgba5551(6, 28, 10), rgba5551(12, 14, 30),
                                        rgba5551(28, 26, 6)};
    for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 0; x < 8; ++x) {
            memory.set_u16(kTexture + (y * 8 + x) * 2, quadrants[(y >= 4 ? 2 : 0) + (x >= 4 ? 1 : 0)]);
        }
    }
    // Quad A nearer (z -32), quad B farther (z 32); s and t run over the 8 texels in 10.5.
    const std::int16_t quads[2][3] = {{-64, 48, -32}, {-24, 16, 32}};
    for (std::uint32_t q = 0; q < 2; ++q) {
        const std::int16_t left = quads[q][0];
        const std::int16_t top = quads[q][1];
        const std::int16_t z = quads[q][2];
        const std::uint32_t base = kVertices + q * 64;
        writeVertex(memory, base, left, top, z, 0, 0);
        writeVertex(memory, base + 16, std::int16_t(left + 64), top, z, 256, 0);
        writeVertex(memory, base + 32, std::int16_t(left + 64), std::int16_t(top - 64), z, 256, 256);
        writeVertex(memory, base + 48, left, std::int16_t(top - 64), z, 0, 256);
    }
    // Viewport scale and translation (160, 120, 511) in quarter pixels.
    const std::int16_t viewport[] = {640, 480, 511, 0, 640, 480, 511, 0};
    for (std::uint32_t i = 0; i < 8; ++i) {
        memory.set_s16(kViewport + 2 * i, viewport[i]);
    }
    // x over 128 and y over 96 units, so that a model unit is 1.25 pixels both ways.
    const float projection[4][4] = {{1.0f / 128, 0, 0, 0}, {0, 1.0f / 96, 0, 0}, {0, 0, 1.0f / 128, 0}, {0, 0, 0, 1}};
    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    writeMatrix(memory, kProjection, projection);
    writeMatrix(memory, kModelView, identity);
    // The light: colour 160, towards the viewer; the ambient light 48.
    memory.set_u32(kLight, 0xA0A0A000);
    memory.set_u32(kLight + 4, 0xA0A0A000);
    memory.set_u32(kLight + 8, 0x00007F00);
    memory.set_u32(kLight + 12, 0);
    memory.set_u32(kAmbient, 0x30303000);
    memory.set_u32(kAmbient + 4, 0x30303000);

    const std::uint32_t color = physical(kColorImage);
    const std::uint32_t depth = physical(kDepthImage);
    const std::uint32_t fillClear = std::uint32_t(rgba5551(4, 10, 20)) * 0x10001u;
    const std::uint32_t fillRect = std::uint32_t(rgba5551(31, 0, 15)) * 0x10001u;
    const std::uint32_t list[][2] = {
        {0xE7000000, 0},                      // pipe sync
        {0xED000000, 0x005003C0},             // scissor 0, 0 - 320, 240
        {0xEF3000F0, 0},                      // fill cycle, no dither
        {0xFF10013F, depth},                  // the depth image as colour image, 320 wide
        {0xF7000000, 0xFFFCFFFC},             // the farthest depth
        {0xF64FC3BC, 0},                      // fill 0, 0 - 319, 239
        {0xE7000000, 0},                      //
        {0xFF10013F, color},                  // the colour image, RGBA 16-bit, 320 wide
        {0xFE000000, depth},                  // depth image
        {0xF7000000, fillClear},              //
        {0xF64FC3BC, 0},                      // the clear
        {0xE7000000, 0},                      //
        {0xDC080008, physical(kViewport)},    // viewport
        {0xDA380007, physical(kProjection)},  // load the projection
        {0xDA380003, physical(kModelView)},   // load the model view
        {0xDB020000, 24},                     // one directional light
        {0xDC08060A, physical(kLight)},       // light 1
        {0xDC08090A, physical(kAmbient)},     // the ambient light after it
        {0xD9000000, 0x00220005},             // depth, shading, lighting, smooth shading
        {0xD7000002, 0xFFFFFFFF},             // texturing on, tile 0, scale 1
        {0xEF0800F0, 0x0F0A0030},             // one cycle, perspective, opaque with depth
        {0xFC127E24, 0xFFFFFDFE},             // TEXEL0 x SHADE, alpha 1
        {0xFD100000, physical(kTexture)},     // texture image, RGBA 16-bit
        {0xF5100000, 0x07000000},             // load tile
        {0xE6000000, 0},                      // load sync
        {0xF3000000, 0x0703F400},             // load block of 64 texels, dxt 1024
        {0xE7000000, 0},                      //
        {0xF5100400, 0x0000C030},             // tile 0: 8 x 8 RGBA 16-bit, masks 3, wrap
        {0xF2000000, 0x0001C01C},             // tile size 0, 0 - 7, 7
        {0x01008010, physical(kVertices)},    // eight vertices into 0..7
        {0x06000204, 0x00000406},             // quad A: 0 1 2, 0 2 3
        {0x06080A0C, 0x00080C0E},             // quad B: 4 5 6, 4 6 7
        {0xE7000000, 0},                      //
        {0xEF3000F0, 0},                      // fill cycle again
        {0xF7000000, fillRect},               //
        {0xF618C114, 0x000F00A0},             // the 2D rectangle: 60, 40 - 99, 69
        {0xE9000000, 0},                      // full sync
        {0xDF000000, 0},                      // end
    };

    writeTask(memory, kTask, kDisplayList, list);
    writeViMode(memory);
}

// The main thread's window and what it read back of it.
struct SceneWindow {
    SDL_Window* window = nullptr;
    std::atomic<bool> taskDone{false};
    std::vector<std::uint32_t> seen;
    std::chrono::steady_clock::time_point deadline;
    std::chrono::steady_clock::time_point nextRead;
    // The main thread's own limit on the whole scene, should the game never get to its task.
    std::chrono::steady_clock::time_point giveUp;
};
SceneWindow g_window;
// Wider than the X server's 320 x 240 screen for a wide picture, of which the screen shows the
// 320 columns from -g_windowLeft, the window's place on the screen.
int g_windowWidth = kWidth;
int g_windowLeft = 0;
app::DecodedImage g_expected;
// Left by the renderer's Vulkan interface when it goes, at the renderer's end.
uint32_t g_validationMessages = 0xFFFFFFFFu;

struct Comparison {
    int wrong = 0;
    std::string firstWrong;
};

// Compares with `expected`, whose alpha says how: 255 within `exact` per channel, 128 within 3,
// 0 not at all.
Comparison compare(const std::vector<std::uint32_t>& seen, const app::DecodedImage& expected, int exact = 0) {
    Comparison result;
    if (seen.size() != std::size_t(kWidth * kHeight)) {
        result.wrong = kWidth * kHeight;
        result.firstWrong = "the window could not be read";
        return result;
    }
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const std::uint8_t* want = &expected.rgba[std::size_t(i) * 4];
        if (want[3] == 0) {
            continue;
        }
        const int tolerance = want[3] == 255 ? exact : 3;
        const int got[3] = {int(seen[i] >> 16 & 0xFF), int(seen[i] >> 8 & 0xFF), int(seen[i] & 0xFF)};
        bool ok = true;
        for (int c = 0; c < 3; ++c) {
            ok = ok && std::abs(got[c] - int(want[c])) <= tolerance;
        }
        if (!ok && result.wrong++ == 0) {
            result.firstWrong = "pixel " + std::to_string(i % kWidth) + "," + std::to_string(i / kWidth) + " is " +
                                std::to_string(got[0]) + " " + std::to_string(got[1]) + " " + std::to_string(got[2]) +
                                ", expected " + std::to_string(want[0]) + " " + std::to_string(want[1]) + " " +
                                std::to_string(want[2]);
        }
    }
    return result;
}

// What the window must show in turn: each phase's check, and what is done once it is met, before
// the next phase is looked for.
struct Phase {
    std::function<Comparison(const std::vector<std::uint32_t>&)> check;
    std::function<void()> then;
};
std::vector<Phase> g_phases;
// Set by a phase: the game goes on drawing plain frames (the clear and the 2D rectangle).
std::atomic<bool> g_drawPlainFrames{false};
std::size_t g_phase = 0;

osemu::renderer::WindowHandle createWindow(void*) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return {};
    }
    g_window.window = SDL_CreateWindow("first picture", g_windowLeft, 0, g_windowWidth, kHeight, SDL_WINDOW_VULKAN);
    return {g_window.window, static_cast<std::uint32_t>(SDL_ThreadID())};
}

// The main thread pumps the window's events and, once the task is done, reads the window back
// until it shows the expected picture or the time is up.
void perFrame(void*) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    const auto now = std::chrono::steady_clock::now();
    if (now > g_window.giveUp) {
        runtime::request_exit();
        return;
    }
    if (!g_window.taskDone.load()) {
        return;
    }
    if (now < g_window.nextRead) {
        return;
    }
    g_window.nextRead = now + std::chrono::milliseconds(50);
    g_window.seen = prism_test::readWindowPixels(g_window.window, kWidth, kHeight, -g_windowLeft);
    if (now > g_window.deadline) {
        runtime::request_exit();
        return;
    }
    if (g_phases[g_phase].check(g_window.seen).wrong != 0) {
        return;
    }
    if (g_phases[g_phase].then) {
        g_phases[g_phase].then();
    }
    if (++g_phase == g_phases.size()) {
        runtime::request_exit();
    }
}

// The present thread sizes the swap chain on its first screen update, and a frame that the
// workload thread takes before then is laid out for no window at all: at the console's 4:3, which
// a wide window shows pillarboxed. A game redraws every frame and the next one comes out right; a
// scene draws its frame once, so it waits for the renderer's first presented frame, counted after
// the size is published. Should that never come the main thread's limit ends the run.
void waitForFirstPresent(std::uint8_t* rdram, std::uint64_t presentedBefore) {
    while (app::menu::presented_frames() == presentedBefore) {
        if (runtime::exit_requested()) {
            osemu::park_current_thread(rdram);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void callOs(std::uint8_t* rdram, guest_func os_call, std::uint32_t argument) {
    guest_context ctx{};
    ctx.r[reg::a0] = guest_sext32(argument);
    os_call(rdram, &ctx);
}

// The menu's stand-in rectangle, in window pixels (right and bottom exclusive), and its colour.
constexpr int kMenuLeft = 200;
constexpr int kMenuTop = 150;
constexpr int kMenuRight = 260;
constexpr int kMenuBottom = 190;
constexpr std::uint8_t kMenuColor[3] = {250, 200, 20};

void drawMenuRectangle() {
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(kMenuLeft, kMenuTop), ImVec2(kMenuRight, kMenuBottom),
                                                  IM_COL32(kMenuColor[0], kMenuColor[1], kMenuColor[2], 255));
}

app::DecodedImage readPicture(const char* path) {
    std::ifstream png(path, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    return app::decode_image_rgba(file);
}

// A scene other than the quads: what it changes of the test game before the game is installed,
// and, on the game's thread, the display list it writes with its task at kTask, or (without a
// task) the picture it draws with the CPU.
struct Scene {
    std::function<void(TestGame&)> prepare;
    std::function<void(std::uint8_t* rdram, guest_context* ctx)> write;
    int windowWidth = kWidth;
    int windowLeft = 0;
    bool startsTask = true;
};

class FirstPicture : public testing::Test {
protected:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no display: " << SDL_GetError();
        }
        SDL_Quit();
        g_expected = readPicture(VELM_FIRST_PICTURE_PNG);
        ASSERT_EQ(g_expected.width, kWidth) << g_expected.error;
        ASSERT_EQ(g_expected.height, kHeight);
        // Mesa's CPU driver keeps compiler state for the life of the process; pinned, it is not
        // unloaded with the instance.
        dlopen("libvulkan_lvp.so", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }

    // Boots the scene and runs until the window has shown what each phase expects, in turn, or the
    // time is up; the comparison of the last picture read back with the phase it stopped in.
    static Comparison runScene(std::vector<Phase> phases = {{[](const std::vector<std::uint32_t>& seen) {
                                                                 return compare(seen, g_expected);
                                                             },
                                                             {}}},
                               const Scene& scene = {});
};

Comparison FirstPicture::runScene(std::vector<Phase> phases, const Scene& scene) {
    g_phases = std::move(phases);
    g_phase = 0;
    g_drawPlainFrames.store(false);
    // Each scene starts with a window of its own, which has shown nothing yet.
    g_window.window = nullptr;
    g_window.taskDone.store(false);
    g_window.seen.clear();
    g_window.deadline = {};
    g_window.nextRead = {};
    g_window.giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    g_windowWidth = scene.windowWidth;
    g_windowLeft = scene.windowLeft;
    velm::native_session::native_light_snapshot_enable();
    TestGame game;
    if (scene.prepare) {
        scene.prepare(game);
    }
    game.set_entry([](std::uint8_t* rdram, guest_context*) {
        osemu::create_message_queue(rdram, kDone, kDoneSlots, 8);
        osemu::set_event_message(kEventSp, kDone, 1);
        osemu::set_event_message(kEventDp, kDone, 2);
        osemu::create_guest_thread(rdram, kThread, 1, TestGame::kEntryAddress + 0x100, 0, 0x80280000, 10);
        osemu::create_guest_thread(rdram, kIdle, 2, TestGame::kEntryAddress + 0x200, 0, 0x80270000, 1);
        osemu::start_guest_thread(rdram, kThread);
    });
    const std::uint64_t presentedBefore = app::menu::presented_frames();
    game.add_function(0x100, [&scene, presentedBefore](std::uint8_t* rdram, guest_context* ctx) {
        osemu::start_guest_thread(rdram, kIdle);
        if (scene.write) {
            scene.write(rdram, ctx);
        } else {
            writeScene(rdram);
        }
        if (scene.startsTask) {
            waitForFirstPresent(rdram, presentedBefore);
            velm::native_session::native_light_snapshot_publish(rdram, kSceneBank);
            callOs(rdram, sp_task_start_runtime, kTask);
            osemu::receive_message(rdram, kDone, kReceived, osemu::kOsMesgBlock);
            osemu::receive_message(rdram, kDone, kReceived, osemu::kOsMesgBlock);
        }
        // Shown once drawn, as the game's scheduler does: the VI's change reaches the renderer
        // after the frame it shows.
        callOs(rdram, vi_set_mode_runtime, kViMode);
        callOs(rdram, vi_swap_buffer_runtime, kColorImage);
        g_window.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        g_window.taskDone.store(true);
        // When asked, plain frames into the two framebuffers in turn, as a game draws and shows
        // every frame: the renderer builds its interface frame (the PC menu) with each one.
        // At quit the thread parks, where the runtime ends it: a guest thread still sleeping on the
        // host would outlive the run, and the next scene's start would wait for it for ever.
        for (std::uint32_t frame = 0;; ++frame) {
            if (runtime::exit_requested()) {
                osemu::park_current_thread(rdram);
            }
            if (!g_drawPlainFrames.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            const std::uint32_t image = frame % 2 == 0 ? kSecondColorImage : kColorImage;
            writePlainFrame(rdram, image);
            velm::native_session::native_light_snapshot_publish(rdram, kPlainBank);
            callOs(rdram, sp_task_start_runtime, kPlainTask);
            osemu::receive_message(rdram, kDone, kReceived, osemu::kOsMesgBlock);
            osemu::receive_message(rdram, kDone, kReceived, osemu::kOsMesgBlock);
            callOs(rdram, vi_swap_buffer_runtime, image);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    });
    // The idle thread delivers the completions while the game's thread waits for them.
    game.add_function(0x200, [](std::uint8_t* rdram, guest_context*) { osemu::park_current_thread(rdram); });
    game.install();
    runtime::RuntimeConfiguration config = game.configuration();
    config.graphics.create_window = createWindow;
    config.graphics.per_frame_update = perFrame;
    config.renderer.create_render_context = [](std::uint8_t* rdram, osemu::renderer::WindowHandle window,
                                               bool developer_mode) {
        Prism::ApplicationBackends backends;
        backends.microcodes = sceneMicrocodes();
        backends.createVulkanInterface = [] { return prism_test::ValidatedInterface::create(&g_validationMessages); };
        return app::create_live_context(rdram, window, developer_mode, std::move(backends));
    };
    runtime::start_runtime(config);
    velm::native_session::native_light_snapshot_clear();
    Comparison result = g_phases[std::min(g_phase, g_phases.size() - 1)].check(g_window.seen);
    if (result.wrong != 0) {
        result.firstWrong = "phase " + std::to_string(g_phase) + ": " + result.firstWrong;
    }
    if (g_window.window != nullptr) {
        SDL_DestroyWindow(g_window.window);
        g_window.window = nullptr;
    }
    SDL_Quit();
    return result;
}

TEST_F(FirstPicture, TheGamesDisplayListIsShownInTheWindow) {
    const Comparison result = runScene();
    EXPECT_EQ(result.wrong, 0) << result.firstWrong;
    EXPECT_GT(app::menu::presented_frames(), 0u) << "the renderer context counts every frame it presents";
    // Lavapipe prefers high-precision colour, so this also shows that the render targets and the
    // raster pipelines agree on it: the validation layer finds nothing to say.
    RecordProperty("validation_messages", int(g_validationMessages));
    EXPECT_EQ(g_validationMessages, 0u);
}

TEST_F(FirstPicture, ThePcMenusDrawingPassShowsOverThePicture) {
    for (int y = kMenuTop; y < kMenuBottom; ++y) {
        for (int x = kMenuLeft; x < kMenuRight; ++x) {
            std::uint8_t* want = &g_expected.rgba[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
            std::memcpy(want, kMenuColor, 3);
            want[3] = 255;
        }
    }
    app::pc_menu_draw.install(drawMenuRectangle);
    const Comparison result = runScene();
    app::pc_menu_draw.uninstall();
    EXPECT_EQ(result.wrong, 0) << result.firstWrong;
    RecordProperty("validation_messages", int(g_validationMessages));
    EXPECT_EQ(g_validationMessages, 0u);
}

}  // namespace

namespace {

// The menu over the picture: the whole window dimmed by black at alpha 145 of 255, the menu's
// window centred on it. With a work area of 320 x 240 the scale is 240 / 720, and the window
// 760 x 500 scaled, 253.3 x 166.7 pixels from (33.3, 36.7).
constexpr int kMenuWindowLeft = 33;
constexpr int kMenuWindowTop = 36;
constexpr int kMenuWindowRight = 287;
constexpr int kMenuWindowBottom = 204;

// The expected picture dimmed: each channel times (255 - 145) / 255, to the nearest; within a
// pixel of the menu window's edge, and inside it, not compared.
app::DecodedImage dimmedOutsideTheMenu(const app::DecodedImage& picture) {
    app::DecodedImage dimmed = picture;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* pixel = &dimmed.rgba[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
            for (int c = 0; c < 3; ++c) {
                pixel[c] = std::uint8_t((pixel[c] * 110 + 127) / 255);
            }
            if (x >= kMenuWindowLeft - 1 && x <= kMenuWindowRight && y >= kMenuWindowTop - 1 &&
                y <= kMenuWindowBottom) {
                pixel[3] = 0;
            }
        }
    }
    return dimmed;
}

// Most of the menu window is its background, (0.025, 0.035, 0.055) at alpha 0.98 over the dimmed
// picture (at most 110 per channel there): each channel within 0.98 x background - 1 and
// 0.98 x background + 0.02 x 110 + 1. Text and widgets cover the rest; at least half of the
// window's inner pixels must be background.
Comparison menuWindowShown(const std::vector<std::uint32_t>& seen) {
    Comparison result;
    const float background[3] = {0.025f * 255, 0.035f * 255, 0.055f * 255};
    int inside = 0;
    int plain = 0;
    for (int y = kMenuWindowTop + 5; y < kMenuWindowBottom - 5; ++y) {
        for (int x = kMenuWindowLeft + 5; x < kMenuWindowRight - 5; ++x) {
            const std::uint32_t pixel = seen[std::size_t(y) * kWidth + std::size_t(x)];
            const float got[3] = {float(pixel >> 16 & 0xFF), float(pixel >> 8 & 0xFF), float(pixel & 0xFF)};
            bool matches = true;
            for (int c = 0; c < 3; ++c) {
                matches = matches && got[c] >= 0.98f * background[c] - 1 && got[c] <= 0.98f * background[c] + 3.2f;
            }
            ++inside;
            plain += matches ? 1 : 0;
        }
    }
    if (plain * 2 < inside) {
        result.wrong = inside - plain;
        result.firstWrong = std::to_string(plain) + " of the menu window's " + std::to_string(inside) +
                            " inner pixels show its background";
    }
    return result;
}

// The plain frame, undimmed: the clear colour everywhere but the 2D rectangle, every pixel exactly,
// its edges and the picture's border too: at one texel per pixel the presentation shows each
// pixel's own colour.
Comparison plainFrameShown(const std::vector<std::uint32_t>& seen) {
    const auto inRect = [](int x, int y) { return x >= 60 && x < 100 && y >= 40 && y < 70; };
    app::DecodedImage plain = g_expected;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* pixel = &plain.rgba[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
            std::memcpy(pixel, inRect(x, y) ? kRectColor : kClearColor, 3);
            pixel[3] = 255;
        }
    }
    return compare(seen, plain);
}

// Opened, the menu dims the game's picture and shows its window; closed, the game's next frames
// show undimmed. The renderer builds the interface frame with the game's frames, so the game goes
// on drawing once the menu is closed.
TEST_F(FirstPicture, OpeningThePcMenuDimsThePictureUnderItsWindowAndClosingItRestoresIt) {
    app::menu::install_pc_menu();
    app::menu::set_open(true);
    const app::DecodedImage dimmed = dimmedOutsideTheMenu(g_expected);
    const Comparison result = runScene({
        {[&](const std::vector<std::uint32_t>& seen) {
             Comparison outside = compare(seen, dimmed, 1);
             return outside.wrong != 0 ? outside : menuWindowShown(seen);
         },
         [] {
             app::menu::set_open(false);
             g_drawPlainFrames.store(true);
         }},
        {plainFrameShown, {}},
    });
    app::pc_menu_feed_navigation.uninstall();
    app::pc_menu_draw.uninstall();
    EXPECT_EQ(result.wrong, 0) << result.firstWrong;
    EXPECT_EQ(g_validationMessages, 0u);
}

}  // namespace

namespace {

// The test game's message window in English: the game's own string routine draws the test game's
// Japanese text, which the text hooks replace with its translation from a localization folder of
// the shipped English files (their font) and one game text of the test game, loaded by the
// program's loader. localized_message_expected.py works out the picture from the shipped font.
constexpr std::uint32_t kTextOffset = 0x400;  // into the test game's overlay
constexpr std::uint32_t kTextRom = TestGame::kOverlayRom + kTextOffset;
constexpr std::uint32_t kTextRam = TestGame::kOverlayRam + kTextOffset;
// あいう, ended by a zero code.
const std::vector<std::uint8_t> kJapaneseText{0x82, 0xA0, 0x82, 0xA2, 0x82, 0xA4, 0x00, 0x00};
constexpr std::uint32_t kTextPalette = 0x80340000;
constexpr std::uint32_t kGameFontSheet = 0x80350000;
constexpr std::int32_t kTextX = 24;
constexpr std::int32_t kTextY = 192;

// The shipped folder with the test game's text added to its index and to the English texts.
void writeTestGameLocalization(const std::filesystem::path& folder) {
    std::filesystem::copy(VELM_SHIPPED_LOCALIZATION, folder, std::filesystem::copy_options::recursive);
    std::ofstream(folder / "game_text_index.json")
        << R"({"entries": [{"id": "gate", "rom": )" << kTextRom << R"(, "vram": )" << kTextRam << R"(, "section_rom": )"
        << TestGame::kOverlayRom << R"(, "max_cells": 24, "controls": [], "length": )" << kJapaneseText.size() << "}]}";
    std::ofstream(folder / "en" / "game_text.json")
        << R"({"entries": [{"id": "gate", "translation": "The key opens the north gate."}]})";
}

// The test game copies its overlay into RAM as the game does, through the ROM copy the overlay
// tracking watches, so the text's section counts as loaded. The tracking first takes the test
// game's section table, as the program's boot reset has it do.
void loadOverlay(std::uint8_t* rdram, const guest_context* ctx, const std::vector<std::uint8_t>& rom) {
    runtime::overlay_tracking_reset();
    const GuestMemory memory{rdram};
    for (std::uint32_t i = 0; i < TestGame::kOverlaySize; ++i) {
        memory.set_u8(TestGame::kOverlayRam + i, rom[TestGame::kOverlayRom + i]);
    }
    guest_context copy = *ctx;
    copy.r[reg::a0] = TestGame::kOverlayRom;
    copy.r[reg::a1] = guest_sext32(TestGame::kOverlayRam);
    copy.r[reg::a2] = TestGame::kOverlaySize;
    velm_native_function_entry_hook(rdram, &copy, game::section00::fn::velm_rom_dma, TestGame::kSection0Rom);
    velm_native_commit_overlay_dma();
}

// A 16-colour text palette: entry 0 transparent, 10 the glyphs' ink, 13 their edges, every other
// entry a colour of its own, so a glyph drawn with a wrong index shows.
void writeTextPalette(GuestMemory memory) {
    for (std::uint32_t i = 0; i < 16; ++i) {
        memory.set_u16(kTextPalette + 2 * i, rgba5551(i, 31 - i, 2 * i % 32));
    }
    memory.set_u16(kTextPalette, 0);
    memory.set_u16(kTextPalette + 20, rgba5551(31, 29, 20));
    memory.set_u16(kTextPalette + 26, rgba5551(12, 11, 8));
}

void writeMessageWindow(std::uint8_t* rdram, guest_context* ctx, const std::vector<std::uint8_t>& rom) {
    const GuestMemory memory{rdram};
    writeBytes(rdram, kMicrocodeText, microcodeImage(kMicrocodeTextSize, 1));
    writeBytes(rdram, kMicrocodeData, microcodeImage(kMicrocodeDataSize, 2));
    loadOverlay(rdram, ctx, rom);
    velm::localization::native_localized_assets_install(rdram);
    // The game's glyph routine, where the common overlay would have it: the glyph-pair hook calls
    // it by address.
    runtime::add_function_at(game::section01::fn::velm_text_draw_glyph, velm_text_draw_glyph);
    writeTextPalette(memory);
    memory.set_u32(game::section01::kFontPalette, kTextPalette);
    memory.set_u32(game::section01::kFontTexels, kGameFontSheet);

    const std::uint32_t fillClear = std::uint32_t(rgba5551(4, 10, 20)) * 0x10001u;
    const std::uint32_t fillBox = std::uint32_t(rgba5551(2, 4, 12)) * 0x10001u;
    const std::uint32_t prologue[][2] = {
        {0xE7000000, 0},                      // pipe sync
        {0xED000000, 0x005003C0},             // scissor 0, 0 - 320, 240
        {0xEF3000F0, 0},                      // fill cycle, no dither
        {0xFF10013F, physical(kColorImage)},  // the colour image
        {0xF7000000, fillClear},              //
        {0xF64FC3BC, 0},                      // the clear
        {0xE7000000, 0},                      //
        {0xF7000000, fillBox},                //
        {0xF64BC37C, 0x000402C0},             // the message window: 16, 176 - 303, 223
        {0xE7000000, 0},                      //
        // The glyphs' transparent texels are left out by the alpha compare, against alpha 128.
        {0xE2001E01, 0x00000001},  // alpha compare on the blend colour's alpha
        {0xF9000000, 0x00000080},  // blend colour
    };
    memory.set_u32(game::section00::kDisplayListPointer, kDisplayList);
    for (const auto& command : prologue) {
        game::section00::dl_append(memory, command[0], command[1]);
    }
    velm_dl_emit_2d_setup(rdram, ctx);
    GuestCall{rdram, ctx}.arg(kTextRam).arg(kTextX).arg(kTextY).call(velm_text_draw_string);
    game::section00::dl_append(memory, 0xE9000000, 0);  // full sync
    game::section00::dl_append(memory, 0xDF000000, 0);  // end
    writeTaskRecord(memory, kTask, kDisplayList, memory.u32(game::section00::kDisplayListPointer) - kDisplayList);
    writeViMode(memory);
}

TEST_F(FirstPicture, TheMessageWindowShowsTheEnglishTextOfTheShippedFiles) {
    const app::DecodedImage expected = readPicture(VELM_LOCALIZED_MESSAGE_PNG);
    ASSERT_EQ(expected.width, kWidth) << expected.error;
    test_support::TempFolder folder;
    writeTestGameLocalization(folder.path());
    velm::localization::install_text_hooks();
    std::vector<std::uint8_t> rom;
    Scene scene;
    scene.prepare = [&](TestGame& game) {
        std::copy(kJapaneseText.begin(), kJapaneseText.end(), game.rom().begin() + kTextRom);
        rom = game.rom();
        velm::localization::native_localization_load(folder.path(), game.rom());
        ASSERT_TRUE(velm::localization::localization_load_messages().empty());
        ASSERT_EQ(velm::localization::native_localization_select_language("en"), "en");
    };
    scene.write = [&](std::uint8_t* rdram, guest_context* ctx) { writeMessageWindow(rdram, ctx, rom); };
    const Comparison result =
        runScene({{[&](const std::vector<std::uint32_t>& seen) { return compare(seen, expected); }, {}}}, scene);
    uninstall_native_hooks();
    velm::localization::reset_localization_tables();
    EXPECT_EQ(result.wrong, 0) << result.firstWrong;
    EXPECT_EQ(g_validationMessages, 0u);
}

}  // namespace

namespace {

// The widescreen picture: a 16:9 window of 427 x 240 (the console's 240 lines widened to 16:9, in
// whole pixels) with the PC settings' defaults, aspect ratio "Expand" and HUD layout "Full". The
// frame begins as the game's does, in its bank's distance arena with the widescreen words; one 2D
// rectangle is drawn inside the left-anchored layer 2, one inside the right-anchored layer 3 and
// one outside any layer. widescreen_picture_expected.py places them from the numbers of the layer
// words and the renderer's widescreen mapping. The X server's screen is 320 pixels wide: the window
// is placed twice, to show its left and its right part.
constexpr int kWideWindowWidth = 427;
constexpr std::uint32_t kLeftLayer = 2;
constexpr std::uint32_t kRightLayer = 3;

velm::native_session::WidescreenSettings expandWithFullHud() { return {true, true}; }

void writeWideFrame(std::uint8_t* rdram, guest_context* ctx) {
    namespace s0 = game::section00;
    const GuestMemory memory{rdram};
    writeBytes(rdram, kMicrocodeText, microcodeImage(kMicrocodeTextSize, 1));
    writeBytes(rdram, kMicrocodeData, microcodeImage(kMicrocodeDataSize, 2));
    velm::distance::native_distance_storage_init(rdram);
    memory.set_u32(s0::kCurrentBank, kSceneBank);
    velm::distance::velm_native_distance_begin_display_list(rdram, ctx);
    const std::uint32_t list = velm::distance::native_distance_display_list_start(0);

    const std::uint32_t fillClear = std::uint32_t(rgba5551(4, 10, 20)) * 0x10001u;
    const std::uint32_t clear[][2] = {
        {0xE7000000, 0},                      // pipe sync
        {0xED000000, 0x005003C0},             // scissor 0, 0 - 320, 240
        {0xEF3000F0, 0},                      // fill cycle, no dither
        {0xFF10013F, physical(kColorImage)},  // the colour image
        {0xF7000000, fillClear},              //
        {0xF64FC3BC, 0},                      // the clear
    };
    for (const auto& command : clear) {
        s0::dl_append(memory, command[0], command[1]);
    }
    const auto rectangle = [&](std::uint16_t colour, std::uint32_t w0, std::uint32_t w1) {
        s0::dl_append(memory, 0xE7000000, 0);
        s0::dl_append(memory, 0xF7000000, std::uint32_t(colour) * 0x10001u);
        s0::dl_append(memory, w0, w1);
    };
    rectangle(rgba5551(6, 28, 10), 0xF62CC22C, 0x00230190);  // outside any layer: 140, 100 - 179, 139
    velm::native_session::velm_native_widescreen_layer_begin(rdram, ctx, kLeftLayer);
    rectangle(rgba5551(31, 0, 15), 0xF618C22C, 0x00050190);  // 20, 100 - 99, 139
    velm::native_session::velm_native_widescreen_layer_end(rdram, ctx, kLeftLayer);
    velm::native_session::velm_native_widescreen_layer_begin(rdram, ctx, kRightLayer);
    rectangle(rgba5551(28, 26, 6), 0xF64AC22C, 0x003C0190);  // 240, 100 - 299, 139
    velm::native_session::velm_native_widescreen_layer_end(rdram, ctx, kRightLayer);
    s0::dl_append(memory, 0xE9000000, 0);  // full sync
    s0::dl_append(memory, 0xDF000000, 0);  // end
    writeTaskRecord(memory, kTask, list, memory.u32(s0::kDisplayListPointer) - list);
    writeViMode(memory);
}

// The screen's 320 columns of the wide picture from `left`.
app::DecodedImage columns(const app::DecodedImage& picture, int left) {
    app::DecodedImage part;
    part.width = kWidth;
    part.height = picture.height;
    for (int y = 0; y < picture.height; ++y) {
        const auto row = picture.rgba.begin() + (std::ptrdiff_t(y) * picture.width + left) * 4;
        part.rgba.insert(part.rgba.end(), row, row + kWidth * 4);
    }
    return part;
}

TEST_F(FirstPicture, AtSixteenToNineTheLayersAreAnchoredToTheEdgesOfTheWidePicture) {
    const app::DecodedImage expected = readPicture(VELM_WIDESCREEN_PICTURE_PNG);
    ASSERT_EQ(expected.width, kWideWindowWidth) << expected.error;
    ASSERT_EQ(expected.height, kHeight);
    // The renderer takes the aspect ratio and the HUD layout from the PC settings.
    ASSERT_EQ(app::get_pc_settings().aspect_ratio, 1);
    ASSERT_EQ(app::get_pc_settings().hud_layout, 1);
    for (const int left : {0, kWideWindowWidth - kWidth}) {
        SCOPED_TRACE(left == 0 ? "the left part" : "the right part");
        const app::DecodedImage shown = columns(expected, left);
        velm::distance::install_distance_storage_hooks(expandWithFullHud);
        Scene scene;
        scene.write = writeWideFrame;
        scene.windowWidth = kWideWindowWidth;
        scene.windowLeft = -left;
        const Comparison result =
            runScene({{[&](const std::vector<std::uint32_t>& seen) { return compare(seen, shown); }, {}}}, scene);
        uninstall_native_hooks();
        velm::distance::native_distance_storage_reset();
        EXPECT_EQ(result.wrong, 0) << result.firstWrong;
        EXPECT_EQ(g_validationMessages, 0u);
    }
}

}  // namespace

namespace {

// A picture the game draws with the CPU and then leaves standing, with no display list at all (a
// loading screen): the menu opened over it shows, dimming it under its window, though neither the
// VI nor the framebuffer changes again. The left half is the 2D rectangle's colour, the right the
// clear colour, so the dimmed halves tell a picture shown from the framebuffer from any other.
constexpr int kCpuSplit = 160;

void writeCpuPicture(std::uint8_t* rdram, guest_context*) {
    const GuestMemory memory{rdram};
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            memory.set_u16(kColorImage + (y * kWidth + x) * 2,
                           x < kCpuSplit ? rgba5551(31, 0, 15) : rgba5551(4, 10, 20));
        }
    }
    writeViMode(memory);
}

app::DecodedImage cpuPicture() {
    app::DecodedImage picture = g_expected;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* pixel = &picture.rgba[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
            std::memcpy(pixel, x < kCpuSplit ? kRectColor : kClearColor, 3);
            pixel[3] = 255;
        }
    }
    return picture;
}

TEST_F(FirstPicture, ThePcMenuShowsOverAPictureThatStandsStill) {
    app::menu::install_pc_menu();
    const app::DecodedImage still = cpuPicture();
    const app::DecodedImage dimmed = dimmedOutsideTheMenu(still);
    Scene scene;
    scene.write = writeCpuPicture;
    scene.startsTask = false;
    const Comparison result = runScene(
        {
            {[&](const std::vector<std::uint32_t>& seen) { return compare(seen, still); },
             [] { app::menu::set_open(true); }},
            {[&](const std::vector<std::uint32_t>& seen) {
                 Comparison outside = compare(seen, dimmed, 1);
                 return outside.wrong != 0 ? outside : menuWindowShown(seen);
             },
             {}},
        },
        scene);
    app::menu::set_open(false);
    app::pc_menu_feed_navigation.uninstall();
    app::pc_menu_draw.uninstall();
    EXPECT_EQ(result.wrong, 0) << result.firstWrong;
    EXPECT_EQ(g_validationMessages, 0u);
}

}  // namespace
