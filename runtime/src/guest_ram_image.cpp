#include "runtime/guest_ram_image.h"

#include "runtime/fatal_signal_report.h"
#include "runtime/guest_memory.h"

#include "platform/virtual_memory.h"

#include <cstring>
#include <new>
#include <utility>

namespace runtime {

GuestRamImage::GuestRamImage()
    : rdram_(
          static_cast<std::uint8_t*>(platform::reserve_guarded_address_space(kGuestRamReservation, kGuestRamGuard))) {
    if (rdram_ == nullptr) {
        throw std::bad_alloc();
    }
    if (!platform::commit_read_write(rdram_, kGuestRdramSize)) {
        platform::release_guarded_address_space(rdram_, kGuestRamReservation, kGuestRamGuard);
        throw std::bad_alloc();
    }
    add_fatal_report_guest_image(rdram_);
}

GuestRamImage::~GuestRamImage() {
    remove_fatal_report_guest_image(rdram_);
    platform::release_guarded_address_space(rdram_, kGuestRamReservation, kGuestRamGuard);
}

// Guest address 0x80000000 is the image's first byte, and each word keeps the host order guest
// RAM keeps, so the 8 MiB move as they stand.
void GuestRamImage::copy_from(const std::uint8_t* rdram) const { std::memcpy(rdram_, rdram, kGuestRdramSize); }

void GuestRamImage::copy_to(std::uint8_t* rdram) const { std::memcpy(rdram, rdram_, kGuestRdramSize); }

void GuestRamImage::swap(GuestRamImage& other) noexcept { std::swap(rdram_, other.rdram_); }

}  // namespace runtime
