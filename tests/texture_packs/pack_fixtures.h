#pragma once
// Texture-pack fixtures: a temporary folder per test, files written into it, archives made by the
// `zip` tool and archives built byte by byte after the zip format's documented layout.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace packs_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Appends a 32-bit word least significant byte first, as the image files store theirs.
inline void put32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velm-packs-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    const std::filesystem::path& path() const { return root_; }

    std::filesystem::path write(const std::string& relative, const Bytes& contents) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream{file, std::ios::binary}.write(reinterpret_cast<const char*>(contents.data()),
                                                    static_cast<std::streamsize>(contents.size()));
        return file;
    }
    std::filesystem::path write(const std::string& relative, const std::string& text) const {
        return write(relative, bytesOf(text));
    }

private:
    std::filesystem::path root_;
};

inline Bytes readAll(const std::filesystem::path& file) {
    std::ifstream in{file, std::ios::binary};
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the `zip` tool in `folder` with `arguments`; false when the tool is absent.
inline bool runZip(const std::filesystem::path& folder, const std::string& arguments) {
    if (std::system("command -v zip >/dev/null 2>&1") != 0) {
        return false;
    }
    const std::string command = "cd '" + folder.string() + "' && zip -q " + arguments;
    return std::system(command.c_str()) == 0;
}

#define SKIP_WITHOUT_ZIP_TOOL(ok) \
    if (!(ok))                    \
    GTEST_SKIP() << "the zip tool is not installed (apt-get install zip)"

// One entry of a hand-built archive. Sizes and CRC are written as given, so a test can state
// values that disagree with the data.
struct HandEntry {
    std::string name;
    std::uint16_t method = 0;
    Bytes data;
    std::uint64_t uncompressedSize = 0;
    std::uint32_t crc = 0;
    std::uint32_t localSignature = 0x04034b50;
    // When set, the index of an earlier entry whose local header and data this entry's central
    // record names instead of bytes of its own.
    int sharesBytesOf = -1;
};

class ZipWriter {
public:
    explicit ZipWriter(bool zip64 = false) : zip64_(zip64) {}

    Bytes build(const std::vector<HandEntry>& entries) {
        Bytes out;
        Bytes directory;
        std::vector<std::uint64_t> offsets;
        for (const auto& entry : entries) {
            const std::uint64_t offset = entry.sharesBytesOf >= 0 ? offsets.at(entry.sharesBytesOf) : out.size();
            offsets.push_back(offset);
            if (entry.sharesBytesOf < 0) {
                writeLocal(out, entry);
            }

            le(directory, 0x02014b50, 4);
            le(directory, zip64_ ? 45 : 20, 2);
            le(directory, zip64_ ? 45 : 20, 2);
            le(directory, 0, 2);
            le(directory, entry.method, 2);
            le(directory, 0, 4);
            le(directory, entry.crc, 4);
            le(directory, zip64_ ? 0xFFFFFFFF : entry.data.size(), 4);
            le(directory, zip64_ ? 0xFFFFFFFF : entry.uncompressedSize, 4);
            le(directory, entry.name.size(), 2);
            le(directory, zip64_ ? 28 : 0, 2);
            le(directory, 0, 2);  // comment
            le(directory, 0, 2);  // disk
            le(directory, 0, 2);  // internal attributes
            le(directory, 0, 4);  // external attributes
            le(directory, zip64_ ? 0xFFFFFFFF : offset, 4);
            directory.insert(directory.end(), entry.name.begin(), entry.name.end());
            if (zip64_) {
                le(directory, 0x0001, 2);
                le(directory, 24, 2);
                le(directory, entry.uncompressedSize, 8);
                le(directory, entry.data.size(), 8);
                le(directory, offset, 8);
            }
        }
        const std::uint64_t directoryOffset = out.size();
        out.insert(out.end(), directory.begin(), directory.end());
        if (zip64_) {
            const std::uint64_t record = out.size();
            le(out, 0x06064b50, 4);
            le(out, 44, 8);
            le(out, 45, 2);
            le(out, 45, 2);
            le(out, 0, 4);
            le(out, 0, 4);
            le(out, entries.size(), 8);
            le(out, entries.size(), 8);
            le(out, directory.size(), 8);
            le(out, directoryOffset, 8);
            le(out, 0x07064b50, 4);
            le(out, 0, 4);
            le(out, record, 8);
            le(out, 1, 4);
        }
        le(out, 0x06054b50, 4);
        le(out, 0, 2);
        le(out, 0, 2);
        le(out, zip64_ ? 0xFFFF : entries.size(), 2);
        le(out, zip64_ ? 0xFFFF : entries.size(), 2);
        le(out, zip64_ ? 0xFFFFFFFF : directory.size(), 4);
        le(out, zip64_ ? 0xFFFFFFFF : directoryOffset, 4);
        le(out, 0, 2);
        return out;
    }

private:
    static void writeLocal(Bytes& out, const HandEntry& entry) {
        le(out, entry.localSignature, 4);
        le(out, 20, 2);
        le(out, 0, 2);
        le(out, entry.method, 2);
        le(out, 0, 4);  // time and date
        le(out, entry.crc, 4);
        le(out, entry.data.size(), 4);
        le(out, entry.uncompressedSize, 4);
        le(out, entry.name.size(), 2);
        le(out, 0, 2);
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    }

    static void le(Bytes& out, std::uint64_t value, int length) {
        for (int i = 0; i < length; ++i) {
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    bool zip64_;
};

}  // namespace packs_test
