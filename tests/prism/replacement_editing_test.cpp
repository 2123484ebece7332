// Editing a loaded folder pack from the inspector: images picked for textures, operations and
// shifts changed, unused entries dropped and the database saved back.

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "headless_imgui.h"
#include "prism/inspector/debugger_state.h"
#include "prism/inspector/texture_panel.h"
#include "prism/packs/replacement_database.h"
#include "prism/wide_text.h"
#include "replacement_editing_fixture.h"
#include "scripted_file_dialogs.h"

namespace prism_test {
namespace {

using namespace rhi;
using Prism::ReplacementOperation;
using Prism::ReplacementShift;

Prism::ReplacementDatabase parse(const Bytes& bytes) {
    Prism::ReplacementDatabase database;
    EXPECT_TRUE(Prism::parseReplacementDatabase(bytes.data(), bytes.size(), database));
    return database;
}

TEST_F(ReplacementEditingTest, AddedImageIsShownAndListedWithoutItsExtension) {
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    ASSERT_TRUE(cache->editableReplacements());
    cache->queueGPUUpload(0x44, 0, nullptr, 0, 4, 4, 0, {}, false);
    cache->queueGPUUpload(0x45, 0, nullptr, 0, 4, 4, 0, {}, false);
    cache->waitForUploads();
    EXPECT_EQ(replacementOf(0x44), nullptr);

    ASSERT_TRUE(cache->addReplacement(0x44, "textures\\a.DDS", ReplacementShift::None));
    cache->waitForUploads();
    const Prism::CachedTexture* added = replacementOf(0x44);
    ASSERT_NE(added, nullptr);
    const Bytes file = smallDDS(0x30);
    EXPECT_EQ(readTexture(*added->texture, 2, 2, RenderFormat::R8G8B8A8_UNORM, 4), Bytes(file.end() - 16, file.end()));
    const auto record = cache->replacementDatabase().getReplacement(0x44);
    EXPECT_EQ(record.path, "textures/a");
    EXPECT_EQ(record.shift, ReplacementShift::None);

    // A second texture with the same image shares the loaded texture.
    ASSERT_TRUE(cache->addReplacement(0x45, "textures/a.DDS", ReplacementShift::Half));
    cache->waitForUploads();
    EXPECT_EQ(replacementOf(0x45), added);
    EXPECT_TRUE(cache->replacementDatabase().getReplacement(0x45).path == "textures/a");

    EXPECT_FALSE(cache->addReplacement(0x46, "missing.dds", ReplacementShift::None));
    EXPECT_FALSE(cache->addReplacement(0x46, "prism.json", ReplacementShift::None));
    EXPECT_FALSE(cache->addReplacement(0x46, "../outside.dds", ReplacementShift::None));
}

TEST_F(ReplacementEditingTest, OperationsShiftsAndDefaultsChangeTheRecordAndTheShownShift) {
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    cache->queueGPUUpload(0x11, 0, nullptr, 0, 2, 2, 0, {}, false);
    settle();
    ASSERT_NE(replacementOf(0x11), nullptr);
    ASSERT_TRUE(cache->useTextureFull(0x11, 0).shiftHalf);

    cache->setReplacementShift(0x11, ReplacementShift::None);
    cache->setReplacementOperation(0x11, ReplacementOperation::Stall);
    settle();
    EXPECT_FALSE(cache->useTextureFull(0x11, 0).shiftHalf);
    auto record = cache->replacementDatabase().getReplacement(0x11);
    EXPECT_EQ(record.shift, ReplacementShift::None);
    EXPECT_EQ(record.operation, ReplacementOperation::Stall);
    EXPECT_EQ(record.path, "old");

    // A hash the database does not list is not added by a change of operation.
    cache->setReplacementOperation(0x99, ReplacementOperation::Stall);
    EXPECT_TRUE(cache->replacementDatabase().getReplacement(0x99).hashes.prism.empty());

    cache->setReplacementShift(0x11, ReplacementShift::Auto);
    settle();
    EXPECT_TRUE(cache->useTextureFull(0x11, 0).shiftHalf);
    cache->setDefaultShift(ReplacementShift::None);
    cache->setDefaultOperation(ReplacementOperation::Preload);
    settle();
    EXPECT_FALSE(cache->useTextureFull(0x11, 0).shiftHalf);
    const auto configuration = cache->replacementDatabase().configuration;
    EXPECT_EQ(configuration.defaultShift, ReplacementShift::None);
    EXPECT_EQ(configuration.defaultOperation, ReplacementOperation::Preload);
}

TEST_F(ReplacementEditingTest, UnusedEntriesAreDroppedAndSavesRotateTheOldDatabase) {
    const Bytes original = packs_test::readAll(pack.path() / "prism.json");
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    cache->removeUnusedEntries();
    ASSERT_TRUE(cache->saveReplacementDatabase());
    const auto first = parse(packs_test::readAll(pack.path() / "prism.json"));
    ASSERT_EQ(first.textures.size(), 2u);
    EXPECT_EQ(first.textures[0].hashes.prism, "0000000000000011");
    EXPECT_EQ(first.textures[1].hashes.prism, "0000000000000022");
    EXPECT_EQ(packs_test::readAll(pack.path() / "prism.json.old"), original);

    ASSERT_TRUE(cache->addReplacement(0x55, "textures/a.DDS", ReplacementShift::Auto));
    ASSERT_TRUE(cache->saveReplacementDatabase());
    EXPECT_EQ(parse(packs_test::readAll(pack.path() / "prism.json.old")).textures.size(), 2u);
    const auto second = parse(packs_test::readAll(pack.path() / "prism.json"));
    ASSERT_EQ(second.textures.size(), 3u);
    EXPECT_EQ(second.textures[2].path, "textures/a");
}

TEST_F(ReplacementEditingTest, NothingIsEditableUnlessOneFolderPackIsLoaded) {
    TempFolder other;
    other.write("prism.json", std::string(R"({"configuration": {"hashVersion": 5}})"));
    TempFolder archives;
    const auto archive = archives.path() / "pack.zip";
    ASSERT_TRUE(packs_test::runZip(pack.path(), "-r '" + archive.string() + "' ."));
    const Bytes original = packs_test::readAll(pack.path() / "prism.json");
    const std::vector<std::pair<const char*, std::vector<Prism::ReplacementDirectory>>> loads{
        {"two folders", {{pack.path(), ""}, {other.path(), ""}}}, {"one archive", {{archive, ""}}}, {"none", {}}};
    for (const auto& [what, directories] : loads) {
        // Editable first, so that nothing of the folder's database lingers.
        ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
        ASSERT_TRUE(cache->editableReplacements());
        ASSERT_TRUE(cache->loadReplacementDirectories(directories)) << what;
        EXPECT_EQ(cache->hasReplacement(0x11), !directories.empty()) << what;
        EXPECT_FALSE(cache->editableReplacements()) << what;
        EXPECT_FALSE(cache->addReplacement(0x44, "textures/a.DDS", ReplacementShift::None)) << what;
        cache->setReplacementOperation(0x11, ReplacementOperation::Stall);
        cache->setReplacementShift(0x11, ReplacementShift::None);
        cache->setDefaultOperation(ReplacementOperation::Stall);
        cache->setDefaultShift(ReplacementShift::None);
        cache->removeUnusedEntries();
        EXPECT_TRUE(cache->replacementDatabase().textures.empty()) << what;
        EXPECT_FALSE(cache->saveReplacementDatabase()) << what;
    }
    EXPECT_EQ(packs_test::readAll(pack.path() / "prism.json"), original);
    EXPECT_FALSE(std::filesystem::exists(pack.path() / "prism.json.new"));
    EXPECT_FALSE(std::filesystem::exists(pack.path() / "prism.json.old"));
}

// The texture panel over the same pack, made afresh for each frame as the debugger makes it, drawn
// in a headless frame and clicked with a scripted mouse, its file dialog answering from a script.
class TexturePanelTest : public ReplacementEditingTest {
protected:
    std::string draw(std::uint64_t hash, int defaultShift = 2) {
        return ui.frame([&] { Prism::TexturePanel(*cache).drawTexture(hash, defaultShift); });
    }
    // The buttons right of the hash line: "Replace", then "Copy hash".
    ImVec2 button(std::uint64_t hash, int index) {
        draw(hash);  // lays the line out and sets the font for the measures
        const ImGuiStyle& style = ImGui::GetStyle();
        float x = style.WindowPadding.x +
                  ImGui::CalcTextSize(("Hash: 0x" + Prism::TexturePanel::hashText(hash)).c_str()).x +
                  style.ItemSpacing.x;
        if (index == 1) {
            x += ImGui::CalcTextSize("Replace").x + style.FramePadding.x * 2 + style.ItemSpacing.x;
        }
        return ImVec2(x + style.FramePadding.x + 2, style.WindowPadding.y + ImGui::GetFrameHeight() / 2);
    }
    std::string click(std::uint64_t hash, int index, int defaultShift = 2) {
        const ImVec2 at = button(hash, index);
        return ui.click(at, [&] { Prism::TexturePanel(*cache).drawTexture(hash, defaultShift); });
    }

    HeadlessImGui ui;
    ScopedScriptedFileDialogs dialogs;
};

TEST_F(TexturePanelTest, AChosenImageLandsInThePacksDatabaseRelativeToThePack) {
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    const std::string before = draw(0x44);
    EXPECT_NE(before.find("Hash: 0x0000000000000044"), std::string::npos) << before;
    EXPECT_EQ(before.find("Replacement:"), std::string::npos) << before;

    // Chosen by a detour through another folder of the pack.
    dialogs.dialogs->answers = {Prism::wideFromPath(pack.path() / "textures" / ".." / "textures" / "a.DDS")};
    click(0x44, 0);
    ASSERT_EQ(dialogs.dialogs->asked.size(), 1u);
    EXPECT_EQ(dialogs.dialogs->asked[0].kind, "open");
    EXPECT_EQ(dialogs.dialogs->asked[0].filters[0].name, L"Image Files");
    EXPECT_EQ(dialogs.dialogs->asked[0].filters[0].extensions, L"dds,png");
    const auto record = cache->replacementDatabase().getReplacement(0x44);
    EXPECT_EQ(record.path, "textures/a");
    EXPECT_EQ(record.shift, ReplacementShift::Auto);  // the default shift handed to the panel

    const std::string after = draw(0x44);
    EXPECT_NE(after.find("Replacement: textures/a.DDS"), std::string::npos) << after;
    EXPECT_EQ(after.find("Properties can only be edited"), std::string::npos) << after;
    EXPECT_FALSE(HeadlessImGui::shown(Prism::TexturePanel::kReplaceError));
}

TEST_F(TexturePanelTest, AnImageOutsideThePackIsRefusedWithTheErrorPopup) {
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    TempFolder outside;
    outside.write("x.dds", smallDDS(0x40));
    // Relative to the pack this climbs out of it ("../velm-packs-.../x.dds"); so does a name that
    // starts inside the pack and leaves it.
    for (const std::filesystem::path& chosen :
         {outside.path() / "x.dds", pack.path() / ".." / outside.path().filename() / "x.dds"}) {
        dialogs.dialogs->answers = {Prism::wideFromPath(chosen)};
        click(0x44, 0);
        EXPECT_TRUE(cache->replacementDatabase().getReplacement(0x44).hashes.prism.empty()) << chosen;
        draw(0x44);
        EXPECT_TRUE(HeadlessImGui::shown(Prism::TexturePanel::kReplaceError)) << chosen;
        ui.frame([] { ImGui::CloseCurrentPopup(); });
    }
}

TEST_F(TexturePanelTest, ACancelledDialogChangesNothing) {
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    click(0x44, 0);  // the script has no answer: cancelled
    EXPECT_EQ(dialogs.dialogs->asked.size(), 1u);
    EXPECT_TRUE(cache->replacementDatabase().getReplacement(0x44).hashes.prism.empty());
    draw(0x44);
    for (const char* popup : {Prism::TexturePanel::kReplaceError, Prism::TexturePanel::kReplaceOutdated,
                              Prism::TexturePanel::kReplaceDirectoryOnly}) {
        EXPECT_FALSE(HeadlessImGui::shown(popup)) << popup;
    }
}

TEST_F(TexturePanelTest, AnOutdatedDatabaseIsNotEdited) {
    pack.write("prism.json", std::string(R"({"configuration": {"hashVersion": 4}, "textures": []})"));
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    click(0x44, 0);
    EXPECT_TRUE(dialogs.dialogs->asked.empty());
    EXPECT_TRUE(HeadlessImGui::shown(Prism::TexturePanel::kReplaceOutdated));
}

TEST_F(TexturePanelTest, AnArchivePackOnlyShowsItsReplacements) {
    TempFolder archives;
    const auto archive = archives.path() / "pack.zip";
    ASSERT_TRUE(packs_test::runZip(pack.path(), "-r '" + archive.string() + "' ."));
    ASSERT_TRUE(cache->loadReplacementDirectory({archive, ""}));
    const std::string shown = draw(0x11, 0);
    EXPECT_NE(shown.find("Replacement: old.dds"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Properties can only be edited when loading a texture pack as a single directory."),
              std::string::npos)
        << shown;
    click(0x11, 0, 0);
    EXPECT_TRUE(dialogs.dialogs->asked.empty());
    EXPECT_TRUE(HeadlessImGui::shown(Prism::TexturePanel::kReplaceDirectoryOnly));
}

TEST_F(TexturePanelTest, CopyHashPutsTheSixteenDigitsOnTheClipboard) {
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    click(0x44, 1);
    EXPECT_EQ(ui.clipboard, "0000000000000044");
    EXPECT_TRUE(dialogs.dialogs->asked.empty());
}

// The debugger's S2D commands over the same pack: an open command shows its texture's panel, and
// a replacement chosen there starts at the Auto shift whatever the pack's default.
class S2DCommandPanelTest : public ReplacementEditingTest {
protected:
    std::string draw() {
        return ui.frame([&] { debugger.drawDebugger(vi, workload, sources(), key, requested); });
    }
    Prism::DebuggerSources sources() const { return {cache.get(), {}}; }
    ImGuiID childId() const {
        const ImGuiID panel = ImHashStr("panel", 0, 0);
        char title[256];
        ImFormatString(title, sizeof(title), "panel/##debugger_%08X", ImHashStr("##debugger", 0, panel));
        return ImHashStr(title, 0, 0);
    }
    // Opens a header of the debugger's region the way a click leaves it.
    void open(std::initializer_list<ImGuiID> ids) {
        ImGuiWindow* child = ImGui::FindWindowByID(childId());
        ASSERT_NE(child, nullptr);
        for (ImGuiID id : ids) {
            child->StateStorage.SetInt(id, 1);
        }
    }
    std::optional<ImVec2> find(ImGuiID item) {
        for (float y = 2.0f; y < 700.0f; y += 4.0f) {
            for (float x = 12.0f; x < 1200.0f; x += 20.0f) {
                ui.mouse = ImVec2(x, y);
                draw();
                if (ImGui::GetCurrentContext()->HoveredId == item) {
                    return ui.mouse;
                }
            }
        }
        return std::nullopt;
    }

    HeadlessImGui ui;
    ScopedScriptedFileDialogs dialogs;
    Prism::DebuggerState debugger;
    Prism::VI vi;
    Prism::Workload workload;
    Prism::DrawCallMod key{};
    bool requested = false;
};

TEST_F(S2DCommandPanelTest, AnOpenCommandShowsItsTexturesPanelAndReplacesItAtAutoShift) {
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    workload.framebufferPairs.resize(1);
    workload.framebufferPairs[0].projections.resize(1);
    workload.framebufferPairs[0].projections[0].drawCalls.resize(3);
    workload.fastPathGroups = {{0, 0, 0, 1, 0x11}, {0, 0, 1, 2, 0x44}};
    draw();
    // A collapsing header pushes no id: a command's header and its panel lie under the command's
    // index.
    const ImGuiID child = childId();
    const int one = 1;
    const ImGuiID commandScope = ImHashData(&one, sizeof(int), child);
    const ImGuiID header = ImHashStr("S2D Commands", 0, child);
    const ImGuiID second = ImHashStr("Command #1", 0, commandScope);
    open({header});
    const std::string closed = draw();
    EXPECT_NE(closed.find("Command #1"), std::string::npos) << closed;
    EXPECT_EQ(closed.find("Hash: 0x"), std::string::npos) << "no command open: " << closed;
    open({second});
    const std::string shown = draw();
    EXPECT_NE(shown.find("Hash: 0x0000000000000044"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Hash: 0x0000000000000011"), std::string::npos) << "command 0 stays closed";

    const ImGuiID replace = ImHashStr("Replace", 0, ImHashStr("0000000000000044", 0, commandScope));
    const auto at = find(replace);
    ASSERT_TRUE(at);
    dialogs.dialogs->answers = {Prism::wideFromPath(pack.path() / "textures" / "a.DDS")};
    ui.click(*at, [&] { debugger.drawDebugger(vi, workload, sources(), key, requested); });
    ASSERT_EQ(dialogs.dialogs->asked.size(), 1u);
    const auto record = cache->replacementDatabase().getReplacement(0x44);
    EXPECT_EQ(record.path, "textures/a");
    EXPECT_EQ(record.shift, ReplacementShift::Auto) << "the pack's default is Half";
}

}  // namespace
}  // namespace prism_test
