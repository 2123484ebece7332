#include "runtime/guest_ram_reservation.h"

#include "platform/virtual_memory.h"

namespace runtime {

std::uint8_t* reserve_guest_ram(std::size_t read_write_size) {
    auto* rdram =
        static_cast<std::uint8_t*>(platform::reserve_guarded_address_space(kGuestRamReservation, kGuestRamGuard));
    if (rdram == nullptr) {
        return nullptr;
    }
    if (!platform::commit_read_write(rdram, read_write_size)) {
        platform::release_guarded_address_space(rdram, kGuestRamReservation, kGuestRamGuard);
        return nullptr;
    }
    return rdram;
}

bool release_guest_ram(std::uint8_t* rdram) {
    return platform::release_guarded_address_space(rdram, kGuestRamReservation, kGuestRamGuard);
}

}  // namespace runtime
