#include "prism/bounded_json.h"

#include <stdexcept>
#include <string>

namespace Prism {

nlohmann::json parseBoundedJson(std::istream& stream, std::size_t maxBytes, int maxDepth) {
    std::string text(maxBytes + 1, '\0');
    stream.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(stream.gcount()));
    if (text.size() > maxBytes) {
        throw std::length_error("the document is larger than " + std::to_string(maxBytes) + " bytes");
    }
    // The parser reports how deep it is at every value: a document deeper than any the program
    // writes is refused before it is built.
    const auto withinDepth = [maxDepth](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > maxDepth) {
            throw std::length_error("the document is nested deeper than " + std::to_string(maxDepth) + " levels");
        }
        return true;
    };
    return nlohmann::json::parse(text, withinDepth);
}

}  // namespace Prism
