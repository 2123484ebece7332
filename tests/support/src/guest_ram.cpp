#include "test_support/guest_ram.h"

#include "runtime/guest_ram_reservation.h"

#include <cstring>
#include <stdexcept>

namespace test_support {

GuestRam::GuestRam() : rdram_(runtime::reserve_guest_ram()) {
    if (rdram_ == nullptr) {
        throw std::runtime_error("cannot reserve guest RAM for the test");
    }
}

GuestRam::~GuestRam() { runtime::release_guest_ram(rdram_); }

void GuestRam::clear(std::uint32_t address, std::uint32_t size) const { mem().fill(address, 0, size); }

void GuestRam::write_words(std::uint32_t address, std::initializer_list<std::uint32_t> words) const {
    for (std::uint32_t word : words) {
        mem().set_u32(address, word);
        address += 4;
    }
}

void GuestRam::write_bytes(std::uint32_t address, const std::vector<std::uint8_t>& bytes) const {
    mem().write_be(address, bytes);
}

std::vector<std::uint32_t> GuestRam::read_words(std::uint32_t address, std::size_t count) const {
    std::vector<std::uint32_t> words(count);
    for (auto& word : words) {
        word = mem().u32(address);
        address += 4;
    }
    return words;
}

std::vector<std::uint8_t> GuestRam::read_bytes(std::uint32_t address, std::size_t count) const {
    std::vector<std::uint8_t> bytes(count);
    mem().read_be(address, bytes);
    return bytes;
}

}  // namespace test_support
