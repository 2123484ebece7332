#pragma once
// Typed views of guest records: a record names each field once, with its offset and width, and the
// code reads `thread.priority` or writes `thread.priority = 5` instead of scattering offsets.
//
//   struct velm_os_thread : GuestRecord {
//       using GuestRecord::GuestRecord;
//       GuestField<std::uint32_t> next{at(0x00)};
//       GuestField<std::int32_t> priority{at(0x04)};
//   };
//   velm_os_thread thread{mem, address};
//   if (thread.priority > 10) thread.next = 0;

#include "runtime/guest_memory.h"

#include <cstdint>
#include <type_traits>

struct GuestFieldLocation {
    GuestMemory mem;
    std::uint32_t address;
};

template <typename T>
class GuestField {
public:
    explicit GuestField(GuestFieldLocation location) : mem_(location.mem), address_(location.address) {}
    GuestField(const GuestField&) = delete;

    T get() const {
        if constexpr (std::is_same_v<T, std::uint8_t>)
            return mem_.u8(address_);
        else if constexpr (std::is_same_v<T, std::int8_t>)
            return mem_.s8(address_);
        else if constexpr (std::is_same_v<T, std::uint16_t>)
            return mem_.u16(address_);
        else if constexpr (std::is_same_v<T, std::int16_t>)
            return mem_.s16(address_);
        else if constexpr (std::is_same_v<T, std::uint32_t>)
            return mem_.u32(address_);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return mem_.s32(address_);
        else if constexpr (std::is_same_v<T, std::uint64_t>)
            return mem_.u64(address_);
        else if constexpr (std::is_same_v<T, std::int64_t>)
            return mem_.s64(address_);
        else if constexpr (std::is_same_v<T, float>)
            return mem_.f32(address_);
        else if constexpr (std::is_same_v<T, double>)
            return mem_.f64(address_);
        else
            static_assert(!sizeof(T), "unsupported guest field type");
    }
    void set(T v) const {
        if constexpr (std::is_same_v<T, std::uint8_t>)
            mem_.set_u8(address_, v);
        else if constexpr (std::is_same_v<T, std::int8_t>)
            mem_.set_s8(address_, v);
        else if constexpr (std::is_same_v<T, std::uint16_t>)
            mem_.set_u16(address_, v);
        else if constexpr (std::is_same_v<T, std::int16_t>)
            mem_.set_s16(address_, v);
        else if constexpr (std::is_same_v<T, std::uint32_t>)
            mem_.set_u32(address_, v);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            mem_.set_s32(address_, v);
        else if constexpr (std::is_same_v<T, std::uint64_t>)
            mem_.set_u64(address_, v);
        else if constexpr (std::is_same_v<T, std::int64_t>)
            mem_.set_s64(address_, v);
        else if constexpr (std::is_same_v<T, float>)
            mem_.set_f32(address_, v);
        else if constexpr (std::is_same_v<T, double>)
            mem_.set_f64(address_, v);
        else
            static_assert(!sizeof(T), "unsupported guest field type");
    }

    operator T() const { return get(); }
    const GuestField& operator=(T v) const {
        set(v);
        return *this;
    }
    const GuestField& operator=(const GuestField& other) const {
        set(other.get());
        return *this;
    }

    std::uint32_t address() const { return address_; }

private:
    GuestMemory mem_;
    std::uint32_t address_;
};

class GuestRecord {
public:
    GuestRecord(GuestMemory mem, std::uint32_t address) : mem_(mem), address_(address) {}
    GuestRecord(std::uint8_t* rdram, std::uint32_t address) : mem_(rdram), address_(address) {}

    std::uint32_t address() const { return address_; }
    GuestMemory memory() const { return mem_; }

protected:
    GuestFieldLocation at(std::uint32_t offset) const { return {mem_, address_ + offset}; }

private:
    GuestMemory mem_;
    std::uint32_t address_;
};
