#include "prism/packs/wildcard_pattern.h"

namespace Prism {

// The pattern is a set of states, one per pattern character consumed, all followed at once through
// the path (one bit per state), so no character of the path is looked at twice. A run of stars is
// one star, so one step of closing over stars reaches every state a star can skip to.
WildcardPattern::WildcardPattern(const std::string& wildcard) {
    if (wildcard.size() > kMaxWildcardLength) {
        return;
    }
    usable_ = true;
    std::string pattern;
    for (const char c : wildcard) {
        if (c != '*' || pattern.empty() || pattern.back() != '*') {
            pattern.push_back(c);
        }
    }
    finalState_ = pattern.size();
    words_ = finalState_ / 64 + 1;
    stars_.assign(words_, 0);
    Words anyCharacter(words_, 0);
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (pattern[k] == '*') {
            stars_[k / 64] |= std::uint64_t{1} << (k % 64);
        } else if (pattern[k] == '?') {
            anyCharacter[k / 64] |= std::uint64_t{1} << (k % 64);
        }
    }
    masks_ = anyCharacter;
    std::uint16_t runs = 1;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        const auto c = static_cast<unsigned char>(pattern[k]);
        if (pattern[k] == '*' || pattern[k] == '?') {
            continue;
        }
        if (maskOf_[c] == 0) {
            maskOf_[c] = runs++;
            masks_.insert(masks_.end(), anyCharacter.begin(), anyCharacter.end());
        }
        masks_[maskOf_[c] * words_ + k / 64] |= std::uint64_t{1} << (k % 64);
    }
}

void WildcardPattern::closeOverStars(Words& states) const {
    std::uint64_t carry = 0;
    for (std::size_t w = 0; w < words_; ++w) {
        const std::uint64_t atStars = states[w] & stars_[w];
        states[w] |= (atStars << 1) | carry;
        carry = atStars >> 63;
    }
}

bool WildcardPattern::matches(const std::string& path) const {
    if (!usable_ || path.size() > kMaxMatchedPathLength) {
        return false;
    }
    if (words_ == 1) {
        return matchesInOneWord(path);
    }
    Words active(words_, 0);
    Words next(words_, 0);
    active[0] = 1;
    closeOverStars(active);
    for (const char c : path) {
        const std::uint64_t* advancing = &masks_[maskOf_[static_cast<unsigned char>(c)] * words_];
        std::uint64_t carry = 0;
        for (std::size_t w = 0; w < words_; ++w) {
            const std::uint64_t moved = active[w] & advancing[w];
            next[w] = (moved << 1) | carry | (active[w] & stars_[w]);
            carry = moved >> 63;
        }
        closeOverStars(next);
        active.swap(next);
    }
    return (active[finalState_ / 64] >> (finalState_ % 64) & 1) != 0;
}

// Patterns of up to 63 characters, as real filters are: the same steps on one word, without the
// loops over words.
bool WildcardPattern::matchesInOneWord(const std::string& path) const {
    const std::uint64_t stars = stars_[0];
    const auto close = [stars](std::uint64_t states) { return states | ((states & stars) << 1); };
    std::uint64_t active = close(1);
    for (const char c : path) {
        const std::uint64_t advancing = masks_[maskOf_[static_cast<unsigned char>(c)]];
        active = close(((active & advancing) << 1) | (active & stars));
    }
    return (active >> finalState_ & 1) != 0;
}

std::uint64_t WildcardPattern::matchSteps(std::size_t wildcardLength, std::size_t pathLength) {
    // A wildcard's states are at most its length plus one, fewer once its star runs collapse.
    if (wildcardLength > kMaxWildcardLength || pathLength > kMaxMatchedPathLength) {
        return 1;
    }
    return std::uint64_t{pathLength} * (wildcardLength / 64 + 1) + 1;
}

bool matchesWildcard(const std::string& path, const std::string& wildcard) {
    return WildcardPattern{wildcard}.matches(path);
}

}  // namespace Prism
