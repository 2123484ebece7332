#pragma once
// The wildcards of a pack's filters, compiled once and matched against many paths. '*' matches any
// run of characters, '?' any one, every other byte itself. A match takes one step per path
// character and 64 pattern characters, so the work a pack's filters ask can be known beforehand.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Prism {

// Filters are short folder or name patterns and pack paths are file-system paths: longer ones come
// from damage or an attack and match nothing.
inline constexpr std::size_t kMaxWildcardLength = 511;
inline constexpr std::size_t kMaxMatchedPathLength = 4096;

class WildcardPattern {
public:
    explicit WildcardPattern(const std::string& wildcard);
    bool matches(const std::string& path) const;
    // The steps matching a path of `pathLength` against a wildcard of `wildcardLength` takes (at
    // least 1): one per path character and 64-state word.
    static std::uint64_t matchSteps(std::size_t wildcardLength, std::size_t pathLength);

private:
    using Words = std::vector<std::uint64_t>;
    void closeOverStars(Words& states) const;
    bool matchesInOneWord(const std::string& path) const;

    bool usable_ = false;
    std::size_t finalState_ = 0;
    std::size_t words_ = 1;
    Words stars_;
    // One run of words per distinct pattern character, and first the run of the characters the
    // pattern does not name: the states each advances.
    Words masks_;
    std::array<std::uint16_t, 256> maskOf_{};
};

// One match, compiling the wildcard for it.
bool matchesWildcard(const std::string& path, const std::string& wildcard);

}  // namespace Prism
