// Pack file systems on archives the zip tool writes and on archives built byte by byte, and a
// folder pack that must never reach outside its root.
#include "pack_fixtures.h"

#include "prism/packs/file_system_directory.h"
#include "prism/packs/file_system_zip.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>

namespace {

using namespace packs_test;
using Prism::FileSystem;

std::vector<std::string> listed(FileSystem& fileSystem) {
    std::vector<std::string> paths;
    const auto end = fileSystem.end();
    for (auto it = fileSystem.begin(); !it->equals(*end); it->advance()) {
        paths.push_back(it->path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string readText(FileSystem& fileSystem, const std::string& path) {
    Bytes buffer(fileSystem.fileSize(path));
    if (buffer.empty() || !fileSystem.readFile(path, buffer.data(), buffer.size())) {
        return "<unreadable>";
    }
    return std::string(buffer.begin(), buffer.end());
}

std::unique_ptr<Prism::FileSystemZip> handBuilt(const TempFolder& folder, const std::vector<HandEntry>& entries,
                                                bool zip64 = false) {
    const auto archive = folder.write("hand.zip", ZipWriter{zip64}.build(entries));
    return Prism::FileSystemZip::create(archive, "");
}

// A raw deflate stream of one stored block holding "hello" (RFC 1951: BFINAL 1, BTYPE 00, LEN 5,
// NLEN ~5), and a Zstandard frame of one raw block (single segment, one-byte content size).
const Bytes kDeflatedHello{0x01, 0x05, 0x00, 0xFA, 0xFF, 'h', 'e', 'l', 'l', 'o'};
constexpr std::uint32_t kHelloCrc = 0x3610a686;

Bytes zstandardFrame(const std::string& text) {
    Bytes frame{0x28, 0xB5, 0x2F, 0xFD, 0x20, static_cast<std::uint8_t>(text.size())};
    const std::uint32_t block = 1u | (static_cast<std::uint32_t>(text.size()) << 3);
    for (int shift = 0; shift < 24; shift += 8) {
        frame.push_back(static_cast<std::uint8_t>(block >> shift));
    }
    frame.insert(frame.end(), text.begin(), text.end());
    return frame;
}

TEST(FileSystemZip, ListsFilesWithSlashesAndSkipsFolders) {
    TempFolder folder;
    folder.write("in/a.dds", "contents of a");
    folder.write("in/sub\\b.dds", "contents of b");
    std::filesystem::create_directories(folder.path() / "in/sub");
    SKIP_WITHOUT_ZIP_TOOL(runZip(folder.path() / "in", "-r ../pack.zip a.dds 'sub\\b.dds' sub"));
    auto zip = Prism::FileSystemZip::create(folder.path() / "pack.zip", "");
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(listed(*zip), (std::vector<std::string>{"a.dds", "sub/b.dds"}));
    EXPECT_TRUE(zip->exists("sub/b.dds"));
    EXPECT_FALSE(zip->exists("SUB/b.dds"));
    EXPECT_EQ(readText(*zip, "a.dds"), "contents of a");
    EXPECT_EQ(readText(*zip, "sub/b.dds"), "contents of b");
    EXPECT_EQ(zip->canonicalPath("./x"), "./x");
}

TEST(FileSystemZip, FolderPrefixBecomesTheRoot) {
    TempFolder folder;
    folder.write("in/pack/x.png", std::string(3000, 'x'));  // long enough for the zip tool to deflate it
    folder.write("in/other/y.png", "y");
    folder.write("named/pack", "a file named like the folder, shorter than the prefix");
    SKIP_WITHOUT_ZIP_TOOL(runZip(folder.path() / "in", "-r ../a.zip other pack") &&
                          runZip(folder.path() / "named", "../a.zip pack"));
    auto zip = Prism::FileSystemZip::create(folder.path() / "a.zip", "pack");
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(listed(*zip), (std::vector<std::string>{"x.png"}));
    EXPECT_EQ(readText(*zip, "x.png"), std::string(3000, 'x'));
}

TEST(FileSystemZip, HandBuiltEntries) {
    TempFolder folder;
    const std::string zstdText = "zstd entry bytes";
    auto zip = handBuilt(folder, {
                                     {"t.png", 0, bytesOf("first copy"), 10, 0xc1ca73a8},
                                     {"deflated.dds", 8, kDeflatedHello, 5, kHelloCrc},
                                     {"z.dds", 93, zstandardFrame(zstdText), 16, 0x51878b4b},
                                     {"bzip2.dds", 12, bytesOf("bzip2 would go here"), 19, 0xbd969547},
                                     {"t.png", 0, bytesOf("second copy!"), 12, 0x560ed127},
                                 });
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(listed(*zip), (std::vector<std::string>{"deflated.dds", "t.png", "z.dds"}));
    EXPECT_EQ(readText(*zip, "t.png"), "second copy!") << "the later duplicate wins";
    EXPECT_EQ(readText(*zip, "deflated.dds"), "hello");
    EXPECT_EQ(readText(*zip, "z.dds"), zstdText);
    EXPECT_FALSE(zip->exists("bzip2.dds"));
    EXPECT_EQ(zip->fileSize("bzip2.dds"), 0u);
}

// 256 KiB that no compressor shrinks to nothing, distinct from byte to byte near the start.
Bytes varied() {
    Bytes out(256 << 10);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9) * 13 + (i * i >> 11));
    }
    return out;
}

Bytes rawDeflate(const Bytes& data) {
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

Bytes zstandard(const Bytes& data) {
    Bytes out(ZSTD_compressBound(data.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 3));
    return out;
}

// Reading a file's start costs that start alone: the entries' data is damaged behind their first
// blocks, so reading them whole fails while their first bytes still come out as they were written.
TEST(FileSystemZip, StartOfAnEntryComesOutWithoutTheRest) {
    const Bytes content = varied();
    const auto crc = static_cast<std::uint32_t>(::crc32(0, content.data(), static_cast<uInt>(content.size())));
    const std::pair<std::uint16_t, Bytes> methods[] = {
        {0, content}, {8, rawDeflate(content)}, {93, zstandard(content)}};
    for (const auto& [method, data] : methods) {
        SCOPED_TRACE(method);
        Bytes damaged = data;
        std::fill(damaged.end() - 64, damaged.end(), 0xFF);
        TempFolder folder;
        auto zip = handBuilt(folder, {{"whole.dds", method, data, content.size(), crc},
                                      {"damaged.dds", method, damaged, content.size(), crc}});
        ASSERT_NE(zip, nullptr);
        Bytes start(148);
        ASSERT_TRUE(zip->readFileStart("damaged.dds", start.data(), start.size()));
        EXPECT_EQ(start, Bytes(content.begin(), content.begin() + 148));
        Bytes whole(content.size());
        EXPECT_FALSE(zip->readFile("damaged.dds", whole.data(), whole.size()));

        // All of a sound entry may be asked for; more than it holds may not.
        ASSERT_TRUE(zip->readFileStart("whole.dds", whole.data(), whole.size()));
        EXPECT_EQ(whole, content);
        whole.push_back(0);
        EXPECT_FALSE(zip->readFileStart("whole.dds", whole.data(), whole.size()));
        EXPECT_FALSE(zip->readFileStart("missing.dds", start.data(), 1));
    }
}

TEST(FileSystemDirectory, StartOfAFileIsItsFirstBytes) {
    TempFolder folder;
    folder.write("pack/a.dds", "DDS and the rest");
    folder.write("outside.dds", "outside");
    Prism::FileSystemDirectory directory{folder.path() / "pack"};
    Bytes start(8);
    ASSERT_TRUE(directory.readFileStart("a.dds", start.data(), start.size()));
    EXPECT_EQ(std::string(start.begin(), start.end()), "DDS and ");
    Bytes more(17);
    EXPECT_FALSE(directory.readFileStart("a.dds", more.data(), more.size()));
    EXPECT_FALSE(directory.readFileStart("../outside.dds", start.data(), 1));
}

TEST(FileSystemZip, BufferMustHoldTheWholeFileAndOnlyItIsWritten) {
    TempFolder folder;
    auto zip = handBuilt(folder, {{"d.dds", 8, kDeflatedHello, 5, kHelloCrc}});
    ASSERT_NE(zip, nullptr);
    Bytes buffer(6, 0xEE);
    EXPECT_FALSE(zip->readFile("d.dds", buffer.data(), 4));
    EXPECT_TRUE(zip->readFile("d.dds", buffer.data(), buffer.size()));
    EXPECT_EQ(buffer, (Bytes{'h', 'e', 'l', 'l', 'o', 0xEE}));
}

// Damage that must make a read fail while the entry stays listed.
struct DamagedEntry {
    const char* what;
    HandEntry entry;
};

class FileSystemZipDamage : public ::testing::TestWithParam<DamagedEntry> {};

TEST_P(FileSystemZipDamage, ReadFails) {
    TempFolder folder;
    auto zip = handBuilt(folder, {GetParam().entry});
    ASSERT_NE(zip, nullptr);
    EXPECT_TRUE(zip->exists("e.dds"));
    Bytes buffer(zip->fileSize("e.dds"));
    ASSERT_FALSE(buffer.empty());
    EXPECT_FALSE(zip->readFile("e.dds", buffer.data(), buffer.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FileSystemZipDamage,
    ::testing::Values(DamagedEntry{"bad local signature", {"e.dds", 8, kDeflatedHello, 5, kHelloCrc, 0x04034b51}},
                      DamagedEntry{"deflate yields less than stated", {"e.dds", 8, kDeflatedHello, 8, kHelloCrc}},
                      DamagedEntry{"deflate stream cut short",
                                   {"e.dds", 8, Bytes(kDeflatedHello.begin(), kDeflatedHello.end() - 2), 5, kHelloCrc}},
                      DamagedEntry{"deflate CRC mismatch", {"e.dds", 8, kDeflatedHello, 5, kHelloCrc ^ 1}},
                      DamagedEntry{"stored CRC mismatch", {"e.dds", 0, bytesOf("hello"), 5, kHelloCrc ^ 0x100}},
                      DamagedEntry{"zstandard yields less than stated",
                                   {"e.dds", 93, zstandardFrame("hello"), 7, kHelloCrc}}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(FileSystemZip, EntryLargerThanAnImageIsRefused) {
    TempFolder folder;
    auto zip = handBuilt(folder, {{"huge.dds", 8, kDeflatedHello, 0xF0000000u, kHelloCrc}});
    ASSERT_NE(zip, nullptr);
    EXPECT_FALSE(zip->exists("huge.dds"));
    EXPECT_EQ(zip->fileSize("huge.dds"), 0u);
}

// A stated size the compressed data cannot reach (a stored entry is its data; deflate makes at most
// 1032 bytes of one, Zstandard 32768) is left out before anything is allocated for it.
struct StatedSize {
    const char* what;
    HandEntry entry;
    bool listed;
};

class FileSystemZipStatedSize : public ::testing::TestWithParam<StatedSize> {};

TEST_P(FileSystemZipStatedSize, ListedOnlyWhenTheDataCanHoldIt) {
    TempFolder folder;
    auto zip = handBuilt(folder, {GetParam().entry});
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->exists("e.dds"), GetParam().listed);
    EXPECT_EQ(zip->fileSize("e.dds"), GetParam().listed ? GetParam().entry.uncompressedSize : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FileSystemZipStatedSize,
    ::testing::Values(StatedSize{"stored longer than its data", {"e.dds", 0, bytesOf("hello"), 6, kHelloCrc}, false},
                      StatedSize{"stored shorter than its data", {"e.dds", 0, bytesOf("hello"), 4, kHelloCrc}, false},
                      StatedSize{"deflate at the most ten bytes make", {"e.dds", 8, kDeflatedHello, 11351, 0}, true},
                      StatedSize{"deflate one beyond", {"e.dds", 8, kDeflatedHello, 11352, 0}, false},
                      StatedSize{"deflate claiming 380 MiB", {"e.dds", 8, kDeflatedHello, 380u << 20, 0}, false},
                      StatedSize{"zstandard at the most", {"e.dds", 93, zstandardFrame("hello"), 491519, 0}, true},
                      StatedSize{"zstandard one beyond", {"e.dds", 93, zstandardFrame("hello"), 491520, 0}, false}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Central records naming one stream would make every one of them inflate it whole.
TEST(FileSystemZip, EntriesSharingBytesRefuseTheArchive) {
    TempFolder folder;
    HandEntry first{"a.dds", 8, kDeflatedHello, 5, kHelloCrc};
    HandEntry second = first;
    second.name = "b.dds";
    second.sharesBytesOf = 0;
    EXPECT_EQ(handBuilt(folder, {first, second}), nullptr);
    second.sharesBytesOf = -1;
    auto apart = handBuilt(folder, {first, second});
    ASSERT_NE(apart, nullptr);
    EXPECT_EQ(readText(*apart, "b.dds"), "hello");
}

TEST(FileSystemZip, Zip64DirectoryAndSizes) {
    TempFolder folder;
    auto zip = handBuilt(
        folder,
        {{"a.dds", 0, bytesOf("first copy"), 10, 0xc1ca73a8}, {"b/c.dds", 0, bytesOf("zip64 entry"), 11, 0x5f7ae314}},
        true);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(listed(*zip), (std::vector<std::string>{"a.dds", "b/c.dds"}));
    EXPECT_EQ(readText(*zip, "b/c.dds"), "zip64 entry");
}

TEST(FileSystemZip, NotAnArchiveGivesNoFileSystem) {
    TempFolder folder;
    EXPECT_EQ(Prism::FileSystemZip::create(folder.write("x.zip", "PK this is not an archive"), ""), nullptr);
    EXPECT_EQ(Prism::FileSystemZip::create(folder.path() / "missing.zip", ""), nullptr);
}

TEST(FileSystemDirectory, ListsAndReadsFilesInsideTheRoot) {
    TempFolder folder;
    folder.write("pack/a.dds", "A");
    folder.write("pack/sub/b.png", "BB");
    Prism::FileSystemDirectory directory{folder.path() / "pack"};
    EXPECT_EQ(listed(directory), (std::vector<std::string>{"a.dds", "sub/b.png"}));
    EXPECT_EQ(readText(directory, "sub/b.png"), "BB");
    EXPECT_EQ(directory.canonicalPath("./a.dds"), "a.dds");
    EXPECT_EQ(directory.canonicalPath("sub/../a.dds"), "a.dds");
    EXPECT_EQ(directory.canonicalPath("missing.dds"), "");
    EXPECT_FALSE(directory.exists(""));
}

TEST(FileSystemDirectory, NeverReachesOutsideTheRoot) {
    TempFolder folder;
    folder.write("secret.txt", "outside");
    folder.write("outside/o.dds", "outside too");
    folder.write("pack/in.dds", "inside");
    std::filesystem::create_symlink(folder.path() / "secret.txt", folder.path() / "pack/link.dds");
    std::filesystem::create_directory_symlink(folder.path() / "outside", folder.path() / "pack/linked");
    Prism::FileSystemDirectory directory{folder.path() / "pack"};
    const std::vector<std::string> outside{"../secret.txt", "sub/../../secret.txt",
                                           (folder.path() / "secret.txt").string(), "link.dds", "linked/o.dds"};
    for (const auto& path : outside) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(directory.exists(path));
        EXPECT_EQ(directory.fileSize(path), 0u);
        Bytes buffer(16);
        EXPECT_FALSE(directory.readFile(path, buffer.data(), buffer.size()));
        EXPECT_EQ(directory.canonicalPath(path), "");
    }
    EXPECT_EQ(listed(directory), (std::vector<std::string>{"in.dds"}));
}

TEST(FileSystemDirectory, OnlySubfoldersGiveAnEmptyWalk) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "pack/a/b");
    Prism::FileSystemDirectory directory{folder.path() / "pack"};
    EXPECT_TRUE(directory.begin()->equals(*directory.end()));
}

}  // namespace
