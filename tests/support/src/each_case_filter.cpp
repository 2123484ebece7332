// The parent of the forked cases decides which cases a run selects before any case runs, so it
// reads the selection as GoogleTest will in each case's own process.

#include "test_support/each_case.h"

#include <cstddef>

namespace test_support {
namespace {

// * takes any run of characters, ? any one. On a mismatch the last * takes one character more.
bool glob_matches(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t star_name = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_name = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// Patterns separated by ':'; an empty pattern matches only an empty name.
bool any_pattern_matches(std::string_view patterns, std::string_view name) {
    while (true) {
        const std::size_t colon = patterns.find(':');
        if (glob_matches(patterns.substr(0, colon), name)) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        patterns.remove_prefix(colon + 1);
    }
}

}  // namespace

bool case_filter_selects(std::string_view filter, std::string_view full_name) {
    const std::size_t dash = filter.find('-');
    if (dash == std::string_view::npos) {
        return any_pattern_matches(filter, full_name);
    }
    std::string_view positive = filter.substr(0, dash);
    if (positive.empty()) {
        positive = "*";
    }
    return any_pattern_matches(positive, full_name) && !any_pattern_matches(filter.substr(dash + 1), full_name);
}

bool is_disabled_case(std::string_view suite, std::string_view name) {
    constexpr std::string_view disabled = "DISABLED_*:*/DISABLED_*";
    return any_pattern_matches(disabled, suite) || any_pattern_matches(disabled, name);
}

}  // namespace test_support
