#include "platform/files.h"

#include <cerrno>
#include <system_error>

namespace platform {

DurableWrite write_file_durably(const std::filesystem::path& file, std::span<const std::byte> bytes) {
    return write_file_durably(file, unique_temporary_path(file), bytes);
}

DurableWrite write_file_durably(const std::filesystem::path& file, const std::filesystem::path& temporary,
                                std::span<const std::byte> bytes) {
    if (const int error = write_file_to_disk(temporary, bytes); error != 0) {
        return {DurableWrite::Failure::WriteTemporary, error};
    }
    // replace_file leaves the failing step's error number in errno on every host.
    if (!replace_file(temporary, file)) {
        const int error = errno;
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return {DurableWrite::Failure::Replace, error};
    }
    return {};
}

}  // namespace platform
