#include "prism/packs/zip_archive.h"

#include "prism/packs/file_system.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace Prism {

namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint64_t kEndSize = 22;
constexpr std::uint64_t kZip64LocatorSize = 20;
constexpr std::uint64_t kZip64EndSize = 56;
constexpr std::uint64_t kCentralHeaderSize = 46;
constexpr std::uint64_t kLocalHeaderSize = 30;
constexpr std::uint64_t kMaxCommentSize = 0xFFFF;
// The most a byte of compressed data can become: deflate's longest match (258 bytes) costs at least
// two bits, and a Zstandard block of 128 KiB can be one repeated byte behind a 3-byte header. A
// larger stated size cannot be the data's and would only make the reader allocate it.
constexpr std::uint64_t kDeflateMaxRatio = 1032;
constexpr std::uint64_t kZstandardMaxRatio = 32768;

// A bounds-checked view of the archive's bytes: every read names its offset and length, and a read
// that would leave the bytes reports failure instead.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::uint64_t size) : data_(data), size_(size) {}
    std::uint64_t size() const { return size_; }
    bool has(std::uint64_t offset, std::uint64_t length) const { return offset <= size_ && length <= size_ - offset; }
    const std::uint8_t* at(std::uint64_t offset) const { return data_ + offset; }
    std::uint64_t le(std::uint64_t offset, int length) const {
        std::uint64_t value = 0;
        for (int i = length - 1; i >= 0; --i) {
            value = (value << 8) | data_[offset + i];
        }
        return value;
    }

private:
    const std::uint8_t* data_;
    std::uint64_t size_;
};

struct Directory {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t entryCount = 0;
};

std::optional<std::uint64_t> findEnd(const Bytes& bytes) {
    if (bytes.size() < kEndSize) {
        return std::nullopt;
    }
    const std::uint64_t last = bytes.size() - kEndSize;
    const std::uint64_t first = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
    for (std::uint64_t offset = last + 1; offset-- > first;) {
        if (bytes.le(offset, 4) == kEndSignature && offset + kEndSize + bytes.le(offset + 20, 2) == bytes.size()) {
            return offset;
        }
    }
    return std::nullopt;
}

std::optional<Directory> findDirectory(const Bytes& bytes) {
    const auto end = findEnd(bytes);
    if (!end) {
        return std::nullopt;
    }
    Directory directory{bytes.le(*end + 16, 4), bytes.le(*end + 12, 4), bytes.le(*end + 10, 2)};
    if (*end >= kZip64LocatorSize && bytes.le(*end - kZip64LocatorSize, 4) == kZip64LocatorSignature) {
        const std::uint64_t record = bytes.le(*end - kZip64LocatorSize + 8, 8);
        if (!bytes.has(record, kZip64EndSize) || bytes.le(record, 4) != kZip64EndSignature) {
            return std::nullopt;
        }
        directory = {bytes.le(record + 48, 8), bytes.le(record + 40, 8), bytes.le(record + 32, 8)};
    }
    if (!bytes.has(directory.offset, directory.size)) {
        return std::nullopt;
    }
    return directory;
}

// Replaces the 32-bit fields that are saturated with their 64-bit values from the zip64 extra
// field, in the order the format fixes. False when a needed value is missing.
bool readZip64Extra(const Bytes& bytes, std::uint64_t extra, std::uint64_t extraLength, ZipEntry& entry) {
    std::uint64_t* fields[] = {&entry.uncompressedSize, &entry.compressedSize, &entry.localHeaderOffset};
    const bool saturated[] = {entry.uncompressedSize == 0xFFFFFFFF, entry.compressedSize == 0xFFFFFFFF,
                              entry.localHeaderOffset == 0xFFFFFFFF};
    if (!saturated[0] && !saturated[1] && !saturated[2]) {
        return true;
    }
    for (std::uint64_t offset = extra; offset + 4 <= extra + extraLength;) {
        const std::uint64_t id = bytes.le(offset, 2);
        const std::uint64_t length = bytes.le(offset + 2, 2);
        if (offset + 4 + length > extra + extraLength) {
            return false;
        }
        if (id == 0x0001) {
            std::uint64_t field = offset + 4;
            for (int i = 0; i < 3; ++i) {
                if (saturated[i]) {
                    if (field + 8 > offset + 4 + length) {
                        return false;
                    }
                    *fields[i] = bytes.le(field, 8);
                    field += 8;
                }
            }
            return true;
        }
        offset += 4 + length;
    }
    return false;
}

std::optional<ZipEntryMethod> methodFromCode(std::uint64_t code) {
    switch (code) {
        case 0:
            return ZipEntryMethod::Stored;
        case 8:
            return ZipEntryMethod::Deflate;
        case 93:
            return ZipEntryMethod::Zstandard;
        default:
            return std::nullopt;
    }
}

// Whether the compressed data can produce the stated size at all; a stored entry is its data.
bool sizesAgree(const ZipEntry& entry) {
    switch (entry.method) {
        case ZipEntryMethod::Stored:
            return entry.uncompressedSize == entry.compressedSize;
        case ZipEntryMethod::Deflate:
            return entry.uncompressedSize / kDeflateMaxRatio <= entry.compressedSize;
        case ZipEntryMethod::Zstandard:
            return entry.uncompressedSize / kZstandardMaxRatio <= entry.compressedSize;
    }
    return false;
}

// The entry's compressed data behind its local header, or null when the header is not one or the
// data would reach past the archive.
const std::uint8_t* entryData(const Bytes& bytes, const ZipEntry& entry) {
    const std::uint64_t header = entry.localHeaderOffset;
    if (!bytes.has(header, kLocalHeaderSize) || bytes.le(header, 4) != kLocalHeaderSignature) {
        return nullptr;
    }
    const std::uint64_t dataOffset = header + kLocalHeaderSize + bytes.le(header + 26, 2) + bytes.le(header + 28, 2);
    if (!bytes.has(dataOffset, entry.compressedSize)) {
        return nullptr;
    }
    return bytes.at(dataOffset);
}

// The bytes an entry occupies, from its local header to the end of its data; nothing when the local
// header cannot be read (reading the entry then fails anyway).
struct Extent {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

std::optional<Extent> extentOf(const Bytes& bytes, std::uint64_t header, std::uint64_t compressedSize) {
    if (!bytes.has(header, kLocalHeaderSize) || bytes.le(header, 4) != kLocalHeaderSignature) {
        return std::nullopt;
    }
    const std::uint64_t dataOffset = header + kLocalHeaderSize + bytes.le(header + 26, 2) + bytes.le(header + 28, 2);
    if (!bytes.has(dataOffset, compressedSize)) {
        return std::nullopt;
    }
    return Extent{header, dataOffset + compressedSize};
}

// Real archives never let two entries share bytes; an archive whose entries do makes every entry
// cost the whole shared stream again.
bool extentsOverlap(std::vector<Extent>& extents) {
    std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < extents.size(); ++i) {
        if (extents[i].begin < extents[i - 1].end) {
            return true;
        }
    }
    return false;
}

// Inflates until `destinationSize` bytes came out; `whole` asks that the stream also ends there.
bool inflateRaw(const std::uint8_t* source, std::uint64_t sourceSize, std::uint8_t* destination,
                std::uint64_t destinationSize, bool whole) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    // Entry sizes are capped well below 4 GiB, so one call per direction suffices.
    stream.next_in = const_cast<Bytef*>(source);
    stream.avail_in = static_cast<uInt>(std::min<std::uint64_t>(sourceSize, std::numeric_limits<uInt>::max()));
    stream.next_out = destination;
    stream.avail_out = static_cast<uInt>(destinationSize);
    const int result = inflate(&stream, whole ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ended = result == Z_STREAM_END || (!whole && (result == Z_OK || result == Z_BUF_ERROR));
    const bool complete = ended && stream.total_out == destinationSize;
    inflateEnd(&stream);
    return complete;
}

// The first `count` bytes of a Zstandard stream, decoded no further than the output has room for.
bool zstandardStart(const std::uint8_t* source, std::uint64_t sourceSize, std::uint8_t* destination,
                    std::size_t count) {
    ZSTD_DStream* stream = ZSTD_createDStream();
    if (stream == nullptr) {
        return false;
    }
    ZSTD_inBuffer input{source, static_cast<std::size_t>(sourceSize), 0};
    ZSTD_outBuffer output{destination, count, 0};
    bool failed = false;
    // Each call either fills output, takes input or ends a frame; a stream that does none of them
    // is stuck, and the loop stops.
    while (output.pos < count && !failed) {
        const std::size_t before = input.pos + output.pos;
        const std::size_t result = ZSTD_decompressStream(stream, &output, &input);
        failed = ZSTD_isError(result) || (input.pos + output.pos == before);
    }
    ZSTD_freeDStream(stream);
    return output.pos == count;
}

}  // namespace

bool indexZipArchive(const std::uint8_t* archive, std::uint64_t archiveSize, const std::string& folderPrefix,
                     ZipEntryMap& entries) {
    const Bytes bytes{archive, archiveSize};
    const auto directory = findDirectory(bytes);
    if (!directory) {
        return false;
    }
    std::vector<Extent> extents;
    std::uint64_t offset = directory->offset;
    const std::uint64_t directoryEnd = directory->offset + directory->size;
    for (std::uint64_t index = 0; index < directory->entryCount; ++index) {
        if (offset + kCentralHeaderSize > directoryEnd || bytes.le(offset, 4) != kCentralHeaderSignature) {
            return false;
        }
        const std::uint64_t nameLength = bytes.le(offset + 28, 2);
        const std::uint64_t extraLength = bytes.le(offset + 30, 2);
        const std::uint64_t commentLength = bytes.le(offset + 32, 2);
        const std::uint64_t recordSize = kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (offset + recordSize > directoryEnd) {
            return false;
        }
        const bool encrypted = (bytes.le(offset + 8, 2) & 1) != 0;
        const auto method = methodFromCode(bytes.le(offset + 10, 2));
        ZipEntry entry;
        entry.crc32 = static_cast<std::uint32_t>(bytes.le(offset + 16, 4));
        entry.compressedSize = bytes.le(offset + 20, 4);
        entry.uncompressedSize = bytes.le(offset + 24, 4);
        entry.localHeaderOffset = bytes.le(offset + 42, 4);
        if (!readZip64Extra(bytes, offset + kCentralHeaderSize + nameLength, extraLength, entry)) {
            return false;
        }
        std::string name{reinterpret_cast<const char*>(bytes.at(offset + kCentralHeaderSize)), nameLength};
        offset += recordSize;
        if (const auto extent = extentOf(bytes, entry.localHeaderOffset, entry.compressedSize)) {
            extents.push_back(*extent);
        }

        std::replace(name.begin(), name.end(), '\\', '/');
        if (name.empty() || name.back() == '/' || encrypted || !method) {
            continue;
        }
        if (entry.uncompressedSize > kMaxPackFileSize) {
            std::fprintf(stderr, "Zip entry %s states %llu bytes, more than a replacement image can hold; skipped.\n",
                         name.c_str(), static_cast<unsigned long long>(entry.uncompressedSize));
            continue;
        }
        entry.method = *method;
        if (!sizesAgree(entry)) {
            std::fprintf(stderr,
                         "Zip entry %s states %llu bytes, which its %llu compressed bytes cannot make; skipped.\n",
                         name.c_str(), static_cast<unsigned long long>(entry.uncompressedSize),
                         static_cast<unsigned long long>(entry.compressedSize));
            continue;
        }
        if (!folderPrefix.empty()) {
            if (name.size() < folderPrefix.size() || name.compare(0, folderPrefix.size(), folderPrefix) != 0) {
                continue;
            }
            name.erase(0, folderPrefix.size());
        }
        entries.insert_or_assign(std::move(name), entry);
    }
    if (extentsOverlap(extents)) {
        std::fprintf(stderr, "Zip archive has entries that share their bytes; refused.\n");
        return false;
    }
    return true;
}

bool readZipEntry(const std::uint8_t* archive, std::uint64_t archiveSize, const ZipEntry& entry,
                  std::uint8_t* destination, std::size_t destinationSize) {
    const Bytes bytes{archive, archiveSize};
    if (destinationSize < entry.uncompressedSize || entry.uncompressedSize > kMaxPackFileSize || !sizesAgree(entry)) {
        return false;
    }
    const std::uint8_t* data = entryData(bytes, entry);
    if (data == nullptr) {
        return false;
    }
    switch (entry.method) {
        case ZipEntryMethod::Stored:
            if (entry.uncompressedSize != 0) {
                std::memcpy(destination, data, entry.uncompressedSize);
            }
            break;
        case ZipEntryMethod::Deflate:
            if (!inflateRaw(data, entry.compressedSize, destination, entry.uncompressedSize, true)) {
                return false;
            }
            break;
        case ZipEntryMethod::Zstandard: {
            const std::size_t produced =
                ZSTD_decompress(destination, entry.uncompressedSize, data, entry.compressedSize);
            if (ZSTD_isError(produced) || produced != entry.uncompressedSize) {
                return false;
            }
            break;
        }
    }
    return ::crc32(0, destination, static_cast<uInt>(entry.uncompressedSize)) == entry.crc32;
}

bool readZipEntryStart(const std::uint8_t* archive, std::uint64_t archiveSize, const ZipEntry& entry,
                       std::uint8_t* destination, std::size_t count) {
    const Bytes bytes{archive, archiveSize};
    if (count > entry.uncompressedSize || !sizesAgree(entry)) {
        return false;
    }
    const std::uint8_t* data = entryData(bytes, entry);
    if (data == nullptr) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    switch (entry.method) {
        case ZipEntryMethod::Stored:
            std::memcpy(destination, data, count);
            return true;
        case ZipEntryMethod::Deflate:
            return inflateRaw(data, entry.compressedSize, destination, count, false);
        case ZipEntryMethod::Zstandard:
            return zstandardStart(data, entry.compressedSize, destination, count);
    }
    return false;
}

}  // namespace Prism
