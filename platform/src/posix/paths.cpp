#include "platform/paths.h"

#include <system_error>

namespace platform {

std::filesystem::path executable_path() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : path;
}

std::filesystem::path executable_folder() { return executable_path().parent_path(); }

std::filesystem::path null_device() { return "/dev/null"; }

}  // namespace platform
