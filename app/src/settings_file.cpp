#include "settings_file.h"

#include "settings_text.h"

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>

namespace app {

namespace {
std::filesystem::path with_suffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

std::string read_text(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw std::runtime_error(path.filename().string() + " is not a regular file");
    }
    if (std::filesystem::file_size(path, ec) > kMaxSettingsFileBytes && !ec) {
        throw std::runtime_error(path.filename().string() + " is larger than " + std::to_string(kMaxSettingsFileBytes) +
                                 " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("Cannot open " + path.filename().string() + ": " + std::strerror(errno));
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        throw std::runtime_error("Cannot read " + path.filename().string() + ": " + std::strerror(errno));
    }
    return text;
}
}  // namespace

SettingsRead read_settings_file(const std::filesystem::path& path) {
    SettingsRead result;
    try {
        nlohmann::json document = parse_settings_text(read_text(path));
        if (!document.is_object()) {
            throw std::runtime_error("Expected a JSON object");
        }
        result.document = std::move(document);
    } catch (const std::exception& error) {
        result.error = error.what();
        std::error_code ec;
        std::filesystem::copy_file(path, with_suffix(path, ".invalid"), std::filesystem::copy_options::none, ec);
    }
    return result;
}

std::string write_settings_file(const std::filesystem::path& path, const nlohmann::json& document) {
    const auto temporary = platform::unique_temporary_path(path);
    std::string text;
    try {
        text = document.dump(4, ' ', false) + "\n";
    } catch (const std::exception& error) {
        return error.what();
    }
    const platform::DurableWrite written =
        platform::write_file_durably(path, temporary, std::as_bytes(std::span{text.data(), text.size()}));
    switch (written.failure) {
        case platform::DurableWrite::Failure::None:
            break;
        case platform::DurableWrite::Failure::WriteTemporary:
            return "Cannot write " + temporary.filename().string() + ": " + std::strerror(written.error);
        case platform::DurableWrite::Failure::Replace:
            return "Cannot replace settings (error " + std::to_string(written.error) + ")";
    }
    return {};
}

}  // namespace app
