#include "prism/packs/file_system_zip.h"

namespace Prism {

namespace {

class FileSystemZipIterator final : public FileSystemIteratorImplementation {
public:
    explicit FileSystemZipIterator(ZipEntryMap::const_iterator position) : position_(position) {}
    const std::string& path() override { return position_->first; }
    void advance() override { ++position_; }
    bool equals(const FileSystemIteratorImplementation& other) const override {
        const auto* zip = dynamic_cast<const FileSystemZipIterator*>(&other);
        return zip != nullptr && zip->position_ == position_;
    }

private:
    ZipEntryMap::const_iterator position_;
};

}  // namespace

std::unique_ptr<FileSystemZip> FileSystemZip::create(const std::filesystem::path& archivePath,
                                                     const std::string& folder) {
    std::unique_ptr<FileSystemZip> zip{new FileSystemZip};
    if (!zip->file_.open(archivePath)) {
        return nullptr;
    }
    const std::string prefix = folder.empty() ? std::string{} : folder + "/";
    if (!indexZipArchive(zip->file_.data(), zip->file_.size(), prefix, zip->entries_)) {
        return nullptr;
    }
    zip->end_ = std::make_shared<FileSystemZipIterator>(zip->entries_.cend());
    return zip;
}

std::shared_ptr<FileSystemIteratorImplementation> FileSystemZip::begin() {
    return std::make_shared<FileSystemZipIterator>(entries_.cbegin());
}

std::shared_ptr<FileSystemIteratorImplementation> FileSystemZip::end() { return end_; }

bool FileSystemZip::readFile(const std::string& path, std::uint8_t* destination, std::size_t destinationSize) {
    const auto entry = entries_.find(path);
    return entry != entries_.end() &&
           readZipEntry(file_.data(), file_.size(), entry->second, destination, destinationSize);
}

bool FileSystemZip::readFileStart(const std::string& path, std::uint8_t* destination, std::size_t count) {
    const auto entry = entries_.find(path);
    return entry != entries_.end() && readZipEntryStart(file_.data(), file_.size(), entry->second, destination, count);
}

std::uint64_t FileSystemZip::fileSize(const std::string& path) {
    const auto entry = entries_.find(path);
    return entry == entries_.end() ? 0 : entry->second.uncompressedSize;
}

bool FileSystemZip::exists(const std::string& path) { return entries_.count(path) != 0; }

}  // namespace Prism
