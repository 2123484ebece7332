#pragma once
// Outside JSON documents (the configuration, preset files) read with a bound on their size and
// nesting, so a damaged or hostile file is refused with a message instead of exhausting memory
// or the stack.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <istream>

namespace Prism {

// Throws std::length_error for a stream longer than `maxBytes` or a document nested deeper than
// `maxDepth`, and the JSON library's parse error for malformed text.
nlohmann::json parseBoundedJson(std::istream& stream, std::size_t maxBytes, int maxDepth);

}  // namespace Prism
