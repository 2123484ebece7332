#include "json_file.h"

#include "platform/json_bounds.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace velm::localization {

nlohmann::json native_read_json_file(const std::filesystem::path& path) {
    const std::string where = path.filename().string() + ": ";
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        throw std::runtime_error(where + "cannot be read (" + ec.message() + ")");
    }
    if (size > kMaxJsonFileBytes) {
        throw std::runtime_error(where + "larger than " + std::to_string(kMaxJsonFileBytes) + " bytes");
    }
    // Read no more than the size seen, should the file grow meanwhile.
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (!in || static_cast<std::uintmax_t>(in.gcount()) != size) {
        throw std::runtime_error(where + "cannot be read");
    }
    if (const std::string bound =
            platform::exceeded_json_bound(text, {kMaxJsonDepth, kMaxJsonStringBytes, kMaxJsonValues});
        !bound.empty()) {
        throw std::runtime_error(where + bound);
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(where + error.what());
    }
    return document;
}

}  // namespace velm::localization
