#pragma once
// The Windows build's file dialogs: the shell's common item dialogs (the open dialog, also as a
// folder picker, and the save dialog), shown modally on the inspector's thread. They block it
// until the user closes them, so the application holds its events back meanwhile (`isOpen`).

#include <windows.h>

// After windows.h, whose types they use.
#include <shobjidl.h>

#include <memory>
#include <string>
#include <vector>

#include "prism/inspector/file_dialog.h"

namespace Prism {

// The filters as the dialogs take them: each extension list such as "dds,png" becomes the
// pattern "*.dds;*.png", blanks around an extension and empty ones left out; a filter with no
// extension at all admits every file ("*.*"). The specs point into strings the object owns.
class ComFilterSpecs {
public:
    explicit ComFilterSpecs(const std::vector<FileDialogFilter>& filters);
    ComFilterSpecs(const ComFilterSpecs&) = delete;
    ComFilterSpecs& operator=(const ComFilterSpecs&) = delete;

    const COMDLG_FILTERSPEC* data() const { return specs_.data(); }
    UINT size() const { return UINT(specs_.size()); }
    // The first extension of the first filter: what the save dialog appends to a bare name.
    const std::wstring& defaultExtension() const { return defaultExtension_; }

    static std::wstring pattern(const std::wstring& extensions);

private:
    std::vector<std::wstring> names_;
    std::vector<std::wstring> patterns_;
    std::vector<COMDLG_FILTERSPEC> specs_;
    std::wstring defaultExtension_;
};

// A string the shell allocated for the caller: copied, then released. Null gives an empty one.
std::wstring takeShellString(PWSTR text);

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComHandle = std::unique_ptr<Interface, ComRelease>;

// The calling thread in a single-threaded apartment for the scope's life: joined when it was in
// none (and left again at the end), kept as it is when it already was in one of either kind.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Whether the thread may use COM in the scope: it joined, or already was in an apartment.
    bool usable() const { return usable_; }

private:
    bool joined_ = false;
    bool usable_ = false;
};

class ComFileDialogs final : public FileDialogBackend {
public:
    enum class Kind { OpenFile, SaveFile, PickFolder };

    // Joins the calling thread to a single-threaded apartment, as the dialogs need; false when
    // the thread is already in another kind of apartment (the dialogs then run in that one) or
    // COM cannot start, and nothing is to be released. A dialog shown on another thread (the
    // inspector's) joins that thread for the dialog's time when it is in no apartment.
    bool initialize() override;
    void finish() override;
    void openFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen) override;
    void saveFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen) override;
    void pickFolder(FileDialogChosen chosen) override;
    bool blocks() const override { return true; }

    // The dialog of a kind with its filters and options set, not yet shown; null when the shell
    // cannot make one. Only file-system paths can be chosen.
    static ComHandle<IFileDialog> makeDialog(Kind kind, const ComFilterSpecs& filters);

private:
    // Shows the dialog and hands the chosen path over; a cancelled or failed dialog hands nothing.
    static void show(Kind kind, const std::vector<FileDialogFilter>& filters, const FileDialogChosen& chosen);
};

}  // namespace Prism
