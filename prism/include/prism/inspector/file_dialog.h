#pragma once
// The inspector windows' file and folder choices: opening a file, choosing where to save one and
// picking a folder. Where the platform has blocking native dialogs (the Windows build's
// ComFileDialogs), a choice
// returns when the user closes the dialog and `isOpen` is set meanwhile, so the application keeps
// its events from the inspector. On Linux no native dialog kit is at hand: the choice is made in a
// browser drawn inside the inspector (FileBrowser), which needs the inspector's events and so
// leaves `isOpen` clear. Either way the chosen path arrives through the callback, called only
// when a path was chosen; a cancelled or failed dialog calls nothing.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Prism {

// A display name and an extension pattern: extensions without dots, separated by commas.
struct FileDialogFilter {
    FileDialogFilter(const std::string& name, const std::string& extensions);
    std::wstring name;
    std::wstring extensions;
};

using FileDialogChosen = std::function<void(const std::wstring& path)>;

// What shows the dialogs. A blocking backend calls `chosen` before it returns; the in-inspector
// browser calls it from a later frame's draw.
class FileDialogBackend {
public:
    virtual ~FileDialogBackend() = default;
    // True when it set up what the platform's dialogs need on the calling thread, which finish
    // then releases.
    virtual bool initialize() { return false; }
    virtual void finish() {}
    virtual void openFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen) = 0;
    virtual void saveFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen) = 0;
    virtual void pickFolder(FileDialogChosen chosen) = 0;
    // Whether the dialog blocks the calling thread while shown (the application then holds its
    // events back from the inspector).
    virtual bool blocks() const = 0;
    // Whether a dialog is still waiting for the user. A blocking dialog is done once its call
    // returns; the in-inspector browser shows over later frames. A dialog that ended with nothing
    // chosen called nothing, so a caller that shows one dialog after another learns of the cancel
    // from this.
    virtual bool showing() const { return false; }
    // Once per inspector frame, inside it.
    virtual void draw() {}
};

class FileDialog {
public:
    // True while a blocking dialog is shown.
    static std::atomic<bool> isOpen;

    // Called once by the renderer application when it is made, and finish when it shuts down.
    static bool initialize();
    static void finish();

    static void openFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen);
    static void saveFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen);
    static void pickFolder(FileDialogChosen chosen);
    static bool showing();
    // Draws the in-inspector browser while one is open; the inspector's frame calls it once.
    static void draw();

    // Replaces the platform's dialogs (tests script them); null restores the platform's. Returns
    // the backend that was in place.
    static std::unique_ptr<FileDialogBackend> setBackend(std::unique_ptr<FileDialogBackend> backend);
};

}  // namespace Prism
