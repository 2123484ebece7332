#pragma once
// A zip archive as a texture pack: mapped, indexed once, each read decompressed from the mapping.

#include "prism/packs/file_system.h"
#include "prism/packs/mapped_file.h"
#include "prism/packs/zip_archive.h"

#include <filesystem>

namespace Prism {

class FileSystemZip final : public FileSystem {
public:
    // Null when the archive cannot be mapped or its central directory cannot be read. `folder` is
    // a folder inside the archive to use as the pack's root, empty for the archive's root.
    static std::unique_ptr<FileSystemZip> create(const std::filesystem::path& archivePath, const std::string& folder);

    std::shared_ptr<FileSystemIteratorImplementation> begin() override;
    std::shared_ptr<FileSystemIteratorImplementation> end() override;
    bool readFile(const std::string& path, std::uint8_t* destination, std::size_t destinationSize) override;
    bool readFileStart(const std::string& path, std::uint8_t* destination, std::size_t count) override;
    std::uint64_t fileSize(const std::string& path) override;
    bool exists(const std::string& path) override;
    std::string canonicalPath(const std::string& path) override { return path; }

private:
    FileSystemZip() = default;

    MappedFile file_;
    ZipEntryMap entries_;
    std::shared_ptr<FileSystemIteratorImplementation> end_;
};

}  // namespace Prism
