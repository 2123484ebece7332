#include "mod_fixtures.h"

#include <zip.h>

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mods_test {

nlohmann::json manifest(const std::string& id, const std::string& game_id, const nlohmann::json& extra) {
    nlohmann::json document = {
        {"game_id", game_id},          {"id", id},
        {"display_name", "Mod " + id}, {"version", "1.0.0"},
        {"authors", {"someone"}},      {"minimum_runtime_version", "0.1.0"},
    };
    for (const auto& [key, value] : extra.items()) {
        document[key] = value;
    }
    return document;
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out{path, std::ios::binary | std::ios::trunc};
    out << text;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in{path, std::ios::binary};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void make_mod_folder(const std::filesystem::path& folder, const Files& files) {
    std::filesystem::create_directories(folder);
    for (const auto& [name, contents] : files) {
        write_text(folder / name, contents);
    }
}

void make_mod_zip(const std::filesystem::path& archive, const Files& files) {
    std::filesystem::create_directories(archive.parent_path());
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr) {
        throw std::runtime_error("cannot create the test archive");
    }
    for (const auto& [name, contents] : files) {
        zip_source_t* source = zip_source_buffer(zip, contents.data(), contents.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(zip) != 0) {
        throw std::runtime_error("cannot write the test archive");
    }
}

void add_manifest_mod(const std::filesystem::path& mods_folder, const nlohmann::json& manifest, bool zipped) {
    const std::string id = manifest["id"];
    const Files files = {{"mod.json", manifest.dump()}};
    if (zipped) {
        make_mod_zip(mods_folder / (id + ".nrm"), files);
    } else {
        make_mod_folder(mods_folder / id, files);
    }
}

}  // namespace mods_test
