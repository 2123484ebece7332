#include "runtime/mods/bounded_input.h"
#include "runtime/mods/mod_context.h"

#include <algorithm>
#include <cstdio>
#include <ios>
#include <new>

namespace runtime::mods {

namespace {

std::vector<std::filesystem::directory_entry> sorted_entries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code ec;
    std::filesystem::directory_iterator it{folder, std::filesystem::directory_options::skip_permission_denied, ec};
    if (ec) {
        if (ec == std::errc::permission_denied || ec == std::errc::no_such_file_or_directory) {
            return entries;
        }
        throw std::filesystem::filesystem_error("directory_iterator::directory_iterator", folder, ec);
    }
    for (; it != std::filesystem::directory_iterator{}; it.increment(ec)) {
        if (ec) {
            throw std::filesystem::filesystem_error("directory_iterator::operator++", folder, ec);
        }
        entries.push_back(*it);
    }
    if (ec) {
        throw std::filesystem::filesystem_error("directory_iterator::operator++", folder, ec);
    }
    // Sorted by name, so that mods get the same indices, and new mods the same order, on every
    // file system.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
    return entries;
}

// A thumbnail that is missing, damaged or too large leaves the mod without one.
std::vector<std::uint8_t> read_thumbnail(const ModFileHandle& handle) {
    std::vector<std::uint8_t> bytes;
    if (handle.read_file("thumb.dds", kMaxThumbnailSize, bytes) == FileRead::Absent) {
        handle.read_file("thumb.png", kMaxThumbnailSize, bytes);
    }
    return bytes;
}

// A mod whose files are damaged or larger than memory allows is one failed mod, not a failed scan.
template <typename Open>
ModOpenError open_guarded(std::string& error_text, Open open) {
    try {
        return open();
    } catch (const std::bad_alloc&) {
        return ModOpenError::OutOfMemory;
    } catch (const std::ios_base::failure& failure) {
        error_text = failure.what();
        return ModOpenError::FileReadError;
    } catch (const std::filesystem::filesystem_error& failure) {
        error_text = failure.what();
        return ModOpenError::FileReadError;
    }
}

}  // namespace

bool stored_config_belongs_to_mod(const nlohmann::json& document, const std::string& mod_id) {
    if (!document.is_object()) {
        return false;
    }
    const auto id = document.find("mod_id");
    const auto storage = document.find("storage");
    return id != document.end() && id->is_string() && id->get_ref<const std::string&>() == mod_id &&
           storage != document.end() && storage->is_object();
}

std::vector<ModOpenFailure> ModContext::scan_mods_folder(const std::filesystem::path& folder) {
    {
        std::lock_guard lock(context_mutex_);
        opened_by_id_.clear();
        opened_mods_.clear();
        mod_order_.clear();
        order_positions_.clear();
        opened_ids_.clear();
        enabled_ids_.clear();
        auto_enabled_ids_.clear();
    }
    std::vector<ModOpenFailure> failures;
    for (const auto& entry : sorted_entries(folder)) {
        std::error_code ec;
        const auto status = entry.status(ec);
        if (ec && status.type() != std::filesystem::file_type::not_found &&
            status.type() != std::filesystem::file_type::none) {
            throw std::filesystem::filesystem_error("directory_entry::status", entry.path(), ec);
        }
        const auto name = entry.path().filename();
        const ContainerKind* kind = nullptr;
        const ContainerKind folder_kind{};
        if (std::filesystem::is_regular_file(status)) {
            const auto found = container_kinds_.find(path_utf8(name.extension()));
            kind = found == container_kinds_.end() ? nullptr : &found->second;
        } else if (std::filesystem::is_directory(status)) {
            kind = &folder_kind;
        }
        if (kind == nullptr) {
            std::printf("Skipping non-mod %s%s\n", path_utf8(name.stem()).c_str(), path_utf8(name.extension()).c_str());
            continue;
        }
        std::printf("Opening mod %s\n", path_utf8(name.stem()).c_str());
        std::string error_text;
        const auto result = open_guarded(error_text, [&] {
            return open_mod_at_path(entry.path(), error_text, kind->content_kinds, kind->manifest_required);
        });
        if (result != ModOpenError::Good) {
            failures.push_back({entry.path(), result, std::move(error_text)});
        }
    }
    std::fflush(stdout);
    return failures;
}

ModOpenError ModContext::open_mod_at_path(const std::filesystem::path& path, std::string& error_text,
                                          const std::vector<std::size_t>& content_kinds, bool manifest_required) {
    error_text.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        return ModOpenError::DoesNotExist;
    }
    ModManifest manifest;
    if (std::filesystem::is_regular_file(status)) {
        const auto result = ZipModFileHandle::open(path, manifest.file_handle);
        if (result != ModOpenError::Good) {
            return result;
        }
    } else if (std::filesystem::is_directory(status)) {
        manifest.file_handle = std::make_unique<LooseModFileHandle>(path);
    } else {
        return ModOpenError::NotAFileOrFolder;
    }
    manifest.path = path;
    return finish_opening_mod(std::move(manifest), error_text, content_kinds, manifest_required);
}

ModOpenError ModContext::finish_opening_mod(ModManifest manifest, std::string& error_text,
                                            const std::vector<std::size_t>& content_kinds, bool manifest_required) {
    config::Config config;
    std::vector<std::uint8_t> manifest_bytes;
    const FileRead manifest_read = manifest.file_handle->read_file("mod.json", kMaxManifestSize, manifest_bytes);
    if (manifest_read == FileRead::TooLarge) {
        error_text = "mod.json";
        return ModOpenError::FileTooLarge;
    }
    // A damaged manifest reads as absent, like any damaged entry.
    const bool found = manifest_read == FileRead::Read;
    if (!found && manifest_required) {
        return ModOpenError::ManifestMissing;
    }
    if (found) {
        if (const auto result = parse_manifest(manifest_bytes, manifest, error_text, config);
            result != ModOpenError::Good) {
            return result;
        }
    }
    // The id names the mod's configuration file and save folder; also a mod without a manifest
    // (whose id is empty) can have neither.
    if (!is_plain_file_name(manifest.mod_id)) {
        error_text = manifest.mod_id;
        return ModOpenError::InvalidModId;
    }
    if (!opened_ids_.insert(manifest.mod_id).second) {
        error_text = manifest.mod_id;
        return ModOpenError::DuplicateMod;
    }
    std::vector<std::size_t> game_indices;
    for (const auto& game_id : manifest.game_ids) {
        const auto index = game_index_of(game_id);
        if (!index) {
            error_text = game_id;
            return ModOpenError::DifferentGame;
        }
        game_indices.push_back(*index);
    }
    std::vector<std::size_t> present;
    const auto consider = [&](std::size_t kind) {
        if (manifest.file_handle->file_exists(content_kinds_[kind].file_name)) {
            present.push_back(kind);
        }
    };
    if (content_kinds.empty()) {
        for (std::size_t kind = 0; kind < content_kinds_.size(); ++kind) {
            consider(kind);
        }
    } else {
        std::for_each(content_kinds.begin(), content_kinds.end(), consider);
    }
    {
        std::lock_guard lock(context_mutex_);
        config.set_folder(config_folder_);
    }
    config.set_mod_id(manifest.mod_id);
    config.set_mod_version(version_text(manifest.version));
    const std::string mod_id = manifest.mod_id;
    config.load_storage([&](const nlohmann::json& document) { return stored_config_belongs_to_mod(document, mod_id); });
    auto thumbnail = read_thumbnail(*manifest.file_handle);
    add_opened_mod(std::move(manifest), std::move(config), std::move(game_indices), std::move(present),
                   std::move(thumbnail));
    return ModOpenError::Good;
}

void ModContext::add_opened_mod(ModManifest manifest, config::Config config, std::vector<std::size_t> game_indices,
                                std::vector<std::size_t> content_kinds, std::vector<std::uint8_t> thumbnail) {
    std::lock_guard lock(context_mutex_);
    const std::size_t index = opened_mods_.size();
    opened_by_id_.emplace(manifest.mod_id, index);
    const bool toggleable = std::all_of(content_kinds.begin(), content_kinds.end(),
                                        [&](std::size_t kind) { return content_kinds_[kind].allow_runtime_toggle; });
    OpenedMod& mod = opened_mods_.emplace_back();
    mod.manifest = std::move(manifest);
    mod.config = std::move(config);
    mod.content_kinds = std::move(content_kinds);
    mod.thumbnail = std::move(thumbnail);
    mod.game_indices = std::move(game_indices);
    mod.runtime_toggleable = toggleable;
    mod_order_.push_back(index);
}

}  // namespace runtime::mods
