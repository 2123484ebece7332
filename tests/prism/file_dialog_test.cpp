// The inspector's file dialogs: the blocking dialogs' open flag, the platform set-up released only
// when it was made, the browser the inspector shows in their place, and the wide paths both hand
// back.

#include <gtest/gtest.h>

#include <fstream>

#include "headless_imgui.h"
#include "prism/inspector/file_browser.h"
#include "prism/inspector/file_dialog.h"
#include "prism/inspector/texture_panel.h"
#include "prism/wide_text.h"
#include "scripted_file_dialogs.h"
#include "test_support/temp_folder.h"

namespace file_dialog_test {

using prism_test::ScopedScriptedFileDialogs;

TEST(FileDialogTest, BlockingDialogsAreOpenWhileShownAndCancelCallsNothing) {
    ScopedScriptedFileDialogs scope;
    scope.dialogs->answers = {L"/packs/a.png", L"", L"/out/dump.bin", L"/packs"};
    std::vector<std::wstring> chosen;
    const auto note = [&](const std::wstring& path) { chosen.push_back(path); };
    Prism::FileDialog::openFile({Prism::FileDialogFilter("Image Files", "dds,png")}, note);
    Prism::FileDialog::openFile({}, note);  // cancelled
    Prism::FileDialog::saveFile({Prism::FileDialogFilter("TMEM", "bin")}, note);
    Prism::FileDialog::pickFolder(note);
    EXPECT_EQ(chosen, (std::vector<std::wstring>{L"/packs/a.png", L"/out/dump.bin", L"/packs"}));
    EXPECT_FALSE(Prism::FileDialog::isOpen.load());
    ASSERT_EQ(scope.dialogs->asked.size(), 4u);
    for (const auto& asked : scope.dialogs->asked) {
        EXPECT_TRUE(asked.openWhileShown) << asked.kind;
    }
    EXPECT_EQ(scope.dialogs->asked[0].kind, "open");
    ASSERT_EQ(scope.dialogs->asked[0].filters.size(), 1u);
    EXPECT_EQ(scope.dialogs->asked[0].filters[0].name, L"Image Files");
    EXPECT_EQ(scope.dialogs->asked[0].filters[0].extensions, L"dds,png");
    EXPECT_EQ(scope.dialogs->asked[2].kind, "save");
    EXPECT_EQ(scope.dialogs->asked[3].kind, "folder");
}

TEST(FileDialogTest, FinishReleasesOnlyWhatInitializeSetUp) {
    for (const bool setUp : {false, true}) {
        ScopedScriptedFileDialogs scope;
        scope.dialogs->initializeResult = setUp;
        EXPECT_EQ(Prism::FileDialog::initialize(), setUp);
        Prism::FileDialog::finish();
        Prism::FileDialog::finish();  // a second finish has nothing left to release
        EXPECT_EQ(scope.dialogs->initialized, 1);
        EXPECT_EQ(scope.dialogs->finished, setUp ? 1 : 0);
    }
}

TEST(WideTextTest, PathsSurviveTheWayThroughWideTextWhateverTheLocale) {
    const std::string names[] = {"/tmp/テクスチャ/é.png", "plain.dds", "/emoji/\xF0\x9F\x8E\xAE.png", ""};
    for (const std::string& name : names) {
        EXPECT_EQ(Prism::narrowToUtf8(Prism::widenUtf8(name)), name);
        const std::filesystem::path path = Prism::pathFromWide(Prism::widenUtf8(name));
        EXPECT_EQ(Prism::wideFromPath(path), Prism::widenUtf8(name));
    }
    EXPECT_EQ(Prism::widenUtf8("\xC3\xA9"), L"\u00E9");
    // Broken sequences: a lone continuation byte, a cut sequence, an over-long form.
    EXPECT_EQ(Prism::widenUtf8("a\x80z"), L"a\uFFFDz");
    EXPECT_EQ(Prism::widenUtf8("a\xE3\x83"), L"a\uFFFD");
    EXPECT_EQ(Prism::widenUtf8("\xC0\xAF"), L"\uFFFD");
}

class FileBrowserTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"b.png", "A.DDS", "c.txt", "noext", "sub/d.png", "sub/deeper/e.dds"}) {
            const std::filesystem::path path = folder / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << name;
        }
        std::filesystem::create_directories(folder / "empty");
    }
    static std::vector<std::string> names(const Prism::FileBrowser& browser) {
        std::vector<std::string> out;
        for (const auto& entry : browser.entries()) {
            out.push_back(entry.folder ? "[" + entry.name + "]" : entry.name);
        }
        return out;
    }
    const Prism::FileBrowser::Entry& entry(const Prism::FileBrowser& browser, const std::string& name) {
        for (const auto& e : browser.entries()) {
            if (e.name == name) {
                return e;
            }
        }
        throw std::runtime_error("no entry " + name);
    }
    test_support::TempFolder folder;
    const std::vector<Prism::FileDialogFilter> images{Prism::FileDialogFilter("Image Files", "dds,png"),
                                                      Prism::FileDialogFilter("Text", "txt")};
};

TEST_F(FileBrowserTest, ListsFoldersFirstThenTheFilesTheFilterAdmits) {
    Prism::FileBrowser browser(Prism::FileBrowser::Mode::OpenFile, images, folder.path());
    EXPECT_EQ(names(browser), (std::vector<std::string>{"[empty]", "[sub]", "A.DDS", "b.png"}));
    browser.selectFilter(1);
    EXPECT_EQ(names(browser), (std::vector<std::string>{"[empty]", "[sub]", "c.txt"}));
    browser.selectFilter(9);  // no such filter: the listing stays
    EXPECT_EQ(browser.filterIndex(), 1u);
    Prism::FileBrowser everything(Prism::FileBrowser::Mode::OpenFile, {}, folder.path());
    EXPECT_EQ(names(everything), (std::vector<std::string>{"[empty]", "[sub]", "A.DDS", "b.png", "c.txt", "noext"}));
    Prism::FileBrowser folders(Prism::FileBrowser::Mode::PickFolder, {}, folder.path());
    EXPECT_EQ(names(folders), (std::vector<std::string>{"[empty]", "[sub]"}));
}

TEST_F(FileBrowserTest, FoldersAreEnteredAndFilesChosen) {
    Prism::FileBrowser browser(Prism::FileBrowser::Mode::OpenFile, images, folder.path());
    EXPECT_FALSE(browser.choose(entry(browser, "sub")).has_value());
    EXPECT_EQ(browser.folder(), folder.path() / "sub");
    EXPECT_EQ(names(browser), (std::vector<std::string>{"[deeper]", "d.png"}));
    EXPECT_EQ(browser.choose(entry(browser, "d.png")), Prism::wideFromPath(folder.path() / "sub" / "d.png"));
    browser.up();
    EXPECT_EQ(browser.folder(), folder.path());
    EXPECT_FALSE(browser.chooseName("x.png").has_value());  // not saving
    EXPECT_FALSE(browser.chooseFolder().has_value());       // not picking a folder
}

TEST_F(FileBrowserTest, SavedNamesStayInTheFolderAndPickedFoldersAreTheCurrentOne) {
    Prism::FileBrowser save(Prism::FileBrowser::Mode::SaveFile, images, folder.path() / "sub");
    EXPECT_EQ(save.chooseName("dump.dds"), Prism::wideFromPath(folder.path() / "sub") + L"/dump.dds");
    for (const char* refused : {"", ".", "..", "../up.dds", "a/b.dds", "a\\b.dds"}) {
        EXPECT_FALSE(save.chooseName(refused).has_value()) << refused;
    }
    Prism::FileBrowser pick(Prism::FileBrowser::Mode::PickFolder, {}, folder.path() / "sub" / "deeper" / "..");
    EXPECT_EQ(pick.chooseFolder(), Prism::wideFromPath(folder.path() / "sub"));
}

TEST_F(FileBrowserTest, AnUnreadableFolderAndAHugeOneAreReported) {
    Prism::FileBrowser missing(Prism::FileBrowser::Mode::OpenFile, images, folder.path() / "absent");
    EXPECT_TRUE(missing.entries().empty());
    EXPECT_NE(missing.message().find("This folder cannot be read"), std::string::npos);

    const std::filesystem::path many = folder.path() / "many";
    std::filesystem::create_directories(many);
    for (std::size_t i = 0; i <= Prism::FileBrowser::kMaxEntries; ++i) {
        std::ofstream(many / (std::to_string(i) + ".png"));
    }
    Prism::FileBrowser browser(Prism::FileBrowser::Mode::OpenFile, images, many);
    EXPECT_EQ(browser.entries().size(), Prism::FileBrowser::kMaxEntries);
    EXPECT_EQ(browser.message(), "Only the first 4096 entries are listed.");
}

TEST_F(FileBrowserTest, TheInspectorsBrowserStaysOpenUntilTheUserActs) {
    prism_test::HeadlessImGui ui;
    Prism::FileBrowserDialogs dialogs(folder.path());
    bool called = false;
    dialogs.openFile(images, [&](const std::wstring&) { called = true; });
    EXPECT_FALSE(dialogs.blocks());
    EXPECT_FALSE(prism_test::HeadlessImGui::shown(Prism::FileBrowserDialogs::kPopupName));
    ui.frame([&] { dialogs.draw(); });
    EXPECT_TRUE(prism_test::HeadlessImGui::shown(Prism::FileBrowserDialogs::kPopupName));
    // Nothing is chosen until the user acts; the browser stays open frame after frame.
    ui.frame([&] { dialogs.draw(); });
    EXPECT_TRUE(prism_test::HeadlessImGui::shown(Prism::FileBrowserDialogs::kPopupName));
    EXPECT_FALSE(called);
}

// The browser's rows and its Cancel button, found from the popup's and its listing's windows.
struct BrowserLayout {
    static ImGuiWindow* popup() { return ImGui::FindWindowByName(Prism::FileBrowserDialogs::kPopupName); }
    static ImVec2 row(int index) {
        const ImGuiWindow* listing = popup()->DC.ChildWindows[0];
        const ImGuiStyle& style = ImGui::GetStyle();
        const float line = ImGui::GetFontSize();
        return ImVec2(listing->Pos.x + style.WindowPadding.x + 10,
                      listing->Pos.y + style.WindowPadding.y + float(index) * (line + style.ItemSpacing.y) + line / 2);
    }
    // Below the listing, first on its line while opening a file.
    static ImVec2 cancel() {
        const ImGuiWindow* listing = popup()->DC.ChildWindows[0];
        const ImGuiStyle& style = ImGui::GetStyle();
        return ImVec2(listing->Pos.x + style.FramePadding.x + 4,
                      listing->Pos.y + listing->Size.y + style.ItemSpacing.y + ImGui::GetFrameHeight() / 2);
    }
};

TEST_F(FileBrowserTest, ClickingAFolderEntersItAndClickingAFileChoosesIt) {
    prism_test::HeadlessImGui ui;
    Prism::FileBrowserDialogs dialogs(folder.path());
    std::vector<std::wstring> chosen;
    dialogs.openFile(images, [&](const std::wstring& path) { chosen.push_back(path); });
    const auto draw = [&] { dialogs.draw(); };
    ui.frame(draw);
    ui.frame(draw);  // the modal is centred once its size is known
    ASSERT_NE(BrowserLayout::popup(), nullptr);
    ASSERT_FALSE(BrowserLayout::popup()->DC.ChildWindows.empty());
    ui.click(BrowserLayout::row(1), draw);  // [empty], [sub], A.DDS, b.png
    ui.frame(draw);
    EXPECT_TRUE(chosen.empty());
    ui.click(BrowserLayout::row(1), draw);  // [deeper], d.png
    EXPECT_EQ(chosen, (std::vector<std::wstring>{Prism::wideFromPath(folder.path() / "sub" / "d.png")}));
    ui.frame(draw);
    EXPECT_FALSE(prism_test::HeadlessImGui::shown(Prism::FileBrowserDialogs::kPopupName));

    // The next dialog opens where the last one ended, and Cancel chooses nothing.
    dialogs.openFile(images, [&](const std::wstring& path) { chosen.push_back(path); });
    ui.frame(draw);
    ui.frame(draw);
    ui.click(BrowserLayout::cancel(), draw);
    ui.frame(draw);
    EXPECT_FALSE(prism_test::HeadlessImGui::shown(Prism::FileBrowserDialogs::kPopupName));
    EXPECT_EQ(chosen.size(), 1u);
}

TEST(TexturePanelPathTest, OnlyFilesInsideThePackFolderAreRelative) {
    test_support::TempFolder folder;
    const std::filesystem::path pack = folder / "pack";
    std::filesystem::create_directories(pack / "textures");
    const struct {
        const char* name;
        std::filesystem::path chosen;
        std::filesystem::path relative;
    } cases[] = {
        {"inside", pack / "textures" / "a.png", "textures/a.png"},
        {"inside by a detour", pack / "textures" / ".." / "b.dds", "b.dds"},
        {"not yet on disk", pack / "new" / "c.png", "new/c.png"},
        {"climbing out", pack / ".." / "outside.png", ""},
        {"a sibling sharing the name's start", folder / "pack2" / "a.png", ""},
        {"the folder itself", pack, ""},
        {"elsewhere", "/usr/share/a.png", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Prism::TexturePanel::packRelativePath(c.chosen, pack), c.relative) << c.name;
    }
}

TEST(TexturePanelPathTest, HashIsShownWithAllSixteenDigits) {
    EXPECT_EQ(Prism::TexturePanel::hashText(0x00000000000000ABull), "00000000000000ab");
    EXPECT_EQ(Prism::TexturePanel::hashText(0xFEDCBA9876543210ull), "fedcba9876543210");
}

}  // namespace file_dialog_test
