#pragma once
// The zip format as texture packs use it, read from bytes in memory: the central directory (with
// zip64) is indexed once, and an entry is decompressed straight into the caller's buffer. Every
// offset and size is checked against the archive's bytes before it is used.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace Prism {

enum class ZipEntryMethod : std::uint32_t { Stored = 0, Deflate = 1, Zstandard = 2 };

struct ZipEntry {
    std::uint64_t localHeaderOffset = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint32_t crc32 = 0;
    ZipEntryMethod method = ZipEntryMethod::Stored;
};

using ZipEntryMap = std::unordered_map<std::string, ZipEntry>;

// Fills `entries` with the archive's files below `folderPrefix` (empty, or a folder followed by
// '/'), the prefix removed and '\' turned into '/'. Folders, encrypted entries, entries of an
// unknown method, entries larger than kMaxPackFileSize and entries stating more bytes than their
// compressed data can produce are left out; a later entry of the same name replaces an earlier one.
// False when the bytes are not a readable zip archive or two entries share bytes.
bool indexZipArchive(const std::uint8_t* archive, std::uint64_t archiveSize, const std::string& folderPrefix,
                     ZipEntryMap& entries);

// Decompresses one entry into `destination`. True only when exactly uncompressedSize bytes came
// out and their CRC-32 is the central directory's.
bool readZipEntry(const std::uint8_t* archive, std::uint64_t archiveSize, const ZipEntry& entry,
                  std::uint8_t* destination, std::size_t destinationSize);

// Decompresses only the entry's first `count` bytes (at most its uncompressedSize): the work is
// that of those bytes, whatever the entry's size. The CRC-32, which covers the whole entry, is not
// checked.
bool readZipEntryStart(const std::uint8_t* archive, std::uint64_t archiveSize, const ZipEntry& entry,
                       std::uint8_t* destination, std::size_t count);

}  // namespace Prism
