#include "prism/inspector/file_browser.h"

#include <imgui.h>

#include <algorithm>
#include <cwctype>
#include <system_error>

#include "prism/wide_text.h"

namespace Prism {

namespace file_browser {

std::wstring lower(std::wstring text) {
    for (wchar_t& c : text) {
        c = wchar_t(std::towlower(std::wint_t(c)));
    }
    return text;
}

std::filesystem::path startFolder(const std::filesystem::path& last) {
    std::error_code error;
    if (!last.empty() && std::filesystem::is_directory(last, error)) {
        return last;
    }
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::filesystem::path("/") : current;
}

}  // namespace file_browser

FileBrowser::FileBrowser(Mode mode, std::vector<FileDialogFilter> filters, const std::filesystem::path& start)
    : mode_(mode), filters_(std::move(filters)) {
    enter(start);
}

void FileBrowser::enter(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    folder_ = (error ? folder : absolute).lexically_normal();
    if (folder_.has_relative_path() && !folder_.has_filename()) {
        folder_ = folder_.parent_path();  // "a/b/" lists as "a/b"
    }
    list();
}

void FileBrowser::up() {
    if (folder_.has_relative_path()) {
        enter(folder_.parent_path());
    }
}

void FileBrowser::selectFilter(std::size_t index) {
    if (index < filters_.size() && index != filterIndex_) {
        filterIndex_ = index;
        list();
    }
}

bool FileBrowser::admits(const std::filesystem::path& file) const {
    if (filters_.empty()) {
        return true;
    }
    std::wstring extension = file.extension().empty() ? L"" : wideFromPath(file.extension()).substr(1);
    extension = file_browser::lower(extension);
    const std::wstring& pattern = filters_[filterIndex_].extensions;
    for (std::size_t from = 0; from <= pattern.size();) {
        const std::size_t comma = std::min(pattern.find(L',', from), pattern.size());
        if (!extension.empty() && file_browser::lower(pattern.substr(from, comma - from)) == extension) {
            return true;
        }
        from = comma + 1;
    }
    return false;
}

void FileBrowser::list() {
    entries_.clear();
    message_.clear();
    std::error_code error;
    std::filesystem::directory_iterator it(folder_, std::filesystem::directory_options::skip_permission_denied, error);
    if (error) {
        message_ = "This folder cannot be read: " + error.message();
        return;
    }
    std::size_t seen = 0;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            message_ = "The listing stopped early: " + error.message();
            break;
        }
        if (++seen > kMaxEntries) {
            message_ = "Only the first " + std::to_string(kMaxEntries) + " entries are listed.";
            break;
        }
        std::error_code kind;
        const bool folder = it->is_directory(kind);
        if (!folder && (mode_ == Mode::PickFolder || !admits(it->path()))) {
            continue;
        }
        const std::u8string name = it->path().filename().u8string();
        entries_.push_back({it->path(), std::string(name.begin(), name.end()), folder});
    }
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.folder != b.folder ? a.folder : a.name < b.name; });
}

std::optional<std::wstring> FileBrowser::choose(const Entry& entry) {
    if (entry.folder) {
        enter(entry.path);
        return std::nullopt;
    }
    if (mode_ == Mode::PickFolder) {
        return std::nullopt;
    }
    return wideFromPath(entry.path);
}

std::optional<std::wstring> FileBrowser::chooseName(const std::string& name) {
    if (mode_ != Mode::SaveFile || name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos) {
        return std::nullopt;
    }
    return wideFromPath(folder_) + L"/" + widenUtf8(name);
}

std::optional<std::wstring> FileBrowser::chooseFolder() const {
    if (mode_ != Mode::PickFolder) {
        return std::nullopt;
    }
    return wideFromPath(folder_);
}

void FileBrowserDialogs::start(FileBrowser::Mode mode, const std::vector<FileDialogFilter>& filters,
                               FileDialogChosen chosen) {
    browser_.emplace(mode, filters, file_browser::startFolder(lastFolder_));
    chosen_ = std::move(chosen);
    openPending_ = true;
    name_ = {};
}

void FileBrowserDialogs::openFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen) {
    start(FileBrowser::Mode::OpenFile, filters, std::move(chosen));
}

void FileBrowserDialogs::saveFile(const std::vector<FileDialogFilter>& filters, FileDialogChosen chosen) {
    start(FileBrowser::Mode::SaveFile, filters, std::move(chosen));
}

void FileBrowserDialogs::pickFolder(FileDialogChosen chosen) {
    start(FileBrowser::Mode::PickFolder, {}, std::move(chosen));
}

void FileBrowserDialogs::finishWith(const std::optional<std::wstring>& path) {
    lastFolder_ = browser_->folder();
    FileDialogChosen chosen = std::move(chosen_);
    browser_.reset();
    chosen_ = nullptr;
    ImGui::CloseCurrentPopup();
    if (path && chosen) {
        chosen(*path);
    }
}

void FileBrowserDialogs::draw() {
    if (!browser_) {
        return;
    }
    if (openPending_) {
        ImGui::OpenPopup(kPopupName);
        openPending_ = false;
    }
    ImGui::SetNextWindowSize(ImVec2(560, 420), ImGuiCond_Appearing);
    if (!ImGui::BeginPopupModal(kPopupName)) {
        browser_.reset();  // closed by ImGui (a stray Escape): cancelled
        chosen_ = nullptr;
        return;
    }
    FileBrowser& browser = *browser_;
    const std::u8string folder = browser.folder().u8string();
    ImGui::TextUnformatted(reinterpret_cast<const char*>(folder.c_str()));
    if (ImGui::Button("Up")) {
        browser.up();
    }
    if (!browser.filters().empty()) {
        ImGui::SameLine();
        const std::string current = narrowToUtf8(browser.filters()[browser.filterIndex()].name);
        if (ImGui::BeginCombo("Type", current.c_str())) {
            for (std::size_t i = 0; i < browser.filters().size(); ++i) {
                const std::string label = narrowToUtf8(browser.filters()[i].name) + "##" + std::to_string(i);
                if (ImGui::Selectable(label.c_str(), i == browser.filterIndex())) {
                    browser.selectFilter(i);
                }
            }
            ImGui::EndCombo();
        }
    }
    if (!browser.message().empty()) {
        ImGui::TextUnformatted(browser.message().c_str());
    }
    std::optional<std::wstring> chosen;
    bool done = false;
    ImGui::BeginChild("##entries", ImVec2(0, -ImGui::GetFrameHeightWithSpacing() * 2), true);
    // Entering a folder replaces the listing, so the loop works on a copy.
    const std::vector<FileBrowser::Entry> entries = browser.entries();
    for (const FileBrowser::Entry& entry : entries) {
        const std::string label = (entry.folder ? "[" + entry.name + "]" : entry.name);
        if (ImGui::Selectable(label.c_str(), false)) {
            chosen = browser.choose(entry);
            done = chosen.has_value();
            if (!done && entry.folder) {
                break;
            }
        }
    }
    ImGui::EndChild();
    if (browser.mode() == FileBrowser::Mode::SaveFile) {
        ImGui::InputText("Name", name_.data(), name_.size());
        ImGui::SameLine();
        if (ImGui::Button("Save")) {
            chosen = browser.chooseName(name_.data());
            done = chosen.has_value();
        }
    } else if (browser.mode() == FileBrowser::Mode::PickFolder) {
        if (ImGui::Button("Choose this folder")) {
            chosen = browser.chooseFolder();
            done = true;
        }
    }
    if (browser.mode() != FileBrowser::Mode::OpenFile) {
        ImGui::SameLine();
    }
    if (ImGui::Button("Cancel")) {
        done = true;
    }
    if (done) {
        finishWith(chosen);
    }
    ImGui::EndPopup();
}

}  // namespace Prism
