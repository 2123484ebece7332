#include "prism/application/application_paths.h"

#include <system_error>

namespace Prism {

void ApplicationPaths::setDataPath(const std::filesystem::path& directory) {
    dataPath = directory;
    if (directory.empty()) {
        return;
    }
    gamesPath = directory / "games";
    userConfigPath = directory / kUserConfigFileName;
    imguiPath = directory / "prism-imgui.ini";
    logPath = directory / "prism.log";
}

bool createDirectoryIfMissing(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        throw std::filesystem::filesystem_error("status", path, error);
    }
    if (std::filesystem::is_directory(status)) {
        return true;
    }
    return std::filesystem::create_directories(path);
}

}  // namespace Prism
