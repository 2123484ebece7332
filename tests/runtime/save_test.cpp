// Saves through the whole runtime with the test game: the EEPROM of save type 2 read and written
// by the OS-call replacements and by raw joybus frames, persisted by the save writer, a failing
// write retried while the game goes on, and switching save files.
#include "runtime/save.h"
#include "osemu/pif.h"
#include "platform/stale_temporaries.h"
#include "runtime/guest_call.h"
#include "runtime/os_calls.h"
#include "runtime/save_files.h"
#include "runtime/si_pif_ops.h"
#include "test_support/test_game.h"

#include "test_support/file_bytes.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test_support::TestGame;

constexpr std::uint32_t kBuffer = 0x80300000;
constexpr std::uint32_t kReadBack = 0x80300100;
constexpr std::uint32_t kJoybusFrame = 0x80300200;

using test_support::read_file;
using test_support::write_file;

fs::path save_path(const TestGame& game) { return game.folder() / "saves" / (std::string(TestGame::kGameId) + ".bin"); }

// a0 queue, a1 block, a2 buffer, a3 count.
std::int32_t eeprom_call(std::uint8_t* rdram, guest_context* ctx, guest_func call, std::uint32_t block,
                         std::uint32_t buffer, std::uint32_t count) {
    return GuestCall(rdram, ctx).arg(0u).arg(block).arg(buffer).arg(count).call(call).s_v0();
}

void run_with_si(TestGame& game) {
    game.install();
    const auto config = game.configuration();
    runtime::install_si_pif_ops(config);
    runtime::start_runtime(config);
}

// Waits for the writer, which runs on its own thread, to reach a state. The bound is generous since a
// loaded machine (or ThreadSanitizer) can stretch the writer's 10 ms of quiet and its flushes a lot.
template <typename Predicate>
bool eventually(Predicate done) {
    for (int i = 0; i < 2000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

TEST(Saves, EepromIsLoadedChangedAndWrittenBeforeQuit) {
    TestGame game;
    Bytes old_save(2048);
    for (std::size_t i = 0; i < old_save.size(); ++i)
        old_save[i] = static_cast<std::uint8_t>(i ^ 0x5A);
    write_file(save_path(game), old_save);
    struct Seen {
        std::int32_t probe = -1;
        Bytes block0;
        std::int32_t write_result = -1;
        Bytes read_back;
        bool first_change_written = false;
        Bytes file_after_first_change;
        Bytes backup_after_first_change;
        Bytes pif_answer;
    } seen;
    game.set_entry([&](std::uint8_t* rdram, guest_context* ctx) {
        const GuestMemory mem{rdram};
        seen.probe = GuestCall(rdram, ctx).call(eeprom_probe_runtime).s_v0();
        eeprom_call(rdram, ctx, osEepromLongRead_runtime, 0, kReadBack, 8);
        seen.block0.resize(8);
        mem.read_be(kReadBack, seen.block0);
        for (std::uint32_t i = 0; i < 16; ++i)
            mem.set_u8(kBuffer + i, static_cast<std::uint8_t>(0xA0 + i));
        seen.write_result = eeprom_call(rdram, ctx, osEepromLongWrite_runtime, 3, kBuffer, 16);
        eeprom_call(rdram, ctx, osEepromLongRead_runtime, 3, kReadBack, 16);
        seen.read_back.resize(16);
        mem.read_be(kReadBack, seen.read_back);
        // Each write of the file makes the file it replaces the backup, and whether two changes share
        // a write depends on how long the game takes between them. Waiting here for the first write
        // gives two writes on every run: the old save backed up by the first, the first by the second.
        seen.first_change_written = eventually([] { return !runtime::get_save_status().unwritten_changes; });
        seen.file_after_first_change = read_file(save_path(game));
        seen.backup_after_first_change = read_file(runtime::save_backup_path(save_path(game)));
        // A raw joybus write of block 5, then a read of block 3, through the PIF.
        Bytes frame(64, 0);
        const Bytes write = {0, 0, 0, 0, 0x0A, 0x01, 0x05, 0x05, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0xFE};
        std::copy(write.begin(), write.end(), frame.begin());
        frame[63] = 1;
        mem.write_be(kJoybusFrame, frame);
        osemu::si_start_dma(rdram, 1, kJoybusFrame);
        osemu::si_start_dma(rdram, 0, kJoybusFrame);
        const Bytes read = {0, 0, 0, 0, 0x02, 0x08, 0x04, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0xFE};
        std::fill(frame.begin(), frame.end(), 0);
        std::copy(read.begin(), read.end(), frame.begin());
        frame[63] = 1;
        mem.write_be(kJoybusFrame, frame);
        osemu::si_start_dma(rdram, 1, kJoybusFrame);
        osemu::si_start_dma(rdram, 0, kJoybusFrame);
        seen.pif_answer.resize(8);
        mem.read_be(kJoybusFrame + 8, seen.pif_answer);
        // Quit at once: the writer must still write what changed.
        runtime::request_exit();
    });
    run_with_si(game);

    EXPECT_EQ(seen.probe, 2);
    EXPECT_EQ(seen.block0, Bytes(old_save.begin(), old_save.begin() + 8));
    EXPECT_EQ(seen.write_result, 0);
    Bytes written(16);
    for (std::uint8_t i = 0; i < 16; ++i)
        written[i] = static_cast<std::uint8_t>(0xA0 + i);
    EXPECT_EQ(seen.read_back, written);
    EXPECT_EQ(seen.pif_answer, Bytes(written.begin(), written.begin() + 8));

    Bytes first_save = old_save;
    std::copy(written.begin(), written.end(), first_save.begin() + 24);
    ASSERT_TRUE(seen.first_change_written);
    EXPECT_EQ(seen.file_after_first_change, first_save);
    EXPECT_EQ(seen.backup_after_first_change, old_save);
    Bytes expected = first_save;
    const Bytes pif_block = {1, 2, 3, 4, 5, 6, 7, 8};
    std::copy(pif_block.begin(), pif_block.end(), expected.begin() + 40);
    EXPECT_EQ(read_file(save_path(game)), expected);
    EXPECT_EQ(read_file(runtime::save_backup_path(save_path(game))), first_save);
    for (const auto& entry : fs::directory_iterator(save_path(game).parent_path())) {
        EXPECT_FALSE(platform::is_unique_temporary_name(entry.path().filename().string())) << entry.path();
    }
}

TEST(Saves, EepromRangesOutsideTheMediumAreRefused) {
    TestGame game;
    std::vector<std::int32_t> results;
    game.set_entry([&](std::uint8_t* rdram, guest_context* ctx) {
        GuestMemory{rdram}.fill(kBuffer, 0xEE, 64);
        testing::internal::CaptureStderr();
        results.push_back(eeprom_call(rdram, ctx, osEepromLongWrite_runtime, 255, kBuffer, 16));
        results.push_back(eeprom_call(rdram, ctx, osEepromLongWrite_runtime, 0x20000000, kBuffer, 8));
        results.push_back(eeprom_call(rdram, ctx, osEepromLongRead_runtime, 256, kBuffer, 8));
        results.push_back(eeprom_call(rdram, ctx, osEepromLongWrite_runtime, 255, kBuffer, 8));
        testing::internal::GetCapturedStderr();
        runtime::request_exit();
    });
    game.run();
    EXPECT_EQ(results, (std::vector<std::int32_t>{-1, -1, -1, 0}));
    Bytes expected(2048, 0);
    std::fill(expected.end() - 8, expected.end(), 0xEE);
    EXPECT_EQ(read_file(save_path(game)), expected);
}

TEST(SavesDeathTest, EepromCallUnderAnotherSaveTypeEndsTheProgram) {
    TestGame game;
    game.entry().save_type = runtime::SaveType::Sram;
    game.set_entry([&](std::uint8_t* rdram, guest_context* ctx) {
        if (GuestCall(rdram, ctx).call(eeprom_probe_runtime).v0() != 0)
            return;
        eeprom_call(rdram, ctx, osEepromLongWrite_runtime, 0, kBuffer, 8);
    });
    EXPECT_EXIT(game.run(), ::testing::ExitedWithCode(1), "Attempted to use EEPROM saving with other save type");
}

// Counts the renames that made the save file (one per durable write) while it is watched.
class SaveFileWrites {
public:
    explicit SaveFileWrites(const fs::path& save_file)
        : name_(save_file.filename().string()), fd_(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(fd_, save_file.parent_path().c_str(), IN_MOVED_TO);
    }
    ~SaveFileWrites() { ::close(fd_); }
    int count() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                renames_ += event->len > 0 && name_ == event->name ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return renames_;
    }

private:
    std::string name_;
    int fd_;
    int renames_ = 0;
};

// A burst of changes is written as one file (or very few); a stream longer than one pass absorbs
// is still written on the way instead of waiting for a quiet moment. Every change reaches the file.
struct BurstCase {
    int changes;
    bool paced;  // a change every millisecond, never a quiet moment for the writer
    int fewest_writes;
    int most_writes;
};

class SaveBursts : public ::testing::TestWithParam<BurstCase> {};

TEST_P(SaveBursts, AreCoalescedIntoFewWrites) {
    const BurstCase c = GetParam();
    TestGame game;
    int writes = 0;
    game.set_entry([&](std::uint8_t* rdram, guest_context* ctx) {
        SaveFileWrites watched(save_path(game));
        for (int i = 0; i < c.changes; ++i) {
            const auto block = static_cast<std::uint32_t>(i % 256);
            GuestMemory{rdram}.fill(kBuffer, static_cast<std::uint8_t>(i / 256 + 1 + block), 8);
            eeprom_call(rdram, ctx, osEepromLongWrite_runtime, block, kBuffer, 8);
            if (c.paced) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            watched.count();  // read as they come: unread identical events would be merged
        }
        EXPECT_TRUE(eventually([] { return !runtime::get_save_status().unwritten_changes; }));
        writes = watched.count();
        runtime::request_exit();
    });
    game.run();
    EXPECT_GE(writes, c.fewest_writes);
    EXPECT_LE(writes, c.most_writes);
    const Bytes file = read_file(save_path(game));
    ASSERT_EQ(file.size(), 2048u);
    for (int block = 0; block < 256; ++block) {
        const int last = block + 256 * ((c.changes - 1 - block) / 256);
        const auto expected = block < c.changes ? static_cast<std::uint8_t>(last / 256 + 1 + block) : 0;
        ASSERT_EQ(file[static_cast<std::size_t>(block) * 8], expected) << "block " << block;
    }
}

// A burst of 300 is one write; a stream of 300 without a quiet moment is more than one pass
// absorbs (129), so it is written at least twice.
INSTANTIATE_TEST_SUITE_P(Saves, SaveBursts,
                         ::testing::Values(BurstCase{64, false, 1, 4}, BurstCase{300, false, 1, 4},
                                           BurstCase{300, true, 2, 75}));

TEST(Saves, AFailingWriteKeepsTheGameRunningAndIsRetried) {
    TestGame game;
    bool failure_seen = false;
    bool retried = false;
    std::string message;
    game.set_entry([&](std::uint8_t* rdram, guest_context* ctx) {
        const fs::path in_the_way = save_path(game) / "in_the_way";
        fs::create_directories(in_the_way);  // a folder in the save's place: no write replaces it
        testing::internal::CaptureStderr();
        GuestMemory{rdram}.fill(kBuffer, 0x42, 8);
        eeprom_call(rdram, ctx, osEepromLongWrite_runtime, 1, kBuffer, 8);
        failure_seen = eventually([] { return runtime::get_save_status().write_failing; });
        message = runtime::get_save_status().message;
        EXPECT_TRUE(runtime::get_save_status().unwritten_changes);
        fs::remove_all(save_path(game));
        retried = eventually([] {
            const auto status = runtime::get_save_status();
            return !status.write_failing && !status.unwritten_changes;
        });
        testing::internal::GetCapturedStderr();
        runtime::request_exit();
    });
    game.run();
    EXPECT_TRUE(failure_seen);
    EXPECT_EQ(message, runtime::kSaveWriteFailedMessage);
    EXPECT_TRUE(retried);
    const Bytes file = read_file(save_path(game));
    ASSERT_EQ(file.size(), 2048u);
    EXPECT_EQ(Bytes(file.begin() + 8, file.begin() + 16), Bytes(8, 0x42));
}

TEST(Saves, SwitchingSaveFilesWritesTheOldOneAndStaysInsideSaves) {
    TestGame game;
    bool outside_refused = false;
    bool switched = false;
    fs::path switched_path;
    game.set_entry([&](std::uint8_t* rdram, guest_context* ctx) {
        GuestMemory{rdram}.fill(kBuffer, 0x11, 8);
        eeprom_call(rdram, ctx, osEepromLongWrite_runtime, 0, kBuffer, 8);
        testing::internal::CaptureStderr();
        outside_refused = !runtime::switch_save_file("../..", "escape");
        testing::internal::GetCapturedStderr();
        switched = runtime::switch_save_file("mod_a", "other");
        switched_path = runtime::get_save_file_path();
        GuestMemory{rdram}.fill(kBuffer, 0x22, 8);
        eeprom_call(rdram, ctx, osEepromLongWrite_runtime, 0, kBuffer, 8);
        runtime::request_exit();
    });
    game.run();
    EXPECT_TRUE(outside_refused);
    EXPECT_TRUE(switched);
    EXPECT_EQ(switched_path, game.folder() / "saves" / "mod_a" / "other.bin");
    const Bytes first = read_file(save_path(game));
    ASSERT_EQ(first.size(), 2048u);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 8), Bytes(8, 0x11));
    const Bytes other = read_file(switched_path);
    ASSERT_EQ(other.size(), 2048u);
    EXPECT_EQ(Bytes(other.begin(), other.begin() + 8), Bytes(8, 0x22));
    EXPECT_FALSE(fs::exists(game.folder() / "escape.bin"));
}

// Tells when the writer has closed the temporary of a write: from then on it only commits the
// bytes it took, and a change made after that is not among them.
class TempFileWritten {
public:
    explicit TempFileWritten(const fs::path& save_file) : save_file_(save_file), fd_(inotify_init1(IN_NONBLOCK)) {
        fs::create_directories(save_file.parent_path());
        inotify_add_watch(fd_, save_file.parent_path().c_str(), IN_CLOSE_WRITE);
    }
    ~TempFileWritten() { ::close(fd_); }
    // False when no write came within 20 s.
    bool wait() {
        alignas(inotify_event) char buffer[4096];
        pollfd ready{fd_, POLLIN, 0};
        while (::poll(&ready, 1, 20000) > 0) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && platform::is_unique_temporary_of(save_file_, event->name)) {
                    return true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    fs::path save_file_;
    int fd_;
};

// A change the game makes while the writer commits an earlier one still belongs to the old file:
// the switch waits for it instead of taking the written bytes for all of them.
TEST(Saves, SwitchingDuringAWriteKeepsTheLatestChangeInTheOldFile) {
    TestGame game;
    bool write_seen = false;
    game.set_entry([&](std::uint8_t* rdram, guest_context* ctx) {
        TempFileWritten temp_written(save_path(game));
        GuestMemory{rdram}.fill(kBuffer, 0x31, 8);
        eeprom_call(rdram, ctx, osEepromLongWrite_runtime, 0, kBuffer, 8);
        write_seen = temp_written.wait();
        GuestMemory{rdram}.fill(kBuffer, 0x32, 8);
        eeprom_call(rdram, ctx, osEepromLongWrite_runtime, 1, kBuffer, 8);
        runtime::switch_save_file("mod_b", "other");
        runtime::request_exit();
    });
    game.run();
    ASSERT_TRUE(write_seen);
    const Bytes first = read_file(save_path(game));
    ASSERT_EQ(first.size(), 2048u);
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 8), Bytes(8, 0x31));
    EXPECT_EQ(Bytes(first.begin() + 8, first.begin() + 16), Bytes(8, 0x32));
}

}  // namespace
