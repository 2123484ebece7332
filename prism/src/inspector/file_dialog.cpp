#include "prism/inspector/file_dialog.h"

#include <mutex>

#include "prism/wide_text.h"

#ifdef _WIN32
#include "prism/inspector/com_file_dialogs.h"
#else
#include "prism/inspector/file_browser.h"
#endif

namespace Prism {

namespace file_dialog {

struct Registry {
    std::mutex mutex;
    std::unique_ptr<FileDialogBackend> backend;
    bool initialized = false;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// The shell's dialogs on Windows; elsewhere no native kit is at hand and the inspector browses.
std::unique_ptr<FileDialogBackend> platformDialogs() {
#ifdef _WIN32
    return std::make_unique<ComFileDialogs>();
#else
    return std::make_unique<FileBrowserDialogs>();
#endif
}

// The backend in place, the platform's when none was set. The dialogs run on the inspector's
// thread alone, so the pointer stays valid while a dialog uses it.
FileDialogBackend& backend() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (r.backend == nullptr) {
        r.backend = platformDialogs();
    }
    return *r.backend;
}

// Sets `isOpen` around a blocking dialog, cleared however the dialog ends.
template <typename Show>
void show(FileDialogBackend& dialogs, Show&& showDialog) {
    struct OpenFlag {
        explicit OpenFlag(bool blocking) : set(blocking) { FileDialog::isOpen.store(set); }
        ~OpenFlag() { FileDialog::isOpen.store(false); }
        bool set;
    } flag(dialogs.blocks());
    showDialog();
}

}  // namespace file_dialog

std::atomic<bool> FileDialog::isOpen{false};

FileDialogFilter::FileDialogFilter(const std::string& name, const std::string& extensions)
    : name(widenUtf8(name)), extensions(widenUtf8(extensions)) {}

bool FileDialog::initialize() {
    FileDialogBackend& dialogs = file_dialog::backend();
    const bool initialized = dialogs.initialize();
    std::lock_guard lock(file_dialog::registry().mutex);
    file_dialog::registry().initialized = initialized;
    return initialized;
}

void FileDialog::finish() {
    bool initialized = false;
    {
        std::lock_guard lock(file_dialog::registry().mutex);
        initialized = file_dialog::registry().initialized;
        file_dialog::registry().initialized = false;
    }
    if (initialized) {
        file_dialog::backend().finish();
    }
}

void FileDialog::openFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen) {
    FileDialogBackend& dialogs = file_dialog::backend();
    file_dialog::show(dialogs, [&] { dialogs.openFile(filters, std::move(chosen)); });
}

void FileDialog::saveFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen) {
    FileDialogBackend& dialogs = file_dialog::backend();
    file_dialog::show(dialogs, [&] { dialogs.saveFile(filters, std::move(chosen)); });
}

void FileDialog::pickFolder(FileDialogChosen chosen) {
    FileDialogBackend& dialogs = file_dialog::backend();
    file_dialog::show(dialogs, [&] { dialogs.pickFolder(std::move(chosen)); });
}

bool FileDialog::showing() { return file_dialog::backend().showing(); }

void FileDialog::draw() { file_dialog::backend().draw(); }

std::unique_ptr<FileDialogBackend> FileDialog::setBackend(std::unique_ptr<FileDialogBackend> backend) {
    std::lock_guard lock(file_dialog::registry().mutex);
    std::swap(file_dialog::registry().backend, backend);
    return backend;
}

}  // namespace Prism
