// The fuzz runs' mutations (test_support/fuzz_mutator.h).

#include "test_support/fuzz_mutator.h"

#include <algorithm>
#include <array>

namespace test_support::fuzz {

std::uint64_t SeededGenerator::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::size_t SeededGenerator::below(std::size_t bound) { return bound == 0 ? 0 : next() % bound; }

std::span<const std::uint32_t> interesting_values() {
    // Sizes and counts at the edges of what a reader's integer types and checks hold.
    static constexpr std::array<std::uint32_t, 16> kValues = {
        0x00000000, 0x00000001, 0x0000007F, 0x00000080, 0x000000FF, 0x00000100, 0x00007FFF, 0x00008000,
        0x0000FFFF, 0x00010000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x00000040, 0x00001000,
    };
    return kValues;
}

void apply_mutation(const Mutation& mutation, std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> other,
                    std::size_t max_size) {
    if (bytes.size() > max_size) {
        bytes.resize(max_size);
    }
    const std::size_t at = std::min(mutation.at, bytes.size());
    const std::size_t after = bytes.size() - at;
    switch (mutation.kind) {
        case MutationKind::FlipBit:
            if (after > 0) {
                bytes[at] ^= static_cast<std::uint8_t>(1u << (mutation.value % 8));
            }
            break;
        case MutationKind::SetByte:
            if (after > 0) {
                bytes[at] = static_cast<std::uint8_t>(mutation.value);
            }
            break;
        case MutationKind::InsertBytes: {
            const std::size_t length = std::min(mutation.length, max_size - bytes.size());
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), length,
                         static_cast<std::uint8_t>(mutation.value));
            break;
        }
        case MutationKind::EraseBytes: {
            const std::size_t length = std::min(mutation.length, after);
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
            break;
        }
        case MutationKind::Splice: {
            const std::size_t from = std::min<std::uint64_t>(mutation.value, other.size());
            const std::size_t length = std::min(other.size() - from, max_size - at);
            bytes.resize(at);
            bytes.insert(bytes.end(), other.begin() + static_cast<std::ptrdiff_t>(from),
                         other.begin() + static_cast<std::ptrdiff_t>(from + length));
            break;
        }
        case MutationKind::InterestingValue: {
            const auto values = interesting_values();
            const std::uint32_t number = values[(mutation.value / 2) % values.size()];
            const bool big_endian = mutation.value % 2 == 1;
            const std::size_t width = mutation.length == 1 || mutation.length == 2 ? mutation.length : 4;
            for (std::size_t i = 0; i < width && i < after; ++i) {
                const std::size_t shift = 8 * (big_endian ? width - 1 - i : i);
                bytes[at + i] = static_cast<std::uint8_t>(number >> shift);
            }
            break;
        }
    }
}

void mutate_once(SeededGenerator& generator, std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> other,
                 std::size_t max_size) {
    constexpr std::size_t kKinds = static_cast<std::size_t>(MutationKind::InterestingValue) + 1;
    Mutation mutation{};
    mutation.kind = static_cast<MutationKind>(generator.below(kKinds));
    // An empty input can only grow.
    if (bytes.empty() && mutation.kind != MutationKind::Splice) {
        mutation.kind = MutationKind::InsertBytes;
    }
    const bool inserts = mutation.kind == MutationKind::InsertBytes || mutation.kind == MutationKind::Splice;
    mutation.at = generator.below(bytes.size() + (inserts ? 1 : 0));
    // Short runs mostly: a reader's fields are a few bytes wide, and a long run of one byte is
    // still reachable by stacking them.
    mutation.length = 1 + generator.below(mutation.kind == MutationKind::InterestingValue ? 4 : 16);
    mutation.value = generator.next();
    if (mutation.kind == MutationKind::Splice) {
        mutation.value = generator.below(other.size() + 1);
    }
    apply_mutation(mutation, bytes, other, max_size);
}

}  // namespace test_support::fuzz
