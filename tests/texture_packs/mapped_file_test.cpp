// The whole-file mapping zip packs are read through, on each system's own mapping: every byte where
// the file has it, an empty file as an empty range, and what is no file refused with everything
// closed again, a mapping made before included.
#include "prism/packs/mapped_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class MappingFolder {
public:
    MappingFolder()
        : root_(std::filesystem::temp_directory_path() /
                ("velm-mapping-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
        std::filesystem::create_directories(root_);
    }
    ~MappingFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::filesystem::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const std::filesystem::path file = root_ / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file;
    }
    const std::filesystem::path& path() const { return root_; }

private:
    std::filesystem::path root_;
};

// A page and a bit, no two neighbouring bytes alike, so a shifted or short view shows.
std::vector<std::uint8_t> distinctBytes() {
    std::vector<std::uint8_t> bytes(4099);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = std::uint8_t(i * 7 + 3);
    }
    return bytes;
}

TEST(MappedFileTest, EveryByteIsWhereTheFileHasItUntilClosed) {
    MappingFolder folder;
    const std::vector<std::uint8_t> bytes = distinctBytes();
    Prism::MappedFile file;
    ASSERT_TRUE(file.open(folder.write("pack.zip", bytes)));
    ASSERT_EQ(file.size(), bytes.size());
    ASSERT_NE(file.data(), nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(file.data(), file.data() + file.size()), bytes);

    file.close();
    EXPECT_EQ(file.data(), nullptr);
    EXPECT_EQ(file.size(), 0u);
}

TEST(MappedFileTest, AnEmptyFileIsAnEmptyRange) {
    MappingFolder folder;
    Prism::MappedFile file;
    EXPECT_TRUE(file.open(folder.write("empty.zip", {})));
    EXPECT_EQ(file.size(), 0u);
}

TEST(MappedFileTest, WhatIsNoFileIsRefusedAndTheEarlierMappingClosed) {
    MappingFolder folder;
    const std::filesystem::path good = folder.write("pack.zip", distinctBytes());
    std::filesystem::create_directories(folder.path() / "folder.zip");
    for (const char* name : {"missing.zip", "folder.zip"}) {
        SCOPED_TRACE(name);
        Prism::MappedFile file;
        ASSERT_TRUE(file.open(good));
        EXPECT_FALSE(file.open(folder.path() / name));
        EXPECT_EQ(file.data(), nullptr);
        EXPECT_EQ(file.size(), 0u);
    }
}

TEST(MappedFileTest, OpeningAnotherFileMapsThatOne) {
    MappingFolder folder;
    Prism::MappedFile file;
    ASSERT_TRUE(file.open(folder.write("first.zip", distinctBytes())));
    ASSERT_TRUE(file.open(folder.write("second.zip", {0x51, 0x52, 0x53})));
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file.data()[0], 0x51);
    EXPECT_EQ(file.data()[2], 0x53);
}

}  // namespace
