#pragma once
// A texture pack as the texture cache sees it: a folder or a zip archive that can be walked, asked
// for a file's size and read whole. Packs come from strangers, so every implementation stays inside
// its pack and treats anything it cannot place inside as a file that does not exist.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Prism {

// The largest file a pack may hand out: an 8192 x 8192 RGBA8 image with its whole mip chain
// (358 MiB) fits, so any real replacement image does; a larger stated size is damage or an attack.
inline constexpr std::uint64_t kMaxPackFileSize = 384ull << 20;

class FileSystemIteratorImplementation {
public:
    virtual ~FileSystemIteratorImplementation() = default;
    virtual const std::string& path() = 0;
    virtual void advance() = 0;
    virtual bool equals(const FileSystemIteratorImplementation& other) const = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual std::shared_ptr<FileSystemIteratorImplementation> begin() = 0;
    virtual std::shared_ptr<FileSystemIteratorImplementation> end() = 0;
    // Reads the whole file into the caller's buffer, which must hold at least fileSize bytes.
    virtual bool readFile(const std::string& path, std::uint8_t* destination, std::size_t destinationSize) = 0;
    // Reads only the file's first `count` bytes (at most its fileSize), so that its kind and stated
    // size can be judged before the whole file is read or inflated.
    virtual bool readFileStart(const std::string& path, std::uint8_t* destination, std::size_t count) = 0;
    // 0 when the file is missing, unreadable or larger than kMaxPackFileSize.
    virtual std::uint64_t fileSize(const std::string& path) = 0;
    virtual bool exists(const std::string& path) = 0;
    // The path in the pack's canonical relative form, empty when it cannot be formed.
    virtual std::string canonicalPath(const std::string& path) = 0;
};

}  // namespace Prism
