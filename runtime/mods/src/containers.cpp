#include "runtime/mods/containers.h"

#include <zip.h>

#include <fstream>
#include <optional>
#include <system_error>

namespace runtime::mods {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

std::optional<zip_uint64_t> entry_index(zip* archive, const std::string& name) {
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) {
        return std::nullopt;
    }
    return static_cast<zip_uint64_t>(index);
}

}  // namespace

std::string path_utf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

ModOpenError ZipModFileHandle::open(const std::filesystem::path& path, std::unique_ptr<ModFileHandle>& out) {
    int error = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        return error == ZIP_ER_OPEN || error == ZIP_ER_READ || error == ZIP_ER_MEMORY ? ModOpenError::FileReadError
                                                                                      : ModOpenError::InvalidZip;
    }
    out.reset(new ZipModFileHandle(archive));
    return ModOpenError::Good;
}

ZipModFileHandle::~ZipModFileHandle() { zip_discard(archive_); }

bool ZipModFileHandle::file_exists(const std::string& name) const { return entry_index(archive_, name).has_value(); }

std::vector<std::uint8_t> ZipModFileHandle::read_file(const std::string& name, bool& found) const {
    found = false;
    const auto index = entry_index(archive_, name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (!index || zip_stat_index(archive_, *index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
        stat.size > kMaxModFileSize) {
        return {};
    }
    zip_file_t* file = zip_fopen_index(archive_, *index, 0);
    if (file == nullptr) {
        return {};
    }
    // The stated size is not trusted for the allocation: the bytes are read as they come, and a
    // stream that ends early, runs long or fails its checksum makes the entry absent.
    std::vector<std::uint8_t> bytes;
    bool failed = false;
    for (;;) {
        const std::size_t old_size = bytes.size();
        bytes.resize(old_size + kReadChunk);
        const zip_int64_t got = zip_fread(file, bytes.data() + old_size, kReadChunk);
        if (got < 0) {
            failed = true;
            break;
        }
        bytes.resize(old_size + static_cast<std::size_t>(got));
        if (got == 0 || bytes.size() > stat.size) {
            break;
        }
    }
    zip_fclose(file);
    if (failed || bytes.size() != stat.size) {
        return {};
    }
    found = true;
    return bytes;
}

std::filesystem::path LooseModFileHandle::regular_file_path(const std::string& name) const {
    const auto path = root_ / std::filesystem::u8path(name);
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::filesystem::path{};
}

bool LooseModFileHandle::file_exists(const std::string& name) const { return !regular_file_path(name).empty(); }

std::vector<std::uint8_t> LooseModFileHandle::read_file(const std::string& name, bool& found) const {
    found = false;
    const auto path = regular_file_path(name);
    if (path.empty()) {
        return {};
    }
    std::ifstream in{path, std::ios::binary | std::ios::ate};
    if (!in.is_open()) {
        return {};
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxModFileSize) {
        return {};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!in || in.gcount() != size) {
        return {};
    }
    found = true;
    return bytes;
}

}  // namespace runtime::mods
