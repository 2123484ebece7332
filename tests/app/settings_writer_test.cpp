// The settings files are written on a thread of their own, once a row of changes pauses: a drag's
// steps become one write, and the last one still reaches the disk when the program ends.
#include "settings_writer.h"

#include "app_test_files.h"
#include "test_support/file_size_limit.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

using app_test::read_text;
using app_test::TempFolder;
using namespace std::chrono_literals;

struct WriterOutcome {
    std::filesystem::path file;
    std::string problem;
    std::thread::id thread;
};

class SettingsWriterTest : public ::testing::Test {
protected:
    app::SettingsWriter::Written record() {
        return [this](const std::filesystem::path& file, const std::string& problem) {
            std::lock_guard lock(mutex);
            written.push_back({file, problem, std::this_thread::get_id()});
        };
    }

    TempFolder folder;
    std::mutex mutex;
    std::vector<WriterOutcome> written;
};

// A quiet period no test waits for: only a flush or the end writes.
constexpr auto kWriterNeverIdle = 1h;

TEST_F(SettingsWriterTest, ADragsStepsBecomeOneWriteOfTheLastValueOffTheCallersThread) {
    app::SettingsWriter writer(kWriterNeverIdle, record());
    const auto file = folder / "a.json";
    const auto other = folder / "b.json";
    for (int step = 0; step <= 40; ++step) {
        writer.request(file, "volume " + std::to_string(step) + "\n");
    }
    writer.request(other, "other\n");
    EXPECT_FALSE(std::filesystem::exists(file));
    writer.flush();
    EXPECT_EQ(read_text(file), "volume 40\n");
    EXPECT_EQ(read_text(other), "other\n");
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].file, file);
    EXPECT_EQ(written[0].problem, "");
    EXPECT_NE(written[0].thread, std::this_thread::get_id());
}

TEST_F(SettingsWriterTest, TheLastChangeIsWrittenWhenTheWriterEnds) {
    const auto file = folder / "a.json";
    {
        app::SettingsWriter writer(kWriterNeverIdle, record());
        writer.request(file, "first\n");
        writer.request(file, "last\n");
    }
    EXPECT_EQ(read_text(file), "last\n");
    EXPECT_EQ(written.size(), 1u);
}

TEST_F(SettingsWriterTest, AChangeIsWrittenByItselfOnceTheChangesPause) {
    app::SettingsWriter writer(1ms, record());
    const auto file = folder / "a.json";
    writer.request(file, "alone\n");
    // No flush: the writer writes on its own; waiting here is only for the thread to run.
    for (int wait = 0; wait < 5000; ++wait) {
        {
            std::lock_guard lock(mutex);
            if (!written.empty()) {
                break;
            }
        }
        std::this_thread::sleep_for(1ms);
    }
    std::lock_guard lock(mutex);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(read_text(file), "alone\n");
}

TEST_F(SettingsWriterTest, AFailedWriteIsReportedWithTheFilesName) {
    app::SettingsWriter writer(kWriterNeverIdle, record());
    const auto file = folder / "a.json";
    {
        // No file may grow: the write of the temporary beside the file fails.
        const test_support::FileSizeLimit full;
        writer.request(file, "x\n");
        writer.flush();
    }
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].problem.rfind("Cannot write a.json.", 0), 0u) << written[0].problem;
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
