#pragma once
// The renderer's data directory and the files formed below it.

#include <filesystem>

namespace Prism {

// The renderer's configuration, in the data directory.
inline constexpr const char* kUserConfigFileName = "prism.json";

struct ApplicationPaths {
    std::filesystem::path dataPath;
    std::filesystem::path gamesPath;
    std::filesystem::path userConfigPath;
    std::filesystem::path imguiPath;
    std::filesystem::path logPath;

    // An empty directory leaves the derived paths as they were.
    void setDataPath(const std::filesystem::path& directory);
    bool isEmpty() const { return dataPath.empty(); }
};

// True when the path is a directory afterwards and was either there or created with its
// missing parents; other file-system failures throw.
bool createDirectoryIfMissing(const std::filesystem::path& path);

}  // namespace Prism
