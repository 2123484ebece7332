#include "runtime/guest_ram_image.h"

#include "runtime/fatal_signal_report.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_ram_reservation.h"

#include <cstring>
#include <new>
#include <utility>

namespace runtime {

GuestRamImage::GuestRamImage() : rdram_(reserve_guest_ram(kGuestRdramSize)) {
    if (rdram_ == nullptr) {
        throw std::bad_alloc();
    }
    add_fatal_report_guest_image(rdram_);
}

GuestRamImage::~GuestRamImage() {
    remove_fatal_report_guest_image(rdram_);
    release_guest_ram(rdram_);
}

// Guest address 0x80000000 is the image's first byte, and each word keeps the host order guest
// RAM keeps, so the 8 MiB move as they stand.
void GuestRamImage::copy_from(const std::uint8_t* rdram) const { std::memcpy(rdram_, rdram, kGuestRdramSize); }

void GuestRamImage::copy_to(std::uint8_t* rdram) const { std::memcpy(rdram, rdram_, kGuestRdramSize); }

void GuestRamImage::swap(GuestRamImage& other) noexcept { std::swap(rdram_, other.rdram_); }

}  // namespace runtime
