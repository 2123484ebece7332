#pragma once
// The RSP's 4 KiB data memory. The image keeps the word-swapped byte order of guest RAM (byte A at
// index A ^ 3, so aligned words are host-order words), which lets the task runner fill it with
// plain word copies. This accessor is the only code that knows that rule and the 12-bit wrap:
// halfwords and words are composed big-endian from single bytes, so unaligned accesses work and an
// access that runs past 0xFFF continues at 0x000, exactly as on the RSP.

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr std::uint32_t kRspDmemSize = 0x1000;
constexpr std::uint32_t kRspDmemAddressMask = kRspDmemSize - 1;

class RspDmem {
public:
    explicit RspDmem(std::uint8_t* image) : image_(image) {}

    std::uint8_t* image() const { return image_; }

    std::uint8_t u8(std::uint32_t a) const { return image_[(a & kRspDmemAddressMask) ^ 3]; }
    void set_u8(std::uint32_t a, std::uint8_t v) const { image_[(a & kRspDmemAddressMask) ^ 3] = v; }

    // An even address's halfword and an aligned word lie inside one host word and are read whole.
    std::uint16_t u16(std::uint32_t a) const {
        if ((a & 1) == 0) {
            return load<std::uint16_t>((a & kRspDmemAddressMask) ^ 2);
        }
        return static_cast<std::uint16_t>((u8(a) << 8) | u8(a + 1));
    }
    std::int16_t s16(std::uint32_t a) const { return static_cast<std::int16_t>(u16(a)); }
    std::uint32_t u32(std::uint32_t a) const {
        if ((a & 3) == 0) {
            return load<std::uint32_t>(a & kRspDmemAddressMask);
        }
        return (static_cast<std::uint32_t>(u16(a)) << 16) | u16(a + 2);
    }

    void set_u16(std::uint32_t a, std::uint16_t v) const {
        if ((a & 1) == 0) {
            store((a & kRspDmemAddressMask) ^ 2, v);
            return;
        }
        set_u8(a, static_cast<std::uint8_t>(v >> 8));
        set_u8(a + 1, static_cast<std::uint8_t>(v));
    }
    void set_u32(std::uint32_t a, std::uint32_t v) const {
        if ((a & 3) == 0) {
            store(a & kRspDmemAddressMask, v);
            return;
        }
        set_u16(a, static_cast<std::uint16_t>(v >> 16));
        set_u16(a + 2, static_cast<std::uint16_t>(v));
    }

    // Host address of an aligned word: 16 bytes from a 16-byte aligned address are four host words.
    std::uint8_t* word_at(std::uint32_t a) const { return image_ + (a & kRspDmemAddressMask & ~std::uint32_t{3}); }

    // The whole words of the run hold its bytes in some order, so they are set as one run of host
    // memory (two where DMEM wraps); only the bytes before the first word and after the last go
    // one by one.
    void fill(std::uint32_t a, std::uint8_t value, std::uint32_t count) const {
        std::uint32_t i = 0;
        for (; i < count && ((a + i) & 3) != 0; ++i) {
            set_u8(a + i, value);
        }
        while (count - i >= 4) {
            const std::uint32_t at = (a + i) & kRspDmemAddressMask;
            const std::uint32_t words = (count - i) & ~std::uint32_t{3};
            const std::uint32_t run = words < kRspDmemSize - at ? words : kRspDmemSize - at;
            std::memset(image_ + at, value, run);
            i += run;
        }
        for (; i < count; ++i) {
            set_u8(a + i, value);
        }
    }

private:
    template <typename T>
    T load(std::uint32_t index) const {
        T v;
        std::memcpy(&v, image_ + index, sizeof v);
        return v;
    }
    template <typename T>
    void store(std::uint32_t index, T v) const {
        std::memcpy(image_ + index, &v, sizeof v);
    }

    std::uint8_t* image_;
};
