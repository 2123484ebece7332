#include "runtime/mods/containers.h"

#include "platform/files.h"
#include "runtime/mods/bounded_input.h"

#include <zip.h>

#include <cstring>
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

bool has_one_manifest_at_most(zip* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    int manifests = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name != nullptr && std::strcmp(name, "mod.json") == 0 && ++manifests > 1) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string path_utf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

ModOpenError ZipModFileHandle::open(const std::filesystem::path& path, std::unique_ptr<ModFileHandle>& out) {
    int error = 0;
    // libzip takes file names as UTF-8 on every system; a Windows path's own text is wide.
    zip* archive = zip_open(path_utf8(path).c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        return error == ZIP_ER_OPEN || error == ZIP_ER_READ || error == ZIP_ER_MEMORY ? ModOpenError::FileReadError
                                                                                      : ModOpenError::InvalidZip;
    }
    if (!has_one_manifest_at_most(archive)) {
        zip_discard(archive);
        return ModOpenError::DuplicateManifest;
    }
    out.reset(new ZipModFileHandle(archive));
    return ModOpenError::Good;
}

ZipModFileHandle::~ZipModFileHandle() { zip_discard(archive_); }

bool ZipModFileHandle::file_exists(const std::string& name) const { return entry_index(archive_, name).has_value(); }

FileRead ZipModFileHandle::read_file(const std::string& name, std::uint64_t max_size,
                                     std::vector<std::uint8_t>& out) const {
    out.clear();
    const auto index = entry_index(archive_, name);
    if (!index) {
        return FileRead::Absent;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, *index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        return FileRead::Unreadable;
    }
    if (stat.size > max_size) {
        return FileRead::TooLarge;
    }
    zip_file_t* file = zip_fopen_index(archive_, *index, 0);
    if (file == nullptr) {
        return FileRead::Unreadable;
    }
    // The stated size is not trusted for the allocation: the bytes are read as they come, and a
    // stream that ends early, runs long or fails its checksum makes the entry unreadable.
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
        return FileRead::Unreadable;
    }
    out = std::move(bytes);
    return FileRead::Read;
}

std::filesystem::path LooseModFileHandle::regular_file_path(const std::string& name) const {
    const auto path = root_ / std::filesystem::u8path(name);
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::filesystem::path{};
}

bool LooseModFileHandle::file_exists(const std::string& name) const { return !regular_file_path(name).empty(); }

FileRead LooseModFileHandle::read_file(const std::string& name, std::uint64_t max_size,
                                       std::vector<std::uint8_t>& out) const {
    out.clear();
    const auto path = regular_file_path(name);
    if (path.empty()) {
        return FileRead::Absent;
    }
    platform::FileReadFailure failure;
    auto bytes = platform::read_file(path, max_size, &failure);
    if (!bytes) {
        return failure.step == platform::FileReadFailure::Step::TooLarge ? FileRead::TooLarge : FileRead::Unreadable;
    }
    out = std::move(*bytes);
    return FileRead::Read;
}

}  // namespace runtime::mods
