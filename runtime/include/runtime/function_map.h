#pragma once
// The map from guest function addresses to host functions behind every indirect call of the game:
// open addressing with linear probing over a power-of-two table, so a lookup is a multiply, a mask
// and usually one compare, with no lock and no allocation.

#include "runtime/guest_context.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace runtime {

class FunctionMap {
public:
    FunctionMap() { slots_.resize(kInitialCapacity); }

    guest_func find(std::uint32_t address) const {
        for (std::size_t i = home(address);; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.func == nullptr) {
                return nullptr;
            }
            if (slot.address == address) {
                return slot.func;
            }
        }
    }

    void insert_or_replace(std::uint32_t address, guest_func func);
    void erase(std::uint32_t address);
    void clear();
    std::size_t size() const { return count_; }

private:
    struct Slot {
        std::uint32_t address = 0;
        guest_func func = nullptr;  // null marks an empty slot
    };
    static constexpr std::size_t kInitialCapacity = 1024;

    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t home(std::uint32_t address) const {
        // Fibonacci hashing spreads the word-aligned, clustered guest addresses over the table.
        return static_cast<std::size_t>((address * 0x9E3779B1u) >> 7) & mask();
    }
    void grow();

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace runtime
