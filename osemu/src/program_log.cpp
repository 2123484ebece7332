// The program's log, velmarch3.log in the program folder: what happened to the player, run by run.
// It stays small however often the program starts: each run opens with a line of its own, a new run
// keeps the newest earlier runs whole as far as they fit kEarlierRunsBytes, and a run writes no
// more than kRunBytes, so its start is always whole. Entries from all threads are written one at a
// time.
#include "osemu/errors.h"

#include "osemu/runtime_services.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/thread_name.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>

namespace osemu {

namespace {
std::mutex g_log_mutex;
// The log this process's run writes into, and how much it wrote; under g_log_mutex.
std::filesystem::path g_run_log;
std::size_t g_run_bytes = 0;
bool g_run_full = false;

std::string time_stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::tm local = platform::local_time(now);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    return stamp;
}

// The end of `file` from the first run's start within its last `limit` bytes (all of it when it
// is no larger); empty when no run starts there.
std::string earlier_runs(const std::filesystem::path& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return {};
    }
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg()));
    const std::size_t from = size > limit ? size - limit : 0;
    in.seekg(static_cast<std::streamoff>(from));
    std::string tail(size - from, '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    // A log within the limit is kept whole: what a run wrote without opening itself (the crash
    // report of a signal handler, which may take no lock) stays with it.
    if (from == 0) {
        return tail;
    }
    const std::string marker = kLogRunStart;
    const std::size_t start = tail.find("\n" + marker);
    return start == std::string::npos ? std::string{} : tail.substr(start + 1);
}

// Trims the earlier runs and opens this one; under g_log_mutex.
void begin_run(const std::filesystem::path& file) {
    g_run_log = file;
    g_run_bytes = 0;
    g_run_full = false;
    std::string text = earlier_runs(file, kEarlierRunsBytes);
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    text += std::string(kLogRunStart) + time_stamp() + "\n";
    // A killed write leaves the old log as it was.
    platform::write_file_durably(file, std::as_bytes(std::span{text.data(), text.size()}));
}
}  // namespace

void append_fatal_log(std::string_view text) {
    const auto folder = program_folder();
    if (folder.empty()) {
        return;
    }
    const std::filesystem::path file = folder / kFatalLogName;
    std::string entry = "[" + time_stamp() + "] [" + platform::current_thread_name() + "] ";
    entry += text;
    if (text.empty() || text.back() != '\n') {
        entry += '\n';
    }
    std::lock_guard lock(g_log_mutex);
    if (file != g_run_log) {
        begin_run(file);
    }
    if (g_run_full) {
        return;
    }
    if (g_run_bytes + entry.size() > kRunBytes) {
        g_run_full = true;
        entry = "[" + time_stamp() + "] The log of this run is full; later reports are on standard error only.\n";
    }
    std::ofstream log(file, std::ios::binary | std::ios::app);
    if (log << entry) {
        g_run_bytes += entry.size();
    }
}

void append_developer_log(std::string_view text) {
    if (std::getenv(kDeveloperLogVariable) != nullptr) {
        append_fatal_log(text);
    }
}

}  // namespace osemu
