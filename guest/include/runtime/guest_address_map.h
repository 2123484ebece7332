#pragma once
// The console's address map as the host lays it out: where guest RAM starts, how much of it the
// host maps, and the KSEG classes of an address. Every side names the RAM base from here, whether
// it converts an address, bounds a record inside the 8 MiB or biases the recompiler's base register.

#include <cstddef>
#include <cstdint>

constexpr std::uint32_t kGuestRamBase = 0x80000000u;
constexpr std::size_t kGuestRamWindow = 0x20000000u;          // readable and writable
constexpr std::size_t kGuestRamReservation = 0x100000000ull;  // 4 GiB, the rest no access
// One past the window's last byte, as a 64-bit address so that address + size cannot wrap.
constexpr std::uint64_t kGuestRamEnd = kGuestRamBase + std::uint64_t{kGuestRamWindow};
// No-access address space on either side of the reservation: a doubleword at the reservation's
// last word runs 4 bytes past its end, and a negative offset added after the bias runs before its
// start; both fault instead of reaching whatever the host maps next to it.
constexpr std::size_t kGuestRamGuard = 0x10000u;

// KSEG classes of the console's address map.
constexpr std::uint32_t guest_physical_address(std::uint32_t address) {
    return (address >= kGuestRamBase && address < 0xC0000000u) ? (address & 0x1FFFFFFFu) : address;
}
constexpr std::uint32_t kGuestRdramSize = 0x800000u;
constexpr std::uint64_t kGuestRdramEnd = kGuestRamBase + std::uint64_t{kGuestRdramSize};
// The upper half of the 8 MiB is the expansion memory: the console's base 4 MiB end here.
constexpr std::uint32_t kGuestExpansionRamBase = kGuestRamBase + kGuestRdramSize / 2;

// Whether a guest range read from data a mod may patch lies in the window the host maps (reading
// past the console's 8 MiB there gives zeros, not a host fault) or in the console's own RDRAM.
// Neither wraps, whatever the size.
constexpr bool guest_range_in_window(std::uint64_t address, std::uint64_t bytes) {
    return address >= kGuestRamBase && address <= kGuestRamEnd && bytes <= kGuestRamEnd - address;
}
constexpr bool guest_range_in_rdram(std::uint64_t address, std::uint64_t bytes) {
    return address >= kGuestRamBase && address <= kGuestRdramEnd && bytes <= kGuestRdramEnd - address;
}
// A RAM address as a DMA engine takes it: physical below 8 MiB, or the uncached KSEG1 view of the
// same 8 MiB, becomes its cached KSEG0 twin (the same bytes); other addresses stay as given.
constexpr std::uint32_t guest_kseg0_ram_address(std::uint32_t address) {
    if (address < kGuestRdramSize) {
        return address | kGuestRamBase;
    }
    if (address >= 0xA0000000u && address - 0xA0000000u < kGuestRdramSize) {
        return address - 0x20000000u;
    }
    return address;
}
