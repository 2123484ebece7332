#pragma once
// The settings files' writes, done on a thread of their own: a durable write waits for the disk
// twice, which the threads that change settings (the Gfx Thread draws the menu) cannot afford.
// A change replaces the text still waiting for its file, and a file is written once no change has
// come for a short while, so a slider's drag costs one write.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace app {

class SettingsWriter {
public:
    // `written` receives each file's outcome (empty on success, else the error text) on the
    // writer's thread, with no lock of the writer held.
    using Written = std::function<void(const std::filesystem::path& file, const std::string& problem)>;

    SettingsWriter(std::chrono::milliseconds quiet_period, Written written);
    ~SettingsWriter();  // writes what is waiting
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // `text` becomes the file's next content; an earlier text still waiting for it is dropped.
    void request(const std::filesystem::path& file, std::string text);
    // Returns once every requested text is on disk (or failed) and reported.
    void flush();

private:
    struct Pending {
        std::filesystem::path file;
        std::string text;
    };
    void run();

    const std::chrono::milliseconds quiet_period_;
    const Written written_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Pending> pending_;
    std::chrono::steady_clock::time_point last_request_{};
    bool flushing_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace app
