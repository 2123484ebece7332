#pragma once
// The mutations of the fuzz targets' short runs (test_support/fuzz_driver.h): each turns one input
// into a nearby one, never past a given size, and every choice comes from one seeded generator, so
// a seed names the whole sequence of inputs a run tries.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace test_support::fuzz {

// SplitMix64: small, fast and with published reference values, so a seed means the same sequence
// on every machine and compiler.
class SeededGenerator {
public:
    explicit SeededGenerator(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // A value in [0, bound); 0 when bound is 0.
    std::size_t below(std::size_t bound);

private:
    std::uint64_t state_;
};

enum class MutationKind : std::uint8_t {
    FlipBit,           // bit `value` % 8 of the byte at `at`
    SetByte,           // the byte at `at` becomes `value`
    InsertBytes,       // `length` bytes of `value` go in before `at`
    EraseBytes,        // `length` bytes from `at` go
    Splice,            // from `at` on, the bytes of the other input from its offset `value` replace the rest
    InterestingValue,  // a boundary number of `length` bytes (1, 2 or 4), value index `value`, at `at`
};

struct Mutation {
    MutationKind kind;
    std::size_t at;
    std::size_t length;
    std::uint64_t value;
};

// The boundary numbers the InterestingValue mutation writes, little- or big-endian by the value
// index's parity, so lengths and offsets read either way see them.
std::span<const std::uint32_t> interesting_values();

// Applies one mutation; whatever its fields say, `bytes` stays at most `max_size` bytes long and
// positions past its end are clamped to it. `other` is the second input a splice takes from.
void apply_mutation(const Mutation& mutation, std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> other,
                    std::size_t max_size);

// Draws a mutation that fits `bytes` of `size`, and applies it.
void mutate_once(SeededGenerator& generator, std::vector<std::uint8_t>& bytes, std::span<const std::uint8_t> other,
                 std::size_t max_size);

}  // namespace test_support::fuzz
