#include "runtime/mods/bounded_input.h"

#include "mod_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace runtime::mods;

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string nested(int depth, const std::string& inner = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += i % 2 == 0 ? "[" : "{\"k\":";
    }
    text += inner.empty() ? "1" : inner;
    for (int i = depth - 1; i >= 0; --i) {
        text += i % 2 == 0 ? "]" : "}";
    }
    return text;
}

struct DepthCase {
    const char* name;
    std::string text;
    bool parses;
};

class JsonDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(JsonDepth, IsBoundedBeforeParsing) {
    const auto& c = GetParam();
    EXPECT_EQ(!parse_bounded_json(bytes_of(c.text)).is_discarded(), c.parses);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonDepth,
    testing::Values(DepthCase{"AtTheLimit", nested(kMaxJsonDepth), true},
                    DepthCase{"OneBeyond", nested(kMaxJsonDepth + 1), false},
                    // Brackets inside strings, escaped quotes among them, are text, not nesting.
                    DepthCase{"BracketsInStrings", nested(2, "\"" + std::string(200, '[') + "\\\"{{{\""), true},
                    DepthCase{"OnlyOpenings", std::string(100000, '['), false},
                    DepthCase{"StrayClosingsDoNotLowerTheCount", "]]]]" + nested(kMaxJsonDepth + 1), false}),
    [](const auto& info) { return info.param.name; });

TEST(JsonText, FirstValueIgnoresWhatFollowsWholeDoesNot) {
    const std::string text = R"({"a":[1,2]} trailing)";
    EXPECT_TRUE(parse_bounded_json(bytes_of(text)).is_discarded());
    const auto first = parse_bounded_json(bytes_of(text), JsonText::FirstValue);
    ASSERT_FALSE(first.is_discarded());
    EXPECT_EQ(first, nlohmann::json::parse(R"({"a":[1,2]})"));
    EXPECT_TRUE(parse_bounded_json(bytes_of("{\"a\":"), JsonText::FirstValue).is_discarded());
}

}  // namespace
