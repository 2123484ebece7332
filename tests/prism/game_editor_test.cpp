// The game editor window on a headless ImGui with scripted mouse and keys over a synthetic
// workload: what its controls change and how the change is classed, the right-click pick through
// the popup to the Debugger tab, "Create draw call mod", the pause key, and the free camera's
// mouse steps.

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "debugger_workload.h"
#include "imgui_script.h"
#include "prism/inspector/game_editor.h"
#include "prism/preset_libraries.h"
#include "prism/shaders/shader_library.h"
#include "test_support/temp_folder.h"

namespace {

using namespace Prism;
using prism_test::ImGuiScript;

TEST(EditorChanges, EachSettingIsHandedOverTheWayTheRendererTakesItUp) {
    using U = UserConfiguration;
    const struct {
        const char* name;
        void (*edit)(U&, EmulatorConfiguration&, EnhancementConfiguration&);
        bool user, resize, emulator, enhancement, antialiasing;
    } cases[] = {
        {"Resolution Mode", [](U& u, auto&, auto&) { u.resolution = U::Resolution::Manual; }, false, true, false, false,
         false},
        {"Aspect Ratio", [](U& u, auto&, auto&) { u.aspectTarget = 2.0; }, false, true, false, false, false},
        {"Filtering", [](U& u, auto&, auto&) { u.filtering = U::Filtering::Nearest; }, true, false, false, false,
         false},
        {"Extended GBI Aspect Ratio", [](U& u, auto&, auto&) { u.extAspectTarget = 2.0; }, true, false, false, false,
         false},
        {"MSAA 4X", [](U& u, auto&, auto&) { u.antialiasing = U::Antialiasing::MSAA4X; }, true, false, false, false,
         true},
        {"Copy with GPU", [](U&, EmulatorConfiguration& e, auto&) { e.copyWithGPU = !e.copyWithGPU; }, false, false,
         true, false, false},
        {"Scale LOD", [](U&, auto&, EnhancementConfiguration& x) { x.scaleLOD = true; }, false, false, false, true,
         false},
        // The four settings display-list interpretation reads count as enhancement changes too.
        {"Reinterpretation Fix ULS", [](U&, auto&, EnhancementConfiguration& x) { x.reinterpretationFixULS = true; },
         false, false, false, true, false},
        {"Force Branch", [](U&, auto&, EnhancementConfiguration& x) { x.forceBranch = true; }, false, false, false,
         true, false},
        {"Fix Bilerp Mismatch", [](U&, auto&, EnhancementConfiguration& x) { x.fixBilerpMismatch = true; }, false,
         false, false, true, false},
        {"Framebuffer Fast Path", [](U&, auto&, EnhancementConfiguration& x) { x.framebufferFastPath = true; }, false,
         false, false, true, false},
        {"nothing", [](U&, auto&, auto&) {}, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        U user;
        EmulatorConfiguration emulator;
        EnhancementConfiguration enhancement;
        const U userBefore = user;
        const EmulatorConfiguration emulatorBefore = emulator;
        const EnhancementConfiguration enhancementBefore = enhancement;
        c.edit(user, emulator, enhancement);
        const EditorChanges changes =
            editorChanges(userBefore, emulatorBefore, enhancementBefore, {user, emulator, enhancement});
        EXPECT_EQ(changes.user, c.user) << c.name;
        EXPECT_EQ(changes.resize, c.resize) << c.name;
        EXPECT_EQ(changes.emulator, c.emulator) << c.name;
        EXPECT_EQ(changes.enhancement, c.enhancement) << c.name;
        EXPECT_EQ(changes.antialiasing, c.antialiasing) << c.name;
    }
}

TEST(EditorPicking, TheViewportsCentreIsTheFramebuffersCentreAndItsCornerItsOrigin) {
    const std::array<float, 4> viewport = {80.0f, 0.0f, 640.0f, 480.0f};
    EXPECT_EQ(GameEditor::pickPoint({400.0f, 240.0f}, viewport, {1.0f, 1.0f}, {320, 240}),
              (std::array<float, 2>{160.0f, 120.0f}));
    EXPECT_EQ(GameEditor::pickPoint({80.0f, 0.0f}, viewport, {1.0f, 1.0f}, {320, 240}),
              (std::array<float, 2>{0.0f, 0.0f}));
}

TEST(EditorFreeCamera, AMiddleDragPansOrRotatesByTheDraggedFraction) {
    GameEditor editor;
    FreeCamera& camera = editor.debugger.freeCamera;
    camera.nearPlane = 1.0f;
    camera.farPlane = 1001.0f;  // k = 200
    camera.inverseView = identityMatrix();
    editor.moveFreeCamera({0.1f, 0.0f}, false, false);
    EXPECT_EQ(camera.view[3][0], 200.0f * 0.1f);
    EXPECT_EQ(camera.view[3][1], 0.0f);
    EXPECT_EQ(camera.inverseView[3][0], -(200.0f * 0.1f));

    camera.view = identityMatrix();
    camera.inverseView = identityMatrix();
    editor.moveFreeCamera({0.1f, 0.0f}, false, true);
    const float a = 5.0f * 0.1f;  // about y; X(0) leaves it
    EXPECT_EQ(camera.inverseView[0][0], std::cos(a));
    EXPECT_EQ(camera.inverseView[0][2], std::sin(a));
    EXPECT_EQ(camera.inverseView[2][0], -std::sin(a));
    EXPECT_EQ(camera.inverseView[1][1], 1.0f);

    camera.view = identityMatrix();
    editor.moveFreeCamera({0.05f, 0.05f}, true, false);
    EXPECT_EQ(camera.view[3][2], 200.0f * (0.05f + 0.05f)) << "Left Ctrl moves along the view axis";
}

// The editor to the right of a 1280 x 1400 display, the picture's area to its left.
class GameEditorWindow : public testing::Test {
protected:
    GameEditorWindow()
        : script(folder.path(), "[Window][Game editor]\nPos=600,0\nSize=660,1390\nCollapsed=0\n", ImVec2(1280, 1400)) {
        vi.width = 320;
        vi.v_start = (40u << 16) | 514u;  // 237 lines, a frame 240 high
        vi.y_scale = 1024;
    }

    EditorChanges pass() {
        const EditorChanges changes =
            editor.draw({user, emulator, enhancement}, facts, vi, workload, {0.0f, 0.0f, 320.0f, 240.0f}, {1.0f, 1.0f});
        all.user |= changes.user;
        all.resize |= changes.resize;
        all.enhancement |= changes.enhancement;
        all.emulator |= changes.emulator;
        all.antialiasing |= changes.antialiasing;
        return changes;
    }
    std::function<void()> drawer() {
        return [this] { pass(); };
    }
    ImGuiID tabItem(const char* tab, const char* label) {
        const ImGuiID window = ImGuiScript::windowId("Game editor");
        return ImGuiScript::idOf(window, {"##tabs", tab, label});
    }
    void clickTab(const char* tab) {
        const auto place = script.find(
            "Game editor", ImGuiScript::idOf(ImGuiScript::windowId("Game editor"), {"##tabs", tab}), drawer());
        ASSERT_TRUE(place) << tab;
        script.click(*place, drawer());
    }

    test_support::TempFolder folder;
    ImGuiScript script;
    GameEditor editor;
    UserConfiguration user;
    EmulatorConfiguration emulator;
    EnhancementConfiguration enhancement;
    EditorFacts facts;
    VI vi;
    Workload workload = prism_test::debuggerWorkload();
    Prism::ShaderLibrary library{false, true};
    EditorChanges all;
};

TEST_F(GameEditorWindow, ClickingForceBranchChangesTheRecordAsAnEnhancementChange) {
    const auto place = script.find("Game editor", tabItem("Configuration", "Force Branch"), drawer());
    ASSERT_TRUE(place);
    all = {};
    script.click(*place, drawer());
    EXPECT_TRUE(enhancement.forceBranch);
    EXPECT_TRUE(all.enhancement);
    EXPECT_FALSE(all.user || all.resize || all.emulator);
}

TEST_F(GameEditorWindow, ClickingThreePointFilteringHandsTheConfigurationOverWithoutResizing) {
    const bool before = user.threePointFiltering;
    const auto place = script.find("Game editor", tabItem("Configuration", "Three-Point Filtering"), drawer());
    ASSERT_TRUE(place);
    all = {};
    script.click(*place, drawer());
    EXPECT_NE(user.threePointFiltering, before);
    EXPECT_TRUE(all.user);
    EXPECT_FALSE(all.resize || all.enhancement);
}

TEST_F(GameEditorWindow, ARightClickOnThePicturePicksTheCallAndItsEntryOpensTheDebugger) {
    // The picture is 320 x 240 at the display's corner: (10, 10) in the window is (10, 10) in the
    // framebuffer, on the rectangles' shared corner.
    script.click({10.0f, 10.0f}, drawer(), 1);
    ASSERT_EQ(editor.debugger.candidates.size(), 4u);
    EXPECT_EQ(editor.debugger.candidates[0], (DrawCallRef{0, 0, 1}));
    // The popup lists the candidates under the cursor; its first entry is the nearest call.
    const ImGuiWindow* window = nullptr;
    script.frame([&] {
        pass();
        window = ImGui::GetCurrentContext()->OpenPopupStack.empty()
                     ? nullptr
                     : ImGui::GetCurrentContext()->OpenPopupStack[0].Window;
    });
    ASSERT_NE(window, nullptr) << "the picking popup is open";
    const ImVec2 firstEntry(window->Pos.x + 20.0f, window->Pos.y + window->WindowPadding.y + 4.0f);
    script.click(firstEntry, drawer());
    EXPECT_EQ(editor.debugger.focusCall, 1u);
    EXPECT_EQ(editor.debugger.focusProjection, 0u);
    script.frame(drawer());
    EXPECT_TRUE(editor.debugger.candidates.empty()) << "the popup closed";
    // The next pass brings the Debugger tab to the front with the call's header open, so its
    // "Create draw call mod" button is on the screen.
    workload.framebufferPairs[0].projections[0].drawCalls[1].combine = 0x11223344556677ull;
    workload.framebufferPairs[0].projections[0].drawCalls[1].geometryMode = 0x204;
    const ImGuiID debuggerTab = ImGuiScript::idOf(ImGuiScript::windowId("Game editor"), {"##tabs", "Debugger"});
    const ImGuiID child = ImGuiScript::childWindowId("Game editor", debuggerTab, "##debugger");
    const ImGuiID button = ImGuiScript::idOf(child, {0, 0, 1, "Create draw call mod"});
    const auto place = script.find("Game editor", button, drawer());
    ASSERT_TRUE(place) << "the focused call's view is shown";
    bool requested = false;
    script.click(*place, [&] {
        pass();
        requested |= editor.createRequested;
    });
    EXPECT_TRUE(requested) << "the button asked for a draw-call preset";
    EXPECT_EQ(editor.createKey,
              makeDrawCallMod(workload.framebufferPairs[0].projections[0].drawCalls[1], workload.textureTiles));
}

TEST_F(GameEditorWindow, HardwareResolveReachesTheShaderLibraryInThePassThatChangesIt) {
    using Resolve = UserConfiguration::HardwareResolve;
    const struct {
        const char* name;
        Resolve before;
        const char* choice;
        bool flagBefore, flagAfter;
    } cases[] = {
        {"Automatic to Disabled", Resolve::Automatic, "Disabled", true, false},
        {"Disabled to Enabled", Resolve::Disabled, "Enabled", false, true},
        {"Disabled to Automatic", Resolve::Disabled, "Automatic", false, true},
        // The flag's value here stands for a device workaround: choosing the value already set
        // leaves it alone.
        {"Automatic chosen again", Resolve::Automatic, "Automatic", false, false},
    };
    std::atomic<bool>& flag = library.hardwareResolve;
    facts.hardwareResolve = &flag;
    for (const auto& c : cases) {
        user.hardwareResolve = c.before;
        flag = c.flagBefore;
        const auto combo = script.find("Game editor", tabItem("Configuration", "Hardware Resolve"), drawer());
        ASSERT_TRUE(combo) << c.name;
        script.click(*combo, drawer());
        const char* popupName = ImGui::GetCurrentContext()->OpenPopupStack.empty()
                                    ? ""
                                    : ImGui::GetCurrentContext()->OpenPopupStack[0].Window->Name;
        const auto choice =
            script.find(popupName, ImGuiScript::idOf(ImGuiScript::windowId(popupName), {c.choice}), drawer());
        ASSERT_TRUE(choice) << c.name;
        script.mouse = *choice;
        script.buttons[0] = true;
        script.frame(drawer());
        script.buttons[0] = false;
        EditorChanges changes;
        script.frame([&] { changes = pass(); });
        EXPECT_EQ(flag.load(), c.flagAfter) << c.name << ": set within the pass";
        EXPECT_EQ(changes.user, c.before != user.hardwareResolve) << c.name;
        script.frame(drawer());
    }
}

// The ThreadSanitizer run takes this suite: the flag is shared with the workload thread.
using HardwareResolveThreads = GameEditorWindow;

TEST_F(HardwareResolveThreads, TheWorkloadThreadSeesAChangeAtItsNextRead) {
    facts.hardwareResolve = &library.hardwareResolve;
    // The workload thread reads the flag at every resolve while the editor's pass runs.
    std::atomic<bool> seenOff{false};
    std::thread workloadThread([&] {
        while (library.hardwareResolve.load(std::memory_order_relaxed)) {
            std::this_thread::yield();
        }
        seenOff = true;
    });
    const auto combo = script.find("Game editor", tabItem("Configuration", "Hardware Resolve"), drawer());
    ASSERT_TRUE(combo);
    script.click(*combo, drawer());
    const char* popupName = ImGui::GetCurrentContext()->OpenPopupStack.empty()
                                ? ""
                                : ImGui::GetCurrentContext()->OpenPopupStack[0].Window->Name;
    const auto choice =
        script.find(popupName, ImGuiScript::idOf(ImGuiScript::windowId(popupName), {"Disabled"}), drawer());
    if (!choice) {
        library.hardwareResolve = false;  // lets the thread end before the failure is reported
    }
    ASSERT_TRUE(choice);
    script.click(*choice, drawer());
    workloadThread.join();
    EXPECT_TRUE(seenOff);
    EXPECT_EQ(user.hardwareResolve, UserConfiguration::HardwareResolve::Disabled);
}

// The S2D commands of the Debugger tab: hovering their header highlights every call they drew,
// hovering one command only its own.
TEST_F(GameEditorWindow, HoveringTheS2DCommandsHighlightsTheCallsTheyDrew) {
    const ImGuiID debuggerTab = ImGuiScript::idOf(ImGuiScript::windowId("Game editor"), {"##tabs", "Debugger"});
    const ImGuiID child = ImGuiScript::childWindowId("Game editor", debuggerTab, "##debugger");
    const ImGuiID header = ImGuiScript::idOf(child, {"S2D Commands"});
    clickTab("Debugger");
    EXPECT_FALSE(script.find("Game editor", header, drawer())) << "no records, no header";

    workload.fastPathGroups = {{0, 1, 1, 1, 0xA1}, {0, 0, 0, 2, 0xB2}};
    const auto highlighted = [&] {
        std::vector<DrawCallRef> refs;
        const auto& projections = workload.framebufferPairs[0].projections;
        for (uint32_t k = 0; k < projections.size(); ++k) {
            for (uint32_t l = 0; l < projections[k].drawCalls.size(); ++l) {
                if (projections[k].drawCalls[l].highlightColor == DebuggerColor::kHighlight) {
                    refs.push_back({0, k, l});
                }
            }
        }
        return refs;
    };
    const auto place = script.find("Game editor", header, drawer());
    ASSERT_TRUE(place);
    EXPECT_EQ(highlighted(), (std::vector<DrawCallRef>{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}})) << "closed, hovered";
    script.click(*place, drawer());
    const auto second = script.find("Game editor", ImGuiScript::idOf(child, {1, "Command #1"}), drawer());
    ASSERT_TRUE(second) << "the header opened onto one header per command";
    EXPECT_EQ(highlighted(), (std::vector<DrawCallRef>{{0, 0, 0}, {0, 0, 1}}));
    script.mouse = {-1.0f, -1.0f};
    script.frame(drawer());
    EXPECT_TRUE(highlighted().empty()) << "the colouring pass clears what nothing hovers";
}

TEST_F(GameEditorWindow, F4TogglesThePauseWhileTheDebuggerIsShown) {
    clickTab("Debugger");
    EXPECT_FALSE(editor.debugger.paused);
    script.pressKey(SDL_SCANCODE_F4, drawer());
    EXPECT_TRUE(editor.debugger.paused);
    script.pressKey(SDL_SCANCODE_F4, drawer());
    EXPECT_FALSE(editor.debugger.paused);
}

TEST_F(GameEditorWindow, EnablingTheFreeCameraStartsItFromTheLastPairsFirstPerspective) {
    // Pair 1 repeats pair 0 behind a rectangle projection; its perspective uses transform 1.
    Prism::FramebufferPair second = workload.framebufferPairs[0];
    std::swap(second.projections[0], second.projections[1]);
    second.projections[1].projectionIndex = 1;
    workload.framebufferPairs.push_back(second);
    Matrix4 view0 = identityMatrix(), view1 = identityMatrix();
    view0[3] = {1.0f, 2.0f, 3.0f, 1.0f};
    view1[3] = {-4.0f, 5.0f, -6.0f, 1.0f};
    // A perspective projection with near 2 and far 40: e10 = -(f + n) / (f - n), e14 = -2fn / (f - n).
    Matrix4 projection = zeroMatrix();
    projection[0][0] = 1.0f;
    projection[1][1] = 1.0f;
    projection[2][2] = -42.0f / 38.0f;
    projection[2][3] = -1.0f;
    projection[3][2] = -160.0f / 38.0f;
    workload.projectionTransforms[0] = {view0, view1};
    workload.projectionTransforms[1] = {zeroMatrix(), projection};
    clickTab("Debugger");
    const ImGuiID debuggerTab = ImGuiScript::idOf(ImGuiScript::windowId("Game editor"), {"##tabs", "Debugger"});
    const ImGuiID child = ImGuiScript::childWindowId("Game editor", debuggerTab, "##debugger");
    const auto place = script.find("Game editor", ImGuiScript::idOf(child, {"Free Camera Enabled"}), drawer());
    ASSERT_TRUE(place);
    script.click(*place, drawer());
    const FreeCamera& camera = editor.debugger.freeCamera;
    EXPECT_TRUE(camera.enabled);
    EXPECT_EQ(camera.view, view1);
    EXPECT_EQ(camera.inverseView[3][0], 4.0f);
    EXPECT_EQ(camera.projection, projection);
    // near = (e14 + e15) / (e10 + e11), far = (e14 - e15) / (e10 - e11), in single precision.
    const float e10 = -42.0f / 38.0f, e11 = -1.0f, e14 = -160.0f / 38.0f, e15 = 0.0f;
    EXPECT_EQ(camera.nearPlane, (e14 + e15) / (e10 + e11));
    EXPECT_EQ(camera.farPlane, (e14 - e15) / (e10 - e11));
    script.click(*place, drawer());
    EXPECT_FALSE(camera.enabled) << "clearing the box only clears the flag";
    EXPECT_EQ(camera.view, view1);
}

TEST_F(GameEditorWindow, TheAntialiasingChoicesAreTheSampleCountsBothFormatsHave) {
    rhi::RenderDeviceCapabilities capabilities;
    capabilities.sampleLocations = true;
    facts.capabilities = &capabilities;
    facts.colorSampleCounts = 1 | 2 | 4;
    facts.depthSampleCounts = 1 | 4 | 8;
    const auto combo = script.find("Game editor", tabItem("Configuration", "Antialiasing"), drawer());
    ASSERT_TRUE(combo);
    script.click(*combo, drawer());
    const ImGuiID popup = ImGuiScript::windowId("##Combo_00");
    EXPECT_FALSE(script.find("##Combo_00", ImGuiScript::idOf(popup, {"MSAA 2X"}), drawer()));
    EXPECT_FALSE(script.find("##Combo_00", ImGuiScript::idOf(popup, {"MSAA 8X"}), drawer()));
    const auto choice = script.find("##Combo_00", ImGuiScript::idOf(popup, {"MSAA 4X"}), drawer());
    ASSERT_TRUE(choice);
    all = {};
    script.click(*choice, drawer());
    EXPECT_EQ(user.antialiasing, UserConfiguration::Antialiasing::MSAA4X);
    EXPECT_TRUE(all.user && all.antialiasing);
}

TEST_F(GameEditorWindow, WithoutProgrammableSampleLocationsAntialiasingCannotBeOpened) {
    rhi::RenderDeviceCapabilities capabilities;
    facts.capabilities = &capabilities;
    const auto combo = script.find("Game editor", tabItem("Configuration", "Antialiasing"), drawer());
    ASSERT_TRUE(combo) << "shown, greyed out";
    script.click(*combo, drawer());
    const ImGuiWindow* popup = ImGui::FindWindowByName("##Combo_00");
    EXPECT_TRUE(popup == nullptr || !popup->Active);
}

}  // namespace
