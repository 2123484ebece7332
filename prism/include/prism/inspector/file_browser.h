#pragma once
// The file and folder browser the inspector shows in place of native dialogs: a folder's listing
// (folders first, then the files the selected filter admits, each by name), moving into folders
// and up, and the choice of a file, a name to save under or the folder itself. Listings are
// bounded, and a folder that cannot be read shows why instead of its entries.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "prism/inspector/file_dialog.h"

namespace Prism {

class FileBrowser {
public:
    enum class Mode { OpenFile, SaveFile, PickFolder };
    struct Entry {
        std::filesystem::path path;
        std::string name;  // UTF-8, as shown
        bool folder = false;
    };
    static constexpr std::size_t kMaxEntries = 4096;

    FileBrowser(Mode mode, std::vector<FileDialogFilter> filters, const std::filesystem::path& start);

    Mode mode() const { return mode_; }
    const std::filesystem::path& folder() const { return folder_; }
    const std::vector<Entry>& entries() const { return entries_; }
    // Empty, or why the listing is empty or cut short.
    const std::string& message() const { return message_; }
    const std::vector<FileDialogFilter>& filters() const { return filters_; }
    std::size_t filterIndex() const { return filterIndex_; }

    void enter(const std::filesystem::path& folder);
    void up();
    void selectFilter(std::size_t index);
    // A folder is entered (nothing chosen); a file is chosen while opening or saving.
    std::optional<std::wstring> choose(const Entry& entry);
    // While saving: the file `name` in the current folder; a name with a separator or one that
    // names no file ("", ".", "..") is refused.
    std::optional<std::wstring> chooseName(const std::string& name);
    // While picking a folder: the current one.
    std::optional<std::wstring> chooseFolder() const;

private:
    bool admits(const std::filesystem::path& file) const;
    void list();

    Mode mode_;
    std::vector<FileDialogFilter> filters_;
    std::size_t filterIndex_ = 0;
    std::filesystem::path folder_;
    std::vector<Entry> entries_;
    std::string message_;
};

// The dialog backend that shows a FileBrowser in a modal popup of the inspector.
class FileBrowserDialogs final : public FileDialogBackend {
public:
    // The first dialog opens in `start`, or in the working folder; later ones where the last ended.
    explicit FileBrowserDialogs(std::filesystem::path start = {}) : lastFolder_(std::move(start)) {}

    void openFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen) override;
    void saveFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen) override;
    void pickFolder(FileDialogChosen chosen) override;
    bool blocks() const override { return false; }
    bool showing() const override { return browser_.has_value(); }
    void draw() override;

    static constexpr const char* kPopupName = "Choose##fileBrowser";

private:
    void start(FileBrowser::Mode mode, const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen);
    void finishWith(const std::optional<std::wstring>& path);

    std::optional<FileBrowser> browser_;
    FileDialogChosen chosen_;
    bool openPending_ = false;
    std::array<char, 256> name_{};
    std::filesystem::path lastFolder_;
};

}  // namespace Prism
