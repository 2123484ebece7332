#pragma once
// Where the program lives and the host's null device.

#include <filesystem>

namespace platform {

std::filesystem::path executable_path();
std::filesystem::path executable_folder();
std::filesystem::path null_device();

}  // namespace platform
