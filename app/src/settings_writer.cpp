#include "settings_writer.h"

#include "platform/thread_name.h"
#include "settings_file.h"

#include <algorithm>

namespace app {

SettingsWriter::SettingsWriter(std::chrono::milliseconds quiet_period, Written written)
    : quiet_period_(quiet_period), written_(std::move(written)) {}

SettingsWriter::~SettingsWriter() {
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void SettingsWriter::request(const std::filesystem::path& file, std::string text) {
    std::lock_guard lock(mutex_);
    const auto waiting =
        std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.file == file; });
    if (waiting != pending_.end()) {
        waiting->text = std::move(text);
    } else {
        pending_.push_back({file, std::move(text)});
    }
    last_request_ = std::chrono::steady_clock::now();
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void SettingsWriter::flush() {
    std::unique_lock lock(mutex_);
    if (pending_.empty() && !writing_) {
        return;
    }
    flushing_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return pending_.empty() && !writing_; });
    flushing_ = false;
}

void SettingsWriter::run() {
    platform::set_current_thread_name("Settings Writer");
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) {
            return;
        }
        // Until the changes pause (or someone waits for them), a later change may replace this text.
        if (!flushing_ && !stopping_) {
            const auto due = last_request_ + quiet_period_;
            if (std::chrono::steady_clock::now() < due) {
                changed_.wait_until(lock, due);
                continue;
            }
        }
        std::vector<Pending> batch;
        batch.swap(pending_);
        writing_ = true;
        lock.unlock();
        for (const Pending& p : batch) {
            written_(p.file, write_settings_file(p.file, p.text));
        }
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

}  // namespace app
