#pragma once
// The two containers a mod's files come in: a zip archive or a folder. Names inside a container
// are UTF-8 with "/" between folders, matched exactly and with case. Each read names the largest
// size its kind of file may have; a larger file is not read at all.

#include "runtime/mods/errors.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace runtime::mods {

enum class FileRead {
    Read,
    Absent,
    TooLarge,
    Unreadable,  // a damaged archive entry, a read error or a file that changed while read
};

class ModFileHandle {
public:
    virtual ~ModFileHandle() = default;
    virtual FileRead read_file(const std::string& name, std::uint64_t max_size,
                               std::vector<std::uint8_t>& out) const = 0;
    virtual bool file_exists(const std::string& name) const = 0;
};

class ZipModFileHandle final : public ModFileHandle {
public:
    // Good, FileReadError (the file cannot be read), InvalidZip or DuplicateManifest (two entries
    // named "mod.json": which one a tool shows is anyone's guess).
    static ModOpenError open(const std::filesystem::path& path, std::unique_ptr<ModFileHandle>& out);
    ~ZipModFileHandle() override;

    FileRead read_file(const std::string& name, std::uint64_t max_size, std::vector<std::uint8_t>& out) const override;
    bool file_exists(const std::string& name) const override;

private:
    explicit ZipModFileHandle(zip* archive) : archive_(archive) {}
    zip* archive_;
};

class LooseModFileHandle final : public ModFileHandle {
public:
    explicit LooseModFileHandle(std::filesystem::path root) : root_(std::move(root)) {}

    FileRead read_file(const std::string& name, std::uint64_t max_size, std::vector<std::uint8_t>& out) const override;
    bool file_exists(const std::string& name) const override;

private:
    std::filesystem::path regular_file_path(const std::string& name) const;
    std::filesystem::path root_;
};

// A path as UTF-8 text, the encoding of names inside containers and of the texts mods receive.
std::string path_utf8(const std::filesystem::path& path);

// No single file of a mod is read beyond this size: the largest is the code image, which has to
// fit into guest RAM.
constexpr std::uint64_t kMaxModFileSize = 0x20000000;

}  // namespace runtime::mods
