#pragma once
// Guest RAM for tests: the same 4 GiB reservation with a 512 MiB read/write window the runtime
// makes, so an access outside the window faults in tests exactly as in the program.

#include "runtime/guest_memory.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace test_support {

class GuestRam {
public:
    GuestRam();
    ~GuestRam();
    GuestRam(const GuestRam&) = delete;
    GuestRam& operator=(const GuestRam&) = delete;

    std::uint8_t* rdram() const { return rdram_; }
    GuestMemory mem() const { return GuestMemory{rdram_}; }

    // Zeroes [address, address + size).
    void clear(std::uint32_t address, std::uint32_t size) const;
    // Writes words or bytes in guest order starting at `address`.
    void write_words(std::uint32_t address, std::initializer_list<std::uint32_t> words) const;
    void write_bytes(std::uint32_t address, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint32_t> read_words(std::uint32_t address, std::size_t count) const;
    std::vector<std::uint8_t> read_bytes(std::uint32_t address, std::size_t count) const;

private:
    std::uint8_t* rdram_;
};

}  // namespace test_support
