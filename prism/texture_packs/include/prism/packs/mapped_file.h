#pragma once
// A whole file mapped read-only into memory: zip packs are indexed and decompressed straight from
// the mapping, never read into a buffer of their own.

#include <cstdint>
#include <filesystem>

namespace Prism {

class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() { close(); }

    // False, with a message on the error stream naming the failed call, when the file cannot be
    // opened or mapped; everything is closed again then.
    bool open(const std::filesystem::path& path);
    void close();
    const std::uint8_t* data() const { return data_; }
    std::uint64_t size() const { return size_; }

private:
#if defined(_WIN32)
    // The file's and its mapping's handles.
    void* file_ = nullptr;
    void* mapping_ = nullptr;
#else
    int fd_ = -1;
#endif
    const std::uint8_t* data_ = nullptr;
    std::uint64_t size_ = 0;
};

}  // namespace Prism
