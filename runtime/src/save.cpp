#include "runtime/save.h"

#include "osemu/errors.h"
#include "platform/lightweight_semaphore.h"
#include "platform/thread_name.h"
#include "runtime/guest_memory.h"
#include "runtime/save_files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace runtime {

namespace {

constexpr auto kQuietTime = std::chrono::milliseconds(10);
constexpr int kMaxChangesPerPass = 129;

struct SaveState {
    std::mutex mutex;  // the save mutex: buffer, path, protection
    std::vector<std::uint8_t> buffer;
    std::filesystem::path path;
    bool write_protected = false;
    // Changes are counted twice: the semaphore wakes the writer, the counter tells it whether
    // everything up to now is on disk (a failed write leaves the difference for the next pass).
    std::uint64_t change_count = 0;
    std::uint64_t written_count = 0;

    // The writer serves the game's threads: a spin there would only take the processor the
    // signalling thread needs, and between changes it blocks (writer_main).
    platform::LightweightSemaphore changes{platform::LightweightSemaphore::Spin::Never};
    std::atomic<int> flush_requests{0};
    platform::LightweightSemaphore flush_done;
    std::atomic<bool> stop{false};
    std::thread writer;

    std::mutex status_mutex;
    SaveStatus status;
};

SaveState& save_state() {
    // Immortal: a guest thread still running at quit may touch the buffer.
    static auto* instance = new SaveState;
    return *instance;
}

void report_problem(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    osemu::append_fatal_log(text);
}

void set_status(bool failing, const std::string& message) {
    auto& s = save_state();
    std::lock_guard lock(s.status_mutex);
    s.status.write_failing = failing;
    if (!message.empty()) {
        s.status.message = message;
    }
}

bool range_fits(std::uint32_t offset, std::uint32_t count, std::size_t size) {
    return static_cast<std::uint64_t>(offset) + count <= size;
}

void report_range(std::uint32_t offset, std::uint32_t count, std::size_t size) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Save access out of range: offset 0x%X, 0x%X bytes; the save medium holds 0x%zX bytes. Nothing was "
                  "copied.",
                  offset, count, size);
    report_problem(text);
}

std::filesystem::path saves_folder() { return get_program_folder() / kSavesFolderName; }

// Under the save mutex.
void load_locked(const std::filesystem::path& path) {
    auto& s = save_state();
    LoadedSave loaded = load_save_file(path, s.buffer.size());
    s.buffer = std::move(loaded.bytes);
    s.path = path;
    s.write_protected = loaded.write_protected;
    s.written_count = s.change_count;
    if (!loaded.warning.empty()) {
        report_problem(loaded.warning);
        set_status(loaded.write_protected, loaded.warning);
    }
}

// One durable write of everything changed so far; on failure the changes stay counted as
// unwritten and the next pass tries again.
void write_pending() {
    auto& s = save_state();
    std::vector<std::uint8_t> bytes;
    std::filesystem::path path;
    std::uint64_t snapshot = 0;
    {
        std::lock_guard lock(s.mutex);
        if (s.change_count == s.written_count) {
            return;
        }
        if (s.write_protected) {
            set_status(true, "");
            return;
        }
        bytes = s.buffer;
        path = s.path;
        snapshot = s.change_count;
    }
    const bool ok = write_save_file(path, bytes);
    bool was_failing = false;
    {
        std::lock_guard lock(s.status_mutex);
        was_failing = s.status.write_failing;
    }
    if (!ok) {
        if (!was_failing) {
            report_problem(std::string(kSaveWriteFailedMessage) + " (" + path.string() + ")");
        }
        set_status(true, kSaveWriteFailedMessage);
        return;
    }
    {
        std::lock_guard lock(s.mutex);
        if (s.path == path) {
            s.written_count = snapshot;
        }
    }
    if (was_failing) {
        report_problem("The save file was written again: " + path.string());
    }
    set_status(false, "");
}

// A switch asks after its own last change, which may have come after this pass took its bytes (while
// the file was being written): it is written to the old file before the switch goes on.
void answer_flush_requests() {
    auto& s = save_state();
    int requests = s.flush_requests.exchange(0);
    if (requests == 0) {
        return;
    }
    write_pending();
    for (; requests > 0; --requests) {
        s.flush_done.signal();
    }
}

bool everything_written() {
    auto& s = save_state();
    std::lock_guard lock(s.mutex);
    return s.change_count == s.written_count;
}

void writer_main() {
    platform::set_current_thread_name("Save Writer Thread");
    auto& s = save_state();
    while (!s.stop.load()) {
        // With everything on disk it sleeps until a change, a flush request or the stop signals: a
        // writer that woke every quiet time to find nothing cost the game's processors as long as
        // it ran. Only a failed write, waiting to be retried, wakes it every quiet time.
        int absorbed = 0;
        if (everything_written()) {
            s.changes.wait();
            absorbed = 1;
        }
        while (absorbed < kMaxChangesPerPass && s.changes.wait_for(kQuietTime)) {
            ++absorbed;
        }
        write_pending();
        answer_flush_requests();
    }
    // Changes made up to the stop are written before the thread ends.
    write_pending();
    answer_flush_requests();
}

void signal_change_locked() {
    auto& s = save_state();
    ++s.change_count;
    s.changes.signal();
}

}  // namespace

std::uint32_t save_size_of(SaveType type) {
    switch (type) {
        case SaveType::None:
            return 0;
        case SaveType::Eep4k:
            return 512;
        case SaveType::Eep16k:
            return 2048;
        case SaveType::Sram:
            return 0x8000;
        case SaveType::Flashram:
            return 0x20000;
        case SaveType::AllowAll:
            return 0x20000;
    }
    return 0;
}

bool save_type_allows_eeprom(SaveType type) {
    return type == SaveType::Eep4k || type == SaveType::Eep16k || type == SaveType::AllowAll;
}

bool save_type_allows_sram(SaveType type) { return type == SaveType::Sram || type == SaveType::AllowAll; }

void open_save_file(std::uint8_t*) {
    auto& s = save_state();
    {
        std::lock_guard lock(s.mutex);
        s.buffer.assign(save_size_of(get_save_type()), 0);
        load_locked(saves_folder() / (running_game_id() + ".bin"));
    }
    if (!s.writer.joinable()) {
        s.stop.store(false);
        s.writer = std::thread(writer_main);
    }
}

void close_save_file() {
    auto& s = save_state();
    if (!s.writer.joinable()) {
        return;
    }
    s.stop.store(true);
    s.changes.signal();
    s.writer.join();
}

bool read_save_to_ram(std::uint8_t* rdram, std::uint32_t address, std::uint32_t offset, std::uint32_t count) {
    auto& s = save_state();
    std::lock_guard lock(s.mutex);
    if (!range_fits(offset, count, s.buffer.size())) {
        report_range(offset, count, s.buffer.size());
        return false;
    }
    GuestMemory{rdram}.write_be(address, std::span<const std::uint8_t>(s.buffer.data() + offset, count));
    return true;
}

bool write_ram_to_save(std::uint8_t* rdram, std::uint32_t address, std::uint32_t offset, std::uint32_t count) {
    auto& s = save_state();
    std::lock_guard lock(s.mutex);
    if (!range_fits(offset, count, s.buffer.size())) {
        report_range(offset, count, s.buffer.size());
        return false;
    }
    GuestMemory{rdram}.read_be(address, std::span<std::uint8_t>(s.buffer.data() + offset, count));
    signal_change_locked();
    return true;
}

bool read_save_bytes(std::uint8_t* out, std::uint32_t offset, std::uint32_t count) {
    auto& s = save_state();
    std::lock_guard lock(s.mutex);
    if (!range_fits(offset, count, s.buffer.size())) {
        report_range(offset, count, s.buffer.size());
        return false;
    }
    std::copy_n(s.buffer.data() + offset, count, out);
    return true;
}

bool write_bytes_to_save(const std::uint8_t* bytes, std::uint32_t offset, std::uint32_t count) {
    auto& s = save_state();
    std::lock_guard lock(s.mutex);
    if (!range_fits(offset, count, s.buffer.size())) {
        report_range(offset, count, s.buffer.size());
        return false;
    }
    std::copy_n(bytes, count, s.buffer.data() + offset);
    signal_change_locked();
    return true;
}

bool switch_save_file(const std::filesystem::path& sub_folder, const std::string& name) {
    const auto path = save_file_path(saves_folder(), sub_folder, name);
    if (!path) {
        report_problem("Refused a save file outside the saves folder: sub-folder \"" + sub_folder.string() +
                       "\", name \"" + name + "\"");
        return false;
    }
    auto& s = save_state();
    if (s.writer.joinable()) {
        s.flush_requests.fetch_add(1);
        s.changes.signal();
        s.flush_done.wait();
    }
    std::lock_guard lock(s.mutex);
    load_locked(*path);
    return true;
}

std::filesystem::path get_save_file_path() {
    auto& s = save_state();
    std::lock_guard lock(s.mutex);
    return s.path;
}

SaveStatus get_save_status() {
    auto& s = save_state();
    SaveStatus status;
    {
        std::lock_guard lock(s.status_mutex);
        status = s.status;
    }
    std::lock_guard lock(s.mutex);
    status.unwritten_changes = s.change_count != s.written_count;
    return status;
}

}  // namespace runtime
