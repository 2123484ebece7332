#include "json_file.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace velm::localization {

namespace {

// One pass over the text as the parser will see it, outside and inside strings, that stops at the
// first bound a document exceeds; the parse then builds only documents within them. Malformed text
// is the parser's to report.
std::string exceeded_bound(const std::string& text) {
    std::size_t depth = 0;
    std::size_t values = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = i + 1;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                i += text[i] == '\\' ? 1 : 0;
            }
            if (i - start > kMaxJsonStringBytes) {
                return "holds a string longer than " + std::to_string(kMaxJsonStringBytes) + " bytes";
            }
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if ((c == ',' || c == ':') && ++values > kMaxJsonValues) {
            return "holds more than " + std::to_string(kMaxJsonValues) + " values";
        }
    }
    return {};
}

}  // namespace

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
    if (const std::string bound = exceeded_bound(text); !bound.empty()) {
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
