// The inspector's views over a real texture cache, clicked with a scripted mouse and answered by
// scripted file dialogs: the game editor's "Textures" tab loading packs and folders, editing a
// folder pack's defaults and choosing the dump folder; the "Render" tab's texture-pool lines; and
// the draw-call view's "Dump TMEM" and texture panel.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "debugger_workload.h"
#include "imgui_script.h"
#include "prism/inspector/file_dialog.h"
#include "prism/inspector/game_editor.h"
#include "prism/inspector/textures_tab.h"
#include "prism/textures/texture_manager.h"
#include "prism/wide_text.h"
#include "replacement_editing_fixture.h"
#include "scripted_file_dialogs.h"

namespace prism_test {
namespace {

using Prism::ReplacementOperation;

// A window of the given name with `body` in it, its text kept from the last frame.
class InspectorWindowTest : public ReplacementEditingTest {
protected:
    InspectorWindowTest()
        : script(settings.path(), "[Window][Inspected]\nPos=0,0\nSize=760,760\nCollapsed=0\n", ImVec2(760, 760)) {}

    std::function<void()> drawer(const std::function<void()>& body) {
        return [this, body] {
            ImGui::Begin("Inspected");
            ImGui::LogToBuffer();
            body();
            shown = ImGui::GetCurrentContext()->LogBuffer.c_str();
            ImGui::LogFinish();
            ImGui::End();
        };
    }
    void click(std::initializer_list<IdPart> path, const std::function<void()>& body) {
        const auto place =
            script.find("Inspected", ImGuiScript::idOf(ImGuiScript::windowId("Inspected"), path), drawer(body));
        ASSERT_TRUE(place) << path.begin()->label;
        script.click(*place, drawer(body));
    }
    bool showing(const std::string& line) const { return shown.find(line) != std::string::npos; }
    const std::vector<ScriptedFileDialogs::Asked>& asked() const { return dialogs.dialogs->asked; }
    void answer(std::initializer_list<std::filesystem::path> paths) {
        dialogs.dialogs->answers.clear();
        for (const auto& path : paths) {
            dialogs.dialogs->answers.push_back(Prism::wideFromPath(path));
        }
    }

    TempFolder settings;
    ImGuiScript script;
    ScopedScriptedFileDialogs dialogs;
    std::string shown;
};

class TexturesTabTest : public InspectorWindowTest {
protected:
    void click(const char* button) {
        InspectorWindowTest::click({button}, [this] { tab.draw(*cache, dumps); });
    }
    void frame() {
        script.frame(drawer([this] { tab.draw(*cache, dumps); }));
    }
    std::vector<std::filesystem::path> loaded() { return cache->packStatus().packs; }

    Prism::TexturesTab tab;
    Prism::TextureManager dumps;
};

TEST_F(TexturesTabTest, LoadDirectoriesAsksUntilCancelledThenLoadsTheChosenInOrder) {
    TempFolder second;
    second.write("prism.json", std::string(R"({"configuration": {"hashVersion": 5}})"));
    answer({second.path(), pack.path()});  // the third dialog is cancelled
    click("Load directories");
    ASSERT_EQ(asked().size(), 3u);
    for (const auto& dialog : asked()) {
        EXPECT_EQ(dialog.kind, "folder");
    }
    EXPECT_EQ(loaded(), (std::vector<std::filesystem::path>{second.path(), pack.path()}));
    frame();
    const auto line = [](const std::filesystem::path& path) { return "Texture replacement path: " + path.string(); };
    EXPECT_TRUE(showing(line(second.path()))) << shown;
    EXPECT_TRUE(showing(line(pack.path()))) << shown;
    EXPECT_TRUE(showing("Properties can only be edited when loading a texture pack as a single directory.")) << shown;
    EXPECT_FALSE(showing("Remove unused entries")) << shown;

    // Cancelling the first dialog loads nothing: the packs loaded stay.
    answer({});
    click("Load directories");
    EXPECT_EQ(asked().size(), 4u);
    EXPECT_EQ(loaded(), (std::vector<std::filesystem::path>{second.path(), pack.path()}));
}

// The inspector's own browser answers in a later frame than it was asked in: the choice goes on
// over the passes, and the packs load in the pass after a dialog ended with nothing chosen.
TEST_F(TexturesTabTest, LoadDirectoriesGoesOnOverTheFramesADialogIsShownIn) {
    dialogs.dialogs->deferred = true;
    TempFolder second;
    second.write("prism.json", std::string(R"({"configuration": {"hashVersion": 5}})"));
    answer({pack.path(), second.path()});
    const auto body = [this] {
        tab.draw(*cache, dumps);
        Prism::FileDialog::draw();  // as the inspector's frame draws it, after the windows
    };
    InspectorWindowTest::click({"Load directories"}, body);
    for (int pass = 0; pass < 8 && loaded().empty(); ++pass) {
        EXPECT_LE(asked().size(), 3u);
        script.frame(drawer(body));
    }
    EXPECT_EQ(asked().size(), 3u);
    EXPECT_FALSE(Prism::FileDialog::showing());
    EXPECT_EQ(loaded(), (std::vector<std::filesystem::path>{pack.path(), second.path()}));
}

TEST_F(TexturesTabTest, LoadPackAndLoadPacksAskForRTZFiles) {
    TempFolder archives;
    const auto first = archives.path() / "first.rtz", second = archives.path() / "second.rtz";
    ASSERT_TRUE(packs_test::runZip(pack.path(), "-r '" + first.string() + "' ."));
    ASSERT_TRUE(packs_test::runZip(pack.path(), "-r '" + second.string() + "' ."));
    answer({second});
    click("Load pack");
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].kind, "open");
    ASSERT_EQ(asked()[0].filters.size(), 1u);
    EXPECT_EQ(asked()[0].filters[0].name, L"RTZ Files");
    EXPECT_EQ(asked()[0].filters[0].extensions, L"rtz");
    EXPECT_EQ(loaded(), (std::vector<std::filesystem::path>{second}));

    answer({first, second});
    click("Load packs");
    EXPECT_EQ(asked().size(), 4u);
    EXPECT_EQ(asked()[3].filters[0].extensions, L"rtz");
    EXPECT_EQ(loaded(), (std::vector<std::filesystem::path>{first, second}));

    click("Unload textures");
    EXPECT_TRUE(loaded().empty());
    frame();
    EXPECT_FALSE(showing("Texture replacement path")) << shown;
    EXPECT_FALSE(showing("Unload textures")) << shown;
}

TEST_F(TexturesTabTest, AFolderPacksDefaultOperationIsChosenWithItsWarning) {
    answer({pack.path()});
    click("Load directory");
    ASSERT_EQ(loaded(), (std::vector<std::filesystem::path>{pack.path()}));
    frame();
    EXPECT_FALSE(showing("Operation modes other than 'Stream' are not good for performance.")) << shown;
    EXPECT_TRUE(showing("Remove unused entries")) << shown;
    EXPECT_FALSE(showing("Properties can only be edited")) << shown;

    click("Default Operation");
    const auto draw = [this] { tab.draw(*cache, dumps); };
    const ImGuiID popup = ImGuiScript::windowId("##Combo_00");
    EXPECT_FALSE(script.find("##Combo_00", ImGuiScript::idOf(popup, {"Auto"}), drawer(draw))) << "no default";
    const auto choice = script.find("##Combo_00", ImGuiScript::idOf(popup, {"Stall"}), drawer(draw));
    ASSERT_TRUE(choice);
    script.click(*choice, drawer(draw));
    EXPECT_EQ(cache->packStatus().defaultOperation, ReplacementOperation::Stall);
    EXPECT_EQ(cache->replacementDatabase().configuration.defaultOperation, ReplacementOperation::Stall);
    frame();
    EXPECT_TRUE(showing("Operation modes other than 'Stream' are not good for performance.")) << shown;
    EXPECT_TRUE(showing("Only set this if you know what you're doing!")) << shown;
}

TEST_F(TexturesTabTest, TheDumpFolderIsPickedAndDroppedAgain) {
    TempFolder dumpFolder;
    answer({});
    click("Start dumping textures");
    EXPECT_TRUE(dumps.dumpFolder().empty()) << "cancelled: dumping stays off";
    answer({dumpFolder.path()});
    click("Start dumping textures");
    EXPECT_EQ(dumps.dumpFolder(), dumpFolder.path());
    EXPECT_EQ(asked().back().kind, "folder");
    click("Stop dumping textures");
    EXPECT_TRUE(dumps.dumpFolder().empty());
}

// The Render tab's pool lines read the cache's replacement memory.
TEST_F(InspectorWindowTest, TheRenderTabShowsTheTexturePool) {
    cache->setReplacementMemoryBudget(3u << 20);
    Prism::GameEditor editor;
    Prism::UserConfiguration user;
    Prism::EmulatorConfiguration emulator;
    Prism::EnhancementConfiguration enhancement;
    Prism::EditorFacts facts;
    facts.textureCache = cache.get();
    Prism::VI vi;
    Prism::Workload workload;
    const auto pass = [&] {
        editor.draw({user, emulator, enhancement}, facts, vi, workload, {0, 0, 320, 240}, {1.0f, 1.0f});
    };
    const ImGuiID tab = ImGuiScript::idOf(ImGuiScript::windowId("Game editor"), {"##tabs", "Render"});
    const auto place = script.find("Game editor", tab, pass);
    ASSERT_TRUE(place);
    script.click(*place, pass);
    // The log the editor's window ends goes to the clipboard, where it stays after the window.
    std::string text;
    script.frame([&] {
        ImGui::LogToClipboard();
        pass();
        text = ImGui::GetClipboardText();
    });
    EXPECT_NE(text.find("Texture Pool Used: 0.0 MB"), std::string::npos) << text;
    EXPECT_NE(text.find("Texture Pool Cached: 0.0 MB"), std::string::npos) << text;
    EXPECT_NE(text.find("Texture Pool Limit: 3 MB"), std::string::npos) << text;
    EXPECT_NE(text.find("Average Texture Stream: 0.000000ms"), std::string::npos) << text;
}

class DumpTmemTest : public InspectorWindowTest {
protected:
    void SetUp() override {
        InspectorWindowTest::SetUp();
        Prism::DrawCall& call = workload.framebufferPairs[0].projections[0].drawCalls[0];
        call.firstTile = 0;
        call.tileCount = 1;
        workload.textureTiles = {Prism::TextureTile{}};
        workload.textureTiles[0].hash = 0x5A;
        // The tile's node is held open as a warning's focus holds it.
        debugger.focusRequested = true;
        debugger.focusTile = 0;
        sources.textureCache = cache.get();
    }
    std::function<void()> view() {
        return [this] { Prism::drawDrawCallView(workload, 0, 0, 0, debugger, sources, key, requested); };
    }
    void clickDump() { click({0, "Texture tile", "Dump TMEM"}, view()); }
    static packs_test::Bytes fileBytes(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    Prism::Workload workload = debuggerWorkload();
    Prism::DebuggerState debugger;
    Prism::DebuggerSources sources;
    Prism::DrawCallMod key{};
    bool requested = false;
    TempFolder out;
};

TEST_F(DumpTmemTest, TheCachedTexturesBytesReplaceTheChosenFile) {
    const packs_test::Bytes tmem = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB};
    cache->queueGPUUpload(0x5A, 0, tmem.data(), tmem.size(), 2, 3, 0, {}, false);
    cache->waitForUploads();
    const auto path = out.path() / "tile.bin";
    out.write("tile.bin", std::string(40, 'x'));  // longer than the dump: replaced, not overwritten in part
    answer({path});
    clickDump();
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].kind, "save");
    ASSERT_EQ(asked()[0].filters.size(), 1u);
    EXPECT_EQ(asked()[0].filters[0].name, L"BIN Files");
    EXPECT_EQ(asked()[0].filters[0].extensions, L"bin");
    EXPECT_EQ(fileBytes(path), tmem);
    // The texture panel stands beside it, for the tile's hash.
    EXPECT_TRUE(showing("Hash: 0x000000000000005a")) << shown;
}

TEST_F(DumpTmemTest, ATextureTheCacheDoesNotHoldAsksForNoFile) {
    answer({out.path() / "never.bin"});
    clickDump();
    EXPECT_TRUE(asked().empty());
    EXPECT_FALSE(std::filesystem::exists(out.path() / "never.bin"));
}

}  // namespace
}  // namespace prism_test
