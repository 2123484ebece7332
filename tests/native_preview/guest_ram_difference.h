#pragma once
// Two worlds' guest RAM compared word by word outside the ranges the preview owns while it drives
// what holds them.
#include "runtime/guest_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace preview_test {

// A guest word range [begin, end) the preview owns while it drives what holds it, and why.
struct OwnedRange {
    std::uint32_t begin;
    std::uint32_t end;
    std::string why;
};

// The first guest word outside the owned ranges (sorted by their begin) where the two images differ.
inline std::optional<std::uint32_t> first_difference(const std::uint8_t* a, const std::uint8_t* b,
                                                     const std::vector<OwnedRange>& owned) {
    std::uint32_t from = kGuestRamBase;
    const auto compare = [&](std::uint32_t begin, std::uint32_t end) -> std::optional<std::uint32_t> {
        const std::size_t offset = begin - kGuestRamBase;
        if (end <= begin || std::memcmp(a + offset, b + offset, end - begin) == 0) {
            return std::nullopt;
        }
        for (std::uint32_t address = begin; address < end; address += 4) {
            const std::size_t at = address - kGuestRamBase;
            if (std::memcmp(a + at, b + at, 4) != 0) {
                return address;
            }
        }
        return std::nullopt;
    };
    for (const OwnedRange& range : owned) {
        if (const auto differs = compare(from, range.begin)) {
            return differs;
        }
        from = std::max(from, range.end);
    }
    return compare(from, kGuestRamBase + kGuestRdramSize);
}

}  // namespace preview_test
