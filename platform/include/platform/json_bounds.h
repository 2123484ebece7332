#pragma once
// Outside JSON measured before a parser builds it. A document's cost to build grows with its
// nesting, its longest string and its number of values, so each loader names its bounds and one
// pass over the text, as the parser will see it, finds the first bound a document exceeds before
// anything is built.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct JsonBounds {
    std::size_t max_depth = 0;         // arrays and objects open at once
    std::size_t max_string_bytes = 0;  // a string's text between its quotes, escapes and all
    std::size_t max_values = 0;        // values and keys: one more than the commas and colons
};

// Empty when `text` keeps within `bounds`; else the first bound it exceeds, as a clause:
// "nested deeper than N levels", "holds a string longer than N bytes" or "holds more than N
// values". Malformed text is the parser's to report; the pass stops early only at a bound.
std::string exceeded_json_bound(std::string_view text, const JsonBounds& bounds);

}  // namespace platform
