// Memory and string routines on guest memory. The game's copies, fills and compares move words and
// 32-byte blocks once the addresses allow it; that only changes their speed, so these work byte by
// byte in the same direction.
#include "game/section00/strings.h"

#include "game/section00/printf.h"
#include "runtime/guest_call.h"
#include "runtime/guest_record.h"
#include "runtime/os_calls.h"

namespace game::section00 {

std::uint32_t guest_strchr(const GuestMemory& mem, std::uint32_t string, std::int8_t character) {
    for (std::uint32_t p = string;; ++p) {
        const std::int8_t c = mem.s8(p);
        if (c == character) {
            return p;
        }
        if (c == 0) {
            return 0;
        }
    }
}

std::uint32_t guest_strlen(const GuestMemory& mem, std::uint32_t string) {
    std::uint32_t length = 0;
    while (mem.u8(string + length) != 0) {
        ++length;
    }
    return length;
}

void guest_memcpy(const GuestMemory& mem, std::uint32_t destination, std::uint32_t source, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        mem.set_u8(destination + i, mem.u8(source + i));
    }
}

void call_copy_bytes(std::uint8_t* rdram, guest_context* ctx, std::uint32_t from, std::uint32_t to,
                     std::uint32_t count) {
    GuestCall{rdram, ctx}.arg(from).arg(to).arg(count).call(velm_copy_bytes);
}

}  // namespace game::section00

using namespace game::section00;

namespace {

struct ViStateRecord : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint16_t> flags{this, 0x00};
    GuestField<float> y_scale{this, 0x24};
};

constexpr std::uint16_t kViYScaleChanged = 0x0004;

}  // namespace

// Copies as if through a temporary buffer: backward when the destination overlaps the source's end.
void velm_copy_bytes(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t source = args.u32(0);
    const std::uint32_t destination = args.u32(1);
    const std::uint32_t count = args.u32(2);
    guest_return(ctx, destination);
    if (count == 0 || source == destination) {
        return;
    }
    if (destination < source || destination >= source + count) {
        guest_memcpy(mem, destination, source, count);
        return;
    }
    for (std::uint32_t i = count; i-- > 0;) {
        mem.set_u8(destination + i, mem.u8(source + i));
    }
}

void velm_zero_bytes(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    GuestMemory{rdram}.fill(args.u32(0), 0, args.u32(1));
}

void velm_memset(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    GuestMemory{rdram}.fill(args.u32(0), static_cast<std::uint8_t>(args.u32(1)), args.u32(2));
    guest_return(ctx, args.u32(0));
}

void velm_bytes_differ(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t a = args.u32(0);
    const std::uint32_t b = args.u32(1);
    const std::uint32_t count = args.u32(2);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (mem.u8(a + i) != mem.u8(b + i)) {
            guest_return(ctx, 1);
            return;
        }
    }
    guest_return(ctx, 0);
}

void velm_strchr(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_return(ctx, guest_strchr(GuestMemory{rdram}, args.u32(0), static_cast<std::int8_t>(args.u32(1))));
}

void velm_strlen(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, guest_strlen(GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)));
}

void velm_memcpy(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_memcpy(GuestMemory{rdram}, args.u32(0), args.u32(1), args.u32(2));
    guest_return(ctx, args.u32(0));
}

// The values after the format are made contiguous with the caller's stack arguments by homing
// a1-a3, so the print engine walks them as one array from the caller's sp+8.
void velm_sprintf(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t buffer = args.u32(0);
    const std::uint32_t format = args.u32(1);
    args.home_register_arguments(1);
    const std::int32_t n = GuestCall{rdram, ctx}
                               .arg(fn::velm_sprintf_sink)
                               .arg(buffer)
                               .arg(format)
                               .arg(args.slot_address(2))
                               .call(velm_print_format)
                               .s_v0();
    if (n >= 0) {
        mem.set_u8(buffer + static_cast<std::uint32_t>(n), 0);
    }
    guest_return_s32(ctx, n);
}

void velm_sprintf_sink(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t destination = args.u32(0);
    const std::uint32_t count = args.u32(2);
    GuestCall{rdram, ctx}.arg(destination).arg(args.u32(1)).arg(count).call(velm_memcpy);
    guest_return(ctx, destination + count);
}

// Interrupts are off around the update so no other guest thread sees half a change.
void velm_vi_set_y_scale(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const float scale = GuestArgs{rdram, ctx}.f12();
    const std::uint32_t previous = GuestCall{rdram, ctx}.call(si_disable_interrupts_runtime).v0();
    const ViStateRecord state{mem, mem.u32(kViStateRecordPointer)};
    state.y_scale = scale;
    state.flags = static_cast<std::uint16_t>(state.flags | kViYScaleChanged);
    GuestCall{rdram, ctx}.arg(previous).call(si_restore_interrupts_runtime);
}
