#pragma once
// A 4x4 float matrix in guest memory: 16 f32, row-major, row vectors (a point is p x M, row 3 the
// translation), element [row][column] at 16 row + 4 column.

#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section00 {

class FloatMatrix {
public:
    static constexpr std::uint32_t kBytes = 64;

    FloatMatrix(GuestMemory mem, std::uint32_t address) : mem_(mem), address_(address) {}
    float operator()(unsigned row, unsigned column) const { return mem_.f32(element(row, column)); }
    void set(unsigned row, unsigned column, float v) const { mem_.set_f32(element(row, column), v); }
    std::uint32_t address() const { return address_; }

private:
    std::uint32_t element(unsigned row, unsigned column) const { return address_ + 16u * row + 4u * column; }
    GuestMemory mem_;
    std::uint32_t address_;
};

}  // namespace game::section00
