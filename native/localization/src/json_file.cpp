#include "json_file.h"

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
    bool too_deep = false;
    const nlohmann::json::parser_callback_t depth_bound = [&too_deep](int depth, nlohmann::json::parse_event_t,
                                                                      nlohmann::json&) {
        if (depth > static_cast<int>(kMaxJsonDepth)) {
            too_deep = true;
        }
        return true;
    };
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text, depth_bound, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(where + error.what());
    }
    if (too_deep) {
        throw std::runtime_error(where + "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    return document;
}

}  // namespace velm::localization
