// The inspector's window input and settings file, on SDL's dummy video driver and without a
// renderer back end: which events it reports as taken follows ImGui's wants-keyboard and
// wants-mouse flags, which a frame sets for the next one (ImGui's CaptureKeyboardFromApp and
// CaptureMouseFromApp).

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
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
