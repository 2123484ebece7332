#include "platform/json_bounds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bounds told apart from each other, so that each case names the one it meets.
constexpr platform::JsonBounds kBounds{2, 8, 4};

// The pass sees the text as the parser does: brackets, commas and colons inside a string are no
// structure, an escaped quote does not end the string, and stray closers do not lower the depth.
TEST(JsonBounds, TheFirstBoundExceededIsNamed) {
    const struct {
        const char* text;
        std::string exceeded;
    } cases[] = {
        {"[[1]]", ""},
        {"[[[1]]]", "nested deeper than 2 levels"},
        {"]]]][[0]]", ""},
        {R"(["a\"[[[[["])", ""},
        {R"(["[[[,:,:,:"])", "holds a string longer than 8 bytes"},
        {R"("12345678")", ""},
        {R"({"a":1,"b":2})", ""},
        {R"({"a":1,"b":2,"c":3})", "holds more than 4 values"},
        {R"(["unterminated)", "holds a string longer than 8 bytes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::exceeded_json_bound(c.text, kBounds), c.exceeded) << c.text;
    }
}

}  // namespace
