#pragma once
// A folder as a texture pack. Every path is resolved inside the root: absolute paths, `..` that
// climbs out and symbolic links that lead out of the root are files that do not exist.

#include "prism/packs/file_system.h"

#include <filesystem>

namespace Prism {

class FileSystemDirectory final : public FileSystem {
public:
    // The caller checks beforehand that the folder exists.
    explicit FileSystemDirectory(const std::filesystem::path& root);

    // Walks the folder recursively without following links to folders, producing regular files
    // inside the root only. A folder that cannot be walked throws std::filesystem::filesystem_error.
    std::shared_ptr<FileSystemIteratorImplementation> begin() override;
    std::shared_ptr<FileSystemIteratorImplementation> end() override;
    bool readFile(const std::string& path, std::uint8_t* destination, std::size_t destinationSize) override;
    bool readFileStart(const std::string& path, std::uint8_t* destination, std::size_t count) override;
    std::uint64_t fileSize(const std::string& path) override;
    bool exists(const std::string& path) override;
    std::string canonicalPath(const std::string& path) override;

    const std::filesystem::path& root() const { return root_; }

private:
    // The canonical location of `path` when it lies inside the root and exists, else empty.
    std::filesystem::path confine(const std::string& path) const;

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
    std::shared_ptr<FileSystemIteratorImplementation> end_;
};

}  // namespace Prism
