#include "prism/inspector/com_file_dialogs.h"

#include <algorithm>
#include <cwctype>

namespace Prism {

namespace com_file_dialogs {

std::wstring trimmed(const std::wstring& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::iswspace(text[first])) {
        ++first;
    }
    while (last > first && std::iswspace(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// The extensions of a comma-separated list, blanks trimmed, empty ones dropped.
std::vector<std::wstring> extensionsOf(const std::wstring& list) {
    std::vector<std::wstring> extensions;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(L',', start), list.size());
        std::wstring extension = trimmed(list.substr(start, comma - start));
        if (!extension.empty()) {
            extensions.push_back(std::move(extension));
        }
        start = comma + 1;
    }
    return extensions;
}

}  // namespace com_file_dialogs

std::wstring ComFilterSpecs::pattern(const std::wstring& extensions) {
    std::wstring text;
    for (const std::wstring& extension : com_file_dialogs::extensionsOf(extensions)) {
        text += (text.empty() ? L"*." : L";*.") + extension;
    }
    return text.empty() ? L"*.*" : text;
}

ComFilterSpecs::ComFilterSpecs(const std::vector<FileDialogFilter>& filters) {
    // Every string is in place before a spec points into it: a growing vector would move them.
    names_.reserve(filters.size());
    patterns_.reserve(filters.size());
    for (const FileDialogFilter& filter : filters) {
        names_.push_back(filter.name);
        patterns_.push_back(pattern(filter.extensions));
    }
    for (size_t i = 0; i < filters.size(); ++i) {
        specs_.push_back({names_[i].c_str(), patterns_[i].c_str()});
    }
    if (!filters.empty()) {
        const std::vector<std::wstring> first = com_file_dialogs::extensionsOf(filters[0].extensions);
        if (!first.empty()) {
            defaultExtension_ = first[0];
        }
    }
}

std::wstring takeShellString(PWSTR text) {
    if (text == nullptr) {
        return {};
    }
    std::wstring copy(text);
    CoTaskMemFree(text);
    return copy;
}

namespace com_file_dialogs {

HRESULT joinSingleThreadedApartment() {
    return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}

}  // namespace com_file_dialogs

ComApartment::ComApartment() {
    const HRESULT result = com_file_dialogs::joinSingleThreadedApartment();
    // S_FALSE: already in this kind, one more join to undo; RPC_E_CHANGED_MODE: in the other kind.
    joined_ = SUCCEEDED(result);
    usable_ = joined_ || result == RPC_E_CHANGED_MODE;
}

ComApartment::~ComApartment() {
    if (joined_) {
        CoUninitialize();
    }
}

bool ComFileDialogs::initialize() { return SUCCEEDED(com_file_dialogs::joinSingleThreadedApartment()); }

void ComFileDialogs::finish() { CoUninitialize(); }

ComHandle<IFileDialog> ComFileDialogs::makeDialog(Kind kind, const ComFilterSpecs& filters) {
    IFileDialog* made = nullptr;
    const CLSID& type = kind == Kind::SaveFile ? CLSID_FileSaveDialog : CLSID_FileOpenDialog;
    if (FAILED(
            CoCreateInstance(type, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog, reinterpret_cast<void**>(&made)))) {
        return nullptr;
    }
    ComHandle<IFileDialog> dialog(made);
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog->GetOptions(&options))) {
        return nullptr;
    }
    options |= FOS_FORCEFILESYSTEM;
    if (kind == Kind::PickFolder) {
        options |= FOS_PICKFOLDERS;
    }
    if (FAILED(dialog->SetOptions(options))) {
        return nullptr;
    }
    if (kind != Kind::PickFolder && filters.size() != 0) {
        if (FAILED(dialog->SetFileTypes(filters.size(), filters.data()))) {
            return nullptr;
        }
        if (kind == Kind::SaveFile && !filters.defaultExtension().empty()) {
            dialog->SetDefaultExtension(filters.defaultExtension().c_str());
        }
    }
    return dialog;
}

void ComFileDialogs::show(Kind kind, const std::vector<FileDialogFilter>& filters, const FileDialogChosen& chosen) {
    // The thread the application was made on joined an apartment at `initialize`; the one that
    // shows the dialog may be another, in none, where the shell would make no dialog.
    const ComApartment apartment;
    if (!apartment.usable()) {
        return;
    }
    const ComFilterSpecs specs(filters);
    const ComHandle<IFileDialog> dialog = makeDialog(kind, specs);
    // Cancelling is an error result too: nothing chosen either way.
    if (dialog == nullptr || FAILED(dialog->Show(nullptr))) {
        return;
    }
    IShellItem* result = nullptr;
    if (FAILED(dialog->GetResult(&result))) {
        return;
    }
    const ComHandle<IShellItem> item(result);
    PWSTR text = nullptr;
    const HRESULT named = item->GetDisplayName(SIGDN_FILESYSPATH, &text);
    const std::wstring path = takeShellString(text);
    if (SUCCEEDED(named) && !path.empty() && chosen) {
        chosen(path);
    }
}

void ComFileDialogs::openFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen) {
    show(Kind::OpenFile, filters, chosen);
}

void ComFileDialogs::saveFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen) {
    show(Kind::SaveFile, filters, chosen);
}

void ComFileDialogs::pickFolder(FileDialogChosen chosen) { show(Kind::PickFolder, {}, chosen); }

}  // namespace Prism
