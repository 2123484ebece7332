#include "prism/packs/file_system_directory.h"

#include <fstream>

namespace Prism {

namespace fs = std::filesystem;

namespace {

bool isInside(const fs::path& canonical, const fs::path& canonicalRoot) {
    const auto relative = canonical.lexically_relative(canonicalRoot);
    return !relative.empty() && *relative.begin() != "..";
}

class FileSystemDirectoryIterator final : public FileSystemIteratorImplementation {
public:
    // A finished walk holds no handle, which is what makes it equal to the end iterator.
    FileSystemDirectoryIterator(const fs::path& canonicalRoot, bool start) : root_(canonicalRoot) {
        if (start) {
            walk_ = std::make_shared<fs::recursive_directory_iterator>(root_);
            skipToFile();
        }
    }

    const std::string& path() override {
        if (!cached_) {
            path_ = fs::weakly_canonical((*walk_)->path()).lexically_relative(root_).string();
            cached_ = true;
        }
        return path_;
    }

    void advance() override {
        cached_ = false;
        ++*walk_;
        skipToFile();
    }

    bool equals(const FileSystemIteratorImplementation& other) const override {
        const auto* directory = dynamic_cast<const FileSystemDirectoryIterator*>(&other);
        return directory != nullptr && directory->walk_ == walk_;
    }

private:
    // Stops on a regular file whose target lies inside the root; a link to a file elsewhere is
    // passed over as if it were not there.
    void skipToFile() {
        for (; *walk_ != fs::recursive_directory_iterator{}; ++*walk_) {
            const fs::directory_entry& entry = **walk_;
            std::error_code error;
            if (entry.is_regular_file(error)) {
                const auto canonical = fs::canonical(entry.path(), error);
                if (!error && isInside(canonical, root_)) {
                    return;
                }
            }
        }
        walk_.reset();
    }

    fs::path root_;
    std::shared_ptr<fs::recursive_directory_iterator> walk_;
    std::string path_;
    bool cached_ = false;
};

}  // namespace

FileSystemDirectory::FileSystemDirectory(const fs::path& root) : root_(root) {
    std::error_code error;
    canonicalRoot_ = fs::weakly_canonical(root_, error);
    end_ = std::make_shared<FileSystemDirectoryIterator>(canonicalRoot_, false);
}

std::shared_ptr<FileSystemIteratorImplementation> FileSystemDirectory::begin() {
    return std::make_shared<FileSystemDirectoryIterator>(canonicalRoot_, true);
}

std::shared_ptr<FileSystemIteratorImplementation> FileSystemDirectory::end() { return end_; }

fs::path FileSystemDirectory::confine(const std::string& path) const {
    const fs::path relative{path};
    if (path.empty() || relative.has_root_path() || canonicalRoot_.empty()) {
        return {};
    }
    std::error_code error;
    const auto canonical = fs::canonical(canonicalRoot_ / relative, error);
    if (error || !isInside(canonical, canonicalRoot_)) {
        return {};
    }
    return canonical;
}

bool FileSystemDirectory::readFile(const std::string& path, std::uint8_t* destination, std::size_t destinationSize) {
    const std::uint64_t size = fileSize(path);
    if (size == 0 || destinationSize < size) {
        return false;
    }
    std::ifstream stream{confine(path), std::ios::binary};
    stream.read(reinterpret_cast<char*>(destination), static_cast<std::streamsize>(size));
    return stream.gcount() == static_cast<std::streamsize>(size);
}

bool FileSystemDirectory::readFileStart(const std::string& path, std::uint8_t* destination, std::size_t count) {
    if (count > fileSize(path)) {
        return false;
    }
    std::ifstream stream{confine(path), std::ios::binary};
    stream.read(reinterpret_cast<char*>(destination), static_cast<std::streamsize>(count));
    return stream.gcount() == static_cast<std::streamsize>(count);
}

std::uint64_t FileSystemDirectory::fileSize(const std::string& path) {
    const auto canonical = confine(path);
    std::error_code error;
    // Only regular files: a pipe or device would block or never end.
    if (canonical.empty() || !fs::is_regular_file(canonical, error)) {
        return 0;
    }
    const auto size = fs::file_size(canonical, error);
    return error || size > kMaxPackFileSize ? 0 : size;
}

bool FileSystemDirectory::exists(const std::string& path) { return !confine(path).empty(); }

std::string FileSystemDirectory::canonicalPath(const std::string& path) {
    const auto canonical = confine(path);
    return canonical.empty() ? std::string{} : canonical.lexically_relative(canonicalRoot_).string();
}

}  // namespace Prism
