#include "file_reader.h"
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <limits>

namespace platform {

namespace whole_file {

// The first block of a file that reports no size (the kernel's own files do): enough for most.
constexpr std::uint64_t kFirstBlock = 1 << 16;
// One call never asks for more: every host's read takes this count.
constexpr std::size_t kLargestRead = std::size_t{1} << 30;

class OpenFile {
public:
    explicit OpenFile(file_reader::Handle handle) : handle_(handle) {}
    ~OpenFile() { file_reader::close(handle_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

private:
    file_reader::Handle handle_;
};

template <class Buffer>
std::optional<Buffer> read_bounded(const std::filesystem::path& file, std::uint64_t max_bytes,
                                   FileReadFailure* failure) {
    const auto failed = [failure](FileReadFailure::Step step, int error) {
        if (failure != nullptr) {
            *failure = {step, error};
        }
        return std::optional<Buffer>{};
    };
    file_reader::Handle handle{};
    std::uint64_t size = 0;
    if (const int error = file_reader::open_regular(file, handle, size); error != 0) {
        return failed(FileReadFailure::Step::Open, error);
    }
    const OpenFile open_file{handle};
    if (size > max_bytes) {
        return failed(FileReadFailure::Step::TooLarge, EFBIG);
    }
    // Room for one byte past the bound tells a file that ends at the bound from one that goes on.
    const std::uint64_t limit = std::min<std::uint64_t>(max_bytes, std::numeric_limits<std::size_t>::max() - 1) + 1;
    // The size seen at the open is where the read starts, not where it ends: the file may still
    // grow or shrink. One byte more than it lets the first read already meet the end.
    Buffer bytes;
    bytes.resize(static_cast<std::size_t>(std::min(limit, size == 0 ? kFirstBlock : size + 1)));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled == limit) {
                return failed(FileReadFailure::Step::TooLarge, EFBIG);
            }
            const std::uint64_t grown = filled + std::max<std::uint64_t>(filled, kFirstBlock);
            bytes.resize(static_cast<std::size_t>(std::min(limit, grown)));
        }
        int error = 0;
        const std::int64_t count =
            file_reader::read_some(handle, bytes.data() + filled, std::min(bytes.size() - filled, kLargestRead), error);
        if (count < 0) {
            return failed(FileReadFailure::Step::Read, error);
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace whole_file

std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& file, std::uint64_t max_bytes,
                                                   FileReadFailure* failure) {
    return whole_file::read_bounded<std::vector<std::uint8_t>>(file, max_bytes, failure);
}

std::optional<std::string> read_text_file(const std::filesystem::path& file, std::uint64_t max_bytes,
                                          FileReadFailure* failure) {
    return whole_file::read_bounded<std::string>(file, max_bytes, failure);
}

}  // namespace platform
