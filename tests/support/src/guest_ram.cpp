#include "test_support/guest_ram.h"

#include "platform/virtual_memory.h"

#include <cstring>
#include <stdexcept>

namespace test_support {

GuestRam::GuestRam() {
    rdram_ = static_cast<std::uint8_t*>(platform::reserve_guarded_address_space(kGuestRamReservation, kGuestRamGuard));
    if (rdram_ == nullptr || !platform::commit_read_write(rdram_, kGuestRamWindow)) {
        throw std::runtime_error("cannot reserve guest RAM for the test");
    }
}

GuestRam::~GuestRam() { platform::release_guarded_address_space(rdram_, kGuestRamReservation, kGuestRamGuard); }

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
