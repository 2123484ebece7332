// The inspector's window input and settings file, on SDL's dummy video driver and without a
// renderer back end: which events it reports as taken follows ImGui's wants-keyboard and
// wants-mouse flags, which a frame sets for the next one (ImGui's CaptureKeyboardFromApp and
// CaptureMouseFromApp).

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "prism/inspector/inspector.h"
#include "test_support/temp_folder.h"

namespace {

using Prism::Inspector;

constexpr int32_t kNoRendererAPI = 2;

class InspectorInputTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("inspector", 0, 0, 160, 120, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }

    // One frame that asks for the flags, then one in which ImGui has taken them up.
    static void captureFromNextFrame(Inspector& inspector, bool keyboard, bool mouse) {
        inspector.newFrame(nullptr);
        ImGui::CaptureKeyboardFromApp(keyboard);
        ImGui::CaptureMouseFromApp(mouse);
        inspector.endFrame();
        inspector.newFrame(nullptr);
        inspector.endFrame();
    }

    test_support::TempFolder folder;
    SDL_Window* window = nullptr;
};

SDL_Event eventOfType(uint32_t type) {
    SDL_Event event{};
    event.type = type;
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.key.keysym.scancode = SDL_SCANCODE_A;
            event.key.keysym.sym = SDLK_a;
            break;
        case SDL_MOUSEWHEEL:
            event.wheel.y = 1;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.button.button = SDL_BUTTON_LEFT;
            break;
        case SDL_TEXTINPUT:
            event.text.text[0] = 'a';
            break;
        default:
            break;
    }
    return event;
}

TEST_F(InspectorInputTest, AnEventIsTakenExactlyWhenImGuiWantsItsDevice) {
    Inspector inspector(nullptr, nullptr, kNoRendererAPI, window);
    inspector.setIniPath(folder / "prism-imgui.ini");
    const struct {
        const char* name;
        uint32_t type;
        bool keyboard;
        bool mouse;
        bool taken;
    } cases[] = {
        {"key down, keyboard wanted", SDL_KEYDOWN, true, false, true},
        {"key down, only the mouse wanted", SDL_KEYDOWN, false, true, false},
        {"key up, keyboard wanted", SDL_KEYUP, true, false, true},
        {"key up, nothing wanted", SDL_KEYUP, false, false, false},
        {"wheel, mouse wanted", SDL_MOUSEWHEEL, false, true, true},
        {"wheel, only the keyboard wanted", SDL_MOUSEWHEEL, true, false, false},
        {"button down, mouse wanted", SDL_MOUSEBUTTONDOWN, false, true, true},
        {"button down, nothing wanted", SDL_MOUSEBUTTONDOWN, false, false, false},
        {"text input, both wanted", SDL_TEXTINPUT, true, true, false},
        {"an event ImGui does not handle, both wanted", SDL_JOYAXISMOTION, true, true, false},
    };
    for (const auto& c : cases) {
        captureFromNextFrame(inspector, c.keyboard, c.mouse);
        EXPECT_EQ(inspector.handleSdlEvent(eventOfType(c.type)), c.taken) << c.name;
    }
}

TEST_F(InspectorInputTest, WithoutAWindowNoEventReachesImGui) {
    Inspector inspector(nullptr, nullptr, kNoRendererAPI, nullptr);
    inspector.setIniPath(folder / "prism-imgui.ini");
    inspector.newFrame([] { ImGui::GetIO().DisplaySize = ImVec2(64.0f, 48.0f); });
    ImGui::CaptureKeyboardFromApp(true);
    inspector.endFrame();
    inspector.newFrame(nullptr);
    inspector.endFrame();
    EXPECT_FALSE(inspector.handleSdlEvent(eventOfType(SDL_KEYDOWN)));
}

// The settings file ImGui writes when the inspector goes is the one named last.
TEST_F(InspectorInputTest, TheSecondIniPathReplacesTheFirst) {
    const std::filesystem::path first = folder / "first.ini";
    const std::filesystem::path second = folder / "second.ini";
    {
        Inspector inspector(nullptr, nullptr, kNoRendererAPI, window);
        inspector.setIniPath(first);
        inspector.setIniPath(second);
        EXPECT_EQ(std::string(ImGui::GetIO().IniFilename), second.string());
        inspector.newFrame(nullptr);
        ImGui::Begin("Settings");
        ImGui::End();
        inspector.endFrame();
    }
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
}

// A settings file is read before the first frame, within a size bound: a window it places appears
// there; one above the bound is not read, and the window gets ImGui's default place.
TEST_F(InspectorInputTest, TheSettingsFileIsReadUnlessItIsTooLarge) {
    const std::string settings = "[Window][Probe]\nPos=37,41\nSize=50,60\nCollapsed=0\n";
    const size_t toBound = Inspector::kMaxSettingsBytes - settings.size();
    const struct {
        const char* name;
        size_t padding;
        bool read;
    } cases[] = {
        {"a small file", 0, true},
        {"a file of exactly the bound", toBound, true},
        {"a file one byte above the bound", toBound + 1, false},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = folder / "prism-imgui.ini";
        {
            // ImGui skips empty lines.
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << std::string(c.padding, '\n') << settings;
        }
        const uintmax_t size = std::filesystem::file_size(path);
        ImVec2 position;
        testing::internal::CaptureStderr();
        {
            Inspector inspector(nullptr, nullptr, kNoRendererAPI, window);
            inspector.setIniPath(path);
            inspector.newFrame(nullptr);
            ImGui::Begin("Probe");
            position = ImGui::GetWindowPos();
            ImGui::End();
            inspector.endFrame();
        }
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.read, position.x == 37.0f && position.y == 41.0f) << c.name << " of " << size << " bytes";
        EXPECT_EQ(c.read, messages.empty()) << c.name << ": " << messages;
    }
}

TEST(InspectorVulkanResult, ANonzeroResultIsReportedAndZeroIgnored) {
    const struct {
        int32_t result;
        const char* message;
    } cases[] = {
        {0, ""},
        {-3, "ImGui Vulkan Backend failed with error code 0xFFFFFFFD.\n"},
        {5, "ImGui Vulkan Backend failed with error code 0x5.\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        Inspector::checkVulkanResult(c.result);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.result;
    }
}

}  // namespace
