// The Windows file dialogs as far as they run without a user: the filters as the shell takes
// them, the shell's strings taken over, the apartment the dialogs start and release, and each
// kind of dialog made and set up (never shown: that would wait for a user). COM runs on a thread
// of each case's own, so no apartment outlives its case.

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "prism/inspector/com_file_dialogs.h"

namespace {

using Prism::ComFileDialogs;
using Prism::ComFilterSpecs;
using Prism::FileDialogFilter;

void onOwnThread(const std::function<void()>& body) { std::thread(body).join(); }

TEST(ComFilterSpecsTest, ExtensionListsBecomeTheShellsPatterns) {
    const struct {
        const wchar_t* extensions;
        const wchar_t* pattern;
    } cases[] = {
        {L"rtz", L"*.rtz"},
        {L"dds,png", L"*.dds;*.png"},
        {L" dds , png ", L"*.dds;*.png"},
        {L"dds,,png,", L"*.dds;*.png"},
        {L"", L"*.*"},
        {L" , ", L"*.*"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComFilterSpecs::pattern(c.extensions), c.pattern)
            << testing::PrintToString(std::wstring(c.extensions));
    }
}

TEST(ComFilterSpecsTest, EveryFilterKeepsItsNameAndPlace) {
    const ComFilterSpecs specs({FileDialogFilter("RTZ Files", "rtz"), FileDialogFilter("Bilder \xC3\xA4", "dds,png")});
    ASSERT_EQ(specs.size(), 2u);
    EXPECT_EQ(std::wstring(specs.data()[0].pszName), L"RTZ Files");
    EXPECT_EQ(std::wstring(specs.data()[0].pszSpec), L"*.rtz");
    EXPECT_EQ(std::wstring(specs.data()[1].pszName), L"Bilder \u00E4") << "UTF-8 widened to UTF-16";
    EXPECT_EQ(std::wstring(specs.data()[1].pszSpec), L"*.dds;*.png");
    EXPECT_EQ(specs.defaultExtension(), L"rtz");

    const ComFilterSpecs none({});
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.defaultExtension(), L"");
}

TEST(ComShellStringTest, TheShellsTextIsCopiedWholeAndNullIsEmpty) {
    const std::wstring path = L"C:\\d\u00E4mp\\\U0001F600.bin";
    auto* text = static_cast<PWSTR>(CoTaskMemAlloc((path.size() + 1) * sizeof(wchar_t)));
    ASSERT_NE(text, nullptr);
    std::copy(path.c_str(), path.c_str() + path.size() + 1, text);
    EXPECT_EQ(Prism::takeShellString(text), path);
    EXPECT_EQ(Prism::takeShellString(nullptr), L"");
}

TEST(ComApartmentTest, TheDialogsApartmentIsReleasedByFinish) {
    onOwnThread([] {
        ComFileDialogs dialogs;
        ASSERT_TRUE(dialogs.initialize());
        dialogs.finish();
        // A thread still in the single-threaded apartment could not join the other kind.
        const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        EXPECT_EQ(joined, S_OK);
        if (SUCCEEDED(joined)) {
            CoUninitialize();
        }
    });
}

TEST(ComApartmentTest, AThreadInAnotherApartmentIsLeftInItByFinish) {
    onOwnThread([] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        auto previous = Prism::FileDialog::setBackend(std::make_unique<ComFileDialogs>());
        EXPECT_FALSE(Prism::FileDialog::initialize());
        Prism::FileDialog::finish();
        Prism::FileDialog::setBackend(std::move(previous));
        // Still joined once: joining again only counts.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        CoUninitialize();
        CoUninitialize();
    });
}

TEST(ComApartmentTest, AThreadInNoApartmentGetsDialogsForTheScopesTime) {
    onOwnThread([] {
        const ComFilterSpecs filters({});
        EXPECT_EQ(ComFileDialogs::makeDialog(ComFileDialogs::Kind::OpenFile, filters), nullptr)
            << "outside an apartment the shell makes no dialog";
        {
            const Prism::ComApartment apartment;
            EXPECT_TRUE(apartment.usable());
            EXPECT_NE(ComFileDialogs::makeDialog(ComFileDialogs::Kind::OpenFile, filters), nullptr);
        }
        const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        EXPECT_EQ(joined, S_OK) << "the scope left its apartment";
        if (SUCCEEDED(joined)) {
            CoUninitialize();
        }
    });
}

TEST(ComApartmentTest, AThreadAlreadyInAnApartmentKeepsIt) {
    for (const DWORD model : {DWORD(COINIT_APARTMENTTHREADED), DWORD(COINIT_MULTITHREADED)}) {
        onOwnThread([model] {
            ASSERT_EQ(CoInitializeEx(nullptr, model), S_OK);
            {
                const Prism::ComApartment apartment;
                EXPECT_TRUE(apartment.usable()) << model;
            }
            EXPECT_EQ(CoInitializeEx(nullptr, model), S_FALSE) << model << ": still in it";
            CoUninitialize();
            CoUninitialize();
        });
    }
}

TEST(ComDialogTest, EachKindIsMadeWithItsOptions) {
    onOwnThread([] {
        ComFileDialogs dialogs;
        ASSERT_TRUE(dialogs.initialize());
        const ComFilterSpecs filters({FileDialogFilter("BIN Files", "bin"), FileDialogFilter("Any", "")});
        const struct {
            const char* name;
            ComFileDialogs::Kind kind;
            const IID& iid;
            bool folders;
        } cases[] = {
            {"open", ComFileDialogs::Kind::OpenFile, IID_IFileOpenDialog, false},
            {"save", ComFileDialogs::Kind::SaveFile, IID_IFileSaveDialog, false},
            {"folder", ComFileDialogs::Kind::PickFolder, IID_IFileOpenDialog, true},
        };
        for (const auto& c : cases) {
            const Prism::ComHandle<IFileDialog> dialog = ComFileDialogs::makeDialog(c.kind, filters);
            ASSERT_NE(dialog, nullptr) << c.name;
            void* asKind = nullptr;
            EXPECT_TRUE(SUCCEEDED(dialog->QueryInterface(c.iid, &asKind))) << c.name;
            if (asKind != nullptr) {
                static_cast<IUnknown*>(asKind)->Release();
            }
            FILEOPENDIALOGOPTIONS options = 0;
            ASSERT_TRUE(SUCCEEDED(dialog->GetOptions(&options))) << c.name;
            EXPECT_NE(options & FOS_FORCEFILESYSTEM, 0u) << c.name;
            EXPECT_EQ((options & FOS_PICKFOLDERS) != 0, c.folders) << c.name;
        }
        dialogs.finish();
    });
}

}  // namespace
