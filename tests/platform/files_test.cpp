#include "platform/files.h"
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/types.h>
#endif
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::TempFolder;

std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

#if defined(_WIN32)
// The file's index on its volume, Windows' counterpart of an inode number.
std::uint64_t inode_of(const std::filesystem::path& file) {
    const HANDLE handle = CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(handle, &information) != 0;
    CloseHandle(handle);
    return known ? (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow : 0;
}
#else
std::uint64_t inode_of(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}
#endif

std::span<const std::byte> bytes_of(const std::string& text) { return std::as_bytes(std::span{text}); }

std::vector<std::uint8_t> bytes_from(const std::string& text) { return {text.begin(), text.end()}; }

// What read_file gives: the bytes, or why it gave nothing.
struct ReadOutcome {
    std::optional<std::vector<std::uint8_t>> bytes;
    platform::FileReadFailure::Step step = platform::FileReadFailure::Step::Open;
    int error = 0;
};

ReadOutcome read_outcome(const std::filesystem::path& file, std::uint64_t max_bytes) {
    ReadOutcome outcome;
    platform::FileReadFailure failure{platform::FileReadFailure::Step::Read, -1};
    outcome.bytes = platform::read_file(file, max_bytes, &failure);
    outcome.step = failure.step;
    outcome.error = failure.error;
    return outcome;
}

TEST(ReadFile, GivesTheWholeFileWithinItsBoundAndNothingElse) {
    using Step = platform::FileReadFailure::Step;
    struct Case {
        const char* what;
        std::optional<std::string> contents;  // none: no file is made
        std::uint64_t max_bytes;
        std::optional<std::string> expected;  // none: the read gives nothing
        Step step;                            // why, when it gives nothing
        int error;
    };
    const std::string few("\x01\x7f\x80\xfe\x00\x42", 6);
    const Case cases[] = {
        {"empty", std::string(), 16, std::string(), Step::Open, 0},
        {"empty, bound 0", std::string(), 0, std::string(), Step::Open, 0},
        {"a few bytes", few, 16, few, Step::Open, 0},
        {"exactly at the bound", few, 6, few, Step::Open, 0},
        {"a byte over the bound", few, 5, std::nullopt, Step::TooLarge, EFBIG},
        {"a byte over a bound of 0", std::string("\x33", 1), 0, std::nullopt, Step::TooLarge, EFBIG},
        {"missing", std::nullopt, 16, std::nullopt, Step::Open, ENOENT},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto file = folder / "file.bin";
        if (c.contents) {
            write_text(file, *c.contents);
        }
        const ReadOutcome read = read_outcome(file, c.max_bytes);
        if (c.expected) {
            EXPECT_EQ(read.bytes, bytes_from(*c.expected)) << c.what;
        } else {
            EXPECT_FALSE(read.bytes) << c.what;
            EXPECT_EQ(read.step, c.step) << c.what;
            EXPECT_EQ(read.error, c.error) << c.what;
        }
    }
}

TEST(ReadFile, RefusesWhatIsNoRegularFileAtTheOpen) {
    TempFolder folder;
    struct Case {
        const char* what;
        std::filesystem::path path;
        int error;
    };
    std::vector<Case> cases = {{"a folder", folder.path(), EISDIR}};
#if defined(_WIN32)
    cases.push_back({"an endless device", "NUL", EINVAL});
#else
    cases.push_back({"an endless device", "/dev/zero", EINVAL});
    // A pipe nobody writes to: an open that waited for a writer would never return.
    const auto pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    cases.push_back({"a pipe without a writer", pipe, EINVAL});
#endif
    for (const Case& c : cases) {
        const ReadOutcome read = read_outcome(c.path, 1 << 20);
        EXPECT_FALSE(read.bytes) << c.what;
        EXPECT_EQ(read.step, platform::FileReadFailure::Step::Open) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
    }
}

// Several megabytes, no multiple of any block size, each byte telling its place: a block read
// twice, skipped or cut short shows.
TEST(ReadFile, ReadsAFileOfMegabytesBackWhole) {
    TempFolder folder;
    const auto file = folder / "image.z64";
    std::string contents((5 << 20) + 3, '\0');
    for (std::size_t i = 0; i < contents.size(); ++i) {
        contents[i] = static_cast<char>((i * 7) ^ (i >> 8) ^ (i >> 16));
    }
    write_text(file, contents);
    EXPECT_EQ(platform::read_file(file, contents.size()), bytes_from(contents));
    EXPECT_EQ(platform::read_text_file(file, std::uint64_t{1} << 40), contents);
    EXPECT_FALSE(platform::read_text_file(file, contents.size() - 1));
}

TEST(DurableWrite, TheTemporaryIsRenamedOverTheFile) {
    TempFolder folder;
    const auto file = folder / "settings.json";
    const auto temporary = folder / "settings.json.tmp";
    write_text(file, "old contents, longer than the new ones");
    const std::string text("new\0bytes", 9);
    ASSERT_TRUE(platform::write_file_durably(file, temporary, bytes_of(text)));
    EXPECT_EQ(read_text(file), text);
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST(DurableWrite, AFileIsNeverWrittenInPlace) {
    TempFolder folder;
    const auto file = folder / "a.bin";
    write_text(file, "old");
    const std::uint64_t old_inode = inode_of(file);
    ASSERT_NE(old_inode, 0u);
    ASSERT_TRUE(platform::write_file_durably(file, folder / "a.bin.temp", bytes_of("new")));
    EXPECT_NE(inode_of(file), old_inode);
}

TEST(DurableWrite, AnUnwritableTemporaryLeavesTheFileAsItWas) {
    TempFolder folder;
    const auto file = folder / "a.bin";
    write_text(file, "old");
    const platform::DurableWrite written =
        platform::write_file_durably(file, folder / "missing" / "a.bin.temp", bytes_of("new"));
    EXPECT_EQ(written.failure, platform::DurableWrite::Failure::WriteTemporary);
    EXPECT_EQ(written.error, ENOENT);
    EXPECT_EQ(read_text(file), "old");
}

TEST(DurableWrite, AFailedRenameRemovesTheTemporary) {
    TempFolder folder;
    const auto file = folder / "a.bin";
    std::filesystem::create_directories(file / "in the way");
    const auto temporary = folder / "a.bin.temp";
    const platform::DurableWrite written = platform::write_file_durably(file, temporary, bytes_of("new"));
    EXPECT_EQ(written.failure, platform::DurableWrite::Failure::Replace);
    EXPECT_NE(written.error, 0);
    EXPECT_TRUE(std::filesystem::is_directory(file / "in the way"));
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST(DurableWrite, WritingTruncatesAnEarlierTemporary) {
    TempFolder folder;
    const auto temporary = folder / "a.bin.temp";
    write_text(temporary, "a much longer leftover of a crashed write");
    ASSERT_EQ(platform::write_file_to_disk(temporary, bytes_of("short")), 0);
    EXPECT_EQ(read_text(temporary), "short");
}

TEST(DurableWrite, TemporaryNamesAreUniqueAndBesideTheFile) {
    const std::filesystem::path file = "/some/folder/prism.json";
    const auto first = platform::unique_temporary_path(file);
    const auto second = platform::unique_temporary_path(file);
    EXPECT_NE(first, second);
    for (const auto& temporary : {first, second}) {
        EXPECT_EQ(temporary.parent_path(), file.parent_path());
        EXPECT_EQ(temporary.filename().string().rfind("prism.json.", 0), 0u) << temporary;
        EXPECT_EQ(temporary.extension(), ".tmp");
    }
}

// Writers of one file at once each write a temporary of their own: every write succeeds, the file
// is always one of them whole, and no temporary is left behind.
TEST(DurableWrite, ConcurrentWritersOfOneFileNeverMix) {
    TempFolder folder;
    const auto file = folder / "settings.json";
    constexpr int kWriters = 4;
    constexpr int kWrites = 20;
    auto contents = [](int writer) { return std::string(4096 + writer, static_cast<char>('a' + writer)); };
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&, writer] {
            const std::string text = contents(writer);
            for (int i = 0; i < kWrites; ++i) {
                if (!platform::write_file_durably(file, bytes_of(text))) {
                    ++failures;
                }
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(failures, 0);
    const std::string result = read_text(file);
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result, contents(result[0] - 'a'));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
              1);
}

}  // namespace
