#pragma once
// A work copy of the console's 8 MiB of RAM on which native code runs game code on the side (the
// cutscene timeline's images, the UI frame's evaluation image). It is laid out as guest RAM is: a
// 4 GiB reservation whose first 8 MiB are readable and writable, the rest no access. A game access
// at or above 0x80800000 on the image (the cartridge handle, mod code from 0x81000000, a stray
// pointer) therefore faults into the fatal-signal report with its guest address, never into host
// memory next to a plain buffer.

#include <cstdint>

namespace runtime {

class GuestRamImage {
public:
    // Throws std::bad_alloc when the address space cannot be reserved.
    GuestRamImage();
    ~GuestRamImage();
    GuestRamImage(const GuestRamImage&) = delete;
    GuestRamImage& operator=(const GuestRamImage&) = delete;

    // The image's guest RAM base, as the game's functions take it.
    std::uint8_t* rdram() const { return rdram_; }

    // The 8 MiB from 0x80000000 of `rdram` into the image, and back.
    void copy_from(const std::uint8_t* rdram) const;
    void copy_to(std::uint8_t* rdram) const;

    // Exchanges the two images' memory without copying it.
    void swap(GuestRamImage& other) noexcept;

private:
    std::uint8_t* rdram_;
};

}  // namespace runtime
