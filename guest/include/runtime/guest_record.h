#pragma once
// Typed views of guest records: a record names each field once, with its offset and width, and the
// code reads `thread.priority` or writes `thread.priority = 5` instead of scattering offsets.
//
//   struct velm_os_thread : GuestRecord {
//       static constexpr std::uint32_t kSize = 0x1B0;
//       using GuestRecord::GuestRecord;
//       GuestField<std::uint32_t> next{this, 0x00};
//       GuestField<std::int32_t> priority{this, 0x04};
//       GuestArrayField<std::uint32_t, 4> saved{this, 0x08};       // saved[i]
//       GuestRecordArray<velm_os_timer, 2> timers{this, 0x20};     // timers[i] is a velm_os_timer
//   };
//   velm_os_thread thread{mem, address};
//   if (thread.priority > 10) thread.next = 0;
//
// A record that declares its guest size as kSize has every field checked at compile time to lie
// inside it; the offset is a constant, so a field past the end does not compile. A record that
// extends another with fields past its end declares its own kSize. An array's index
// is checked in debug builds.

#include "runtime/guest_memory.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

struct GuestFieldLocation {
    GuestMemory mem;
    std::uint32_t address;
};

// A field's offset in its record, `width` bytes wide; where the record declares kSize, the
// field must end inside it. The constructor runs at compile time, so a misplaced field is a
// compile error at its declaration.
template <std::uint32_t Width, typename Record>
struct GuestFieldOffsetIn {
    consteval GuestFieldOffsetIn(std::uint32_t offset) : value(offset) {
        if constexpr (requires { Record::kSize; }) {
            if (offset + Width > Record::kSize) {
                throw "a field lies past the end of its record";
            }
        }
    }
    std::uint32_t value;
};
// The record is taken from the field's `this`, never from the offset.
template <std::uint32_t Width, typename Record>
using GuestFieldOffset = std::type_identity_t<GuestFieldOffsetIn<Width, Record>>;

// An index past an array reads the neighbouring bytes on the console, and a release build does the
// same; a debug build ends the program there, since in translated code it is nearly always a fault
// of the translation.
#ifdef NDEBUG
inline constexpr bool kGuestIndexChecks = false;
#else
inline constexpr bool kGuestIndexChecks = true;
#endif

inline void guest_check_index(std::uint32_t address, std::uint32_t index, std::uint32_t count) {
    if (kGuestIndexChecks && index >= count) {
        std::fprintf(stderr, "guest array at 0x%08X: index %u past its %u elements\n", address, index, count);
        std::abort();
    }
}

template <typename T>
class GuestField {
public:
    explicit GuestField(GuestFieldLocation location) : mem_(location.mem), address_(location.address) {}
    GuestField(GuestMemory mem, std::uint32_t address) : mem_(mem), address_(address) {}
    template <typename Record>
    GuestField(const Record* record, GuestFieldOffset<sizeof(T), Record> offset)
        : mem_(record->memory()), address_(record->address() + offset.value) {}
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

// Elements one after another, Stride bytes apart: fields (GuestField<T>) or records, as many as
// the game keeps at run time (a count in a header, a table's length). `entries[i]` is the i-th
// element's view.
template <typename Element, std::uint32_t Stride>
class GuestSpan {
public:
    static constexpr std::uint32_t kStride = Stride;

    GuestSpan(GuestMemory mem, std::uint32_t address, std::uint32_t count)
        : mem_(mem), address_(address), count_(count) {}
    // The elements start at a fixed offset of a record, which holds their count.
    template <typename Record>
    GuestSpan(const Record* record, GuestFieldOffset<0, Record> offset, std::uint32_t count)
        : GuestSpan(record->memory(), record->address() + offset.value, count) {}

    Element operator[](std::uint32_t i) const {
        guest_check_index(address_, i, count_);
        return Element{mem_, address_ + Stride * i};
    }
    std::uint32_t size() const { return count_; }
    std::uint32_t address() const { return address_; }

private:
    GuestMemory mem_;
    std::uint32_t address_;
    std::uint32_t count_;
};

// Count records of a fixed number, anywhere in guest memory (a table of the game's data) or as a
// field of another record: `slots[i]` is the i-th record's view. Stride is the record's kSize
// unless the game leaves gaps.
template <typename Record, std::uint32_t Count, std::uint32_t Stride = Record::kSize>
class GuestRecordArray : public GuestSpan<Record, Stride> {
public:
    static constexpr std::uint32_t kCount = Count;

    GuestRecordArray(GuestMemory mem, std::uint32_t address) : GuestSpan<Record, Stride>(mem, address, Count) {}
    template <typename Outer>
    GuestRecordArray(const Outer* record, GuestFieldOffset<Count * Stride, Outer> offset)
        : GuestSpan<Record, Stride>(record->memory(), record->address() + offset.value, Count) {}
};

template <typename Record, std::uint32_t Stride = Record::kSize>
using GuestRecordSpan = GuestSpan<Record, Stride>;

// Count values of T as a field of a record, Stride bytes apart (the value's own width unless the
// game interleaves something): `counter[i]` is the i-th value's GuestField.
template <typename T, std::uint32_t Count, std::uint32_t Stride = sizeof(T)>
class GuestArrayField : public GuestSpan<GuestField<T>, Stride> {
public:
    static constexpr std::uint32_t kCount = Count;

    template <typename Record>
    GuestArrayField(const Record* record, GuestFieldOffset<(Count - 1) * Stride + sizeof(T), Record> offset)
        : GuestSpan<GuestField<T>, Stride>(record->memory(), record->address() + offset.value, Count) {}
    GuestArrayField(const GuestArrayField&) = delete;

    std::array<T, Count> get() const {
        std::array<T, Count> values{};
        for (std::uint32_t i = 0; i < Count; ++i) {
            values[i] = (*this)[i];
        }
        return values;
    }
    const GuestArrayField& operator=(const GuestArrayField& other) const { return *this = other.get(); }
    const GuestArrayField& operator=(const std::array<T, Count>& values) const {
        for (std::uint32_t i = 0; i < Count; ++i) {
            (*this)[i] = values[i];
        }
        return *this;
    }
};

// Values of T the game keeps at run time in a table a record points to (a node's children).
template <typename T>
using GuestValueSpan = GuestSpan<GuestField<T>, sizeof(T)>;

// A further name the game's documentation gives a field: `other_name` is the very field `name`,
// declared after it, so a grep of either name finds it.
//   GuestField<std::uint8_t> matrix_valid{this, 0x6A};
//   VELM_FIELD_NAME_ALIAS(collision_box_active, matrix_valid);
#define VELM_FIELD_NAME_ALIAS(other_name, name) const decltype(name)& other_name = name

class GuestRecord {
public:
    GuestRecord(GuestMemory mem, std::uint32_t address) : mem_(mem), address_(address) {}
    GuestRecord(std::uint8_t* rdram, std::uint32_t address) : mem_(rdram), address_(address) {}

    std::uint32_t address() const { return address_; }
    GuestMemory memory() const { return mem_; }

protected:
    // A place computed at run time; a field at a fixed offset is declared {this, offset} instead.
    GuestFieldLocation at(std::uint32_t offset) const { return {mem_, address_ + offset}; }

private:
    GuestMemory mem_;
    std::uint32_t address_;
};
