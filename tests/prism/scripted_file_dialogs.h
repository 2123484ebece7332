#pragma once
// File dialogs that answer from a script instead of a user: each dialog takes the next answer (an
// empty one cancels), notes what it was asked, and blocks as a native dialog does, so `isOpen` is
// seen set while it runs; or, `deferred`, shows until the inspector's next frame draws it, as the
// browser inside the inspector does. Installed for one test and the platform's dialogs put back
// after it.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "prism/inspector/file_dialog.h"

namespace prism_test {

class ScriptedFileDialogs final : public Prism::FileDialogBackend {
public:
    struct Asked {
        std::string kind;  // "open", "save" or "folder"
        std::vector<Prism::FileDialogFilter> filters;
        bool openWhileShown = false;
    };

    bool initialize() override {
        ++initialized;
        return initializeResult;
    }
    void finish() override { ++finished; }
    void openFile(const std::vector<Prism::FileDialogFilter>& filters, Prism::FileDialogChosen chosen) override {
        answer("open", filters, chosen);
    }
    void saveFile(const std::vector<Prism::FileDialogFilter>& filters, Prism::FileDialogChosen chosen) override {
        answer("save", filters, chosen);
    }
    void pickFolder(Prism::FileDialogChosen chosen) override { answer("folder", {}, chosen); }
    bool blocks() const override { return !deferred; }
    bool showing() const override { return pending_ != nullptr; }
    void draw() override {
        if (pending_) {
            reply(std::exchange(pending_, nullptr));
        }
    }

    std::deque<std::wstring> answers;
    std::vector<Asked> asked;
    bool initializeResult = false;
    int initialized = 0;
    int finished = 0;
    bool deferred = false;

private:
    void answer(const char* kind, const std::vector<Prism::FileDialogFilter>& filters,
                const Prism::FileDialogChosen& chosen) {
        asked.push_back({kind, filters, Prism::FileDialog::isOpen.load()});
        if (deferred) {
            pending_ = chosen;
            return;
        }
        reply(chosen);
    }
    void reply(const Prism::FileDialogChosen& chosen) {
        std::wstring path;
        if (!answers.empty()) {
            path = answers.front();
            answers.pop_front();
        }
        if (!path.empty() && chosen) {
            chosen(path);
        }
    }

    Prism::FileDialogChosen pending_;
};

// Installs the script for the scope; the test keeps a pointer to read what was asked.
class ScopedScriptedFileDialogs {
public:
    ScopedScriptedFileDialogs() {
        auto owned = std::make_unique<ScriptedFileDialogs>();
        dialogs = owned.get();
        previous_ = Prism::FileDialog::setBackend(std::move(owned));
    }
    ~ScopedScriptedFileDialogs() { Prism::FileDialog::setBackend(std::move(previous_)); }
    ScopedScriptedFileDialogs(const ScopedScriptedFileDialogs&) = delete;
    ScopedScriptedFileDialogs& operator=(const ScopedScriptedFileDialogs&) = delete;

    ScriptedFileDialogs* dialogs;

private:
    std::unique_ptr<Prism::FileDialogBackend> previous_;
};

}  // namespace prism_test
