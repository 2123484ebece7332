#pragma once
// The guest register file every translated function, hook and OS-call replacement receives with
// the guest RAM base. Its layout is fixed: natives copy it whole and mods read it by offset.

#include <cstddef>
#include <cstdint>

union guest_fpr {
    std::uint64_t u64;
    double d;
    struct {
        union {
            float fl;
            std::uint32_t u32l;
        };
        std::uint32_t u32h;
    };
};
static_assert(sizeof(guest_fpr) == 8);

struct guest_context {
    std::uint64_t r[32];        // r0..r31; 32-bit results sign-extended
    guest_fpr f[32];            // f0..f31; a single occupies the low half of its slot
    std::uint64_t reserved[2];  // HI/LO live in the translated functions' own locals
    std::uint32_t* f_odd;       // where odd single registers live (see guest_fpr_s)
    std::uint32_t status_reg;   // COP0 status
    std::uint8_t fr_mode;       // 1 when status bit 26 (FR) is set
    std::uint8_t pad[3];

    // `{}` still zeroes every member. A copy points its odd-register pointer into its own
    // registers: a plain copy kept the source's, so the copy's odd singles were the source's.
    guest_context() = default;
    guest_context(const guest_context& other) { copy_from(other); }
    guest_context& operator=(const guest_context& other) {
        if (this != &other) {
            copy_from(other);
        }
        return *this;
    }

private:
    void copy_from(const guest_context& other) {
        __builtin_memcpy(r, other.r, sizeof r);
        __builtin_memcpy(f, other.f, sizeof f);
        __builtin_memcpy(reserved, other.reserved, sizeof reserved);
        status_reg = other.status_reg;
        fr_mode = other.fr_mode;
        __builtin_memcpy(pad, other.pad, sizeof pad);
        f_odd = other.f_odd == nullptr ? nullptr : fr_mode != 0 ? &f[1].u32l : &f[0].u32h;
    }
};

static_assert(offsetof(guest_context, r) == 0);
static_assert(offsetof(guest_context, f) == 256);
static_assert(offsetof(guest_context, reserved) == 512);
static_assert(offsetof(guest_context, f_odd) == 528);
static_assert(offsetof(guest_context, status_reg) == 536);
static_assert(offsetof(guest_context, fr_mode) == 540);
static_assert(sizeof(guest_context) == 544);

using guest_func = void (*)(std::uint8_t* rdram, guest_context* ctx);

// Register numbers by their ABI names.
namespace reg {
enum : unsigned {
    zero = 0,
    at = 1,
    v0 = 2,
    v1 = 3,
    a0 = 4,
    a1 = 5,
    a2 = 6,
    a3 = 7,
    t0 = 8,
    t1 = 9,
    t2 = 10,
    t3 = 11,
    t4 = 12,
    t5 = 13,
    t6 = 14,
    t7 = 15,
    s0 = 16,
    s1 = 17,
    s2 = 18,
    s3 = 19,
    s4 = 20,
    s5 = 21,
    s6 = 22,
    s7 = 23,
    t8 = 24,
    t9 = 25,
    k0 = 26,
    k1 = 27,
    gp = 28,
    sp = 29,
    fp = 30,
    s8 = 30,
    ra = 31,
};
}  // namespace reg

constexpr std::uint32_t kStatusFrBit = 1u << 26;

// A 32-bit value as the guest keeps it in a 64-bit register.
constexpr std::uint64_t guest_sext32(std::uint32_t value) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(value)));
}

// Points the odd-register pointer where the FR flag says: the high half of f0 in the paired mode
// (FR = 0), f1's own slot otherwise. Called on a fresh context and when the mode changes.
inline void guest_context_set_fr_mode(guest_context* ctx, bool fr) {
    ctx->fr_mode = fr ? 1 : 0;
    ctx->f_odd = fr ? &ctx->f[1].u32l : &ctx->f[0].u32h;
}

// Whether two contexts hold the same registers in the same mode (each odd-register pointer points
// into its own context).
inline bool guest_registers_equal(const guest_context& a, const guest_context& b) {
    return __builtin_memcmp(&a, &b, offsetof(guest_context, f_odd)) == 0 && a.status_reg == b.status_reg &&
           a.fr_mode == b.fr_mode;
}

// A zeroed context in the state after boot: FR = 0, odd registers paired.
inline void guest_context_clear(guest_context* ctx) {
    *ctx = guest_context{};
    guest_context_set_fr_mode(ctx, false);
}

// The single-precision register f(n) as the current mode places it.
inline std::uint32_t* guest_fpr_s_ptr(guest_context* ctx, unsigned n) {
    return (n & 1) ? ctx->f_odd + (n - 1) * 2 : &ctx->f[n].u32l;
}
inline float guest_fpr_s(guest_context* ctx, unsigned n) {
    float value;
    __builtin_memcpy(&value, guest_fpr_s_ptr(ctx, n), sizeof value);
    return value;
}
inline void guest_set_fpr_s(guest_context* ctx, unsigned n, float value) {
    __builtin_memcpy(guest_fpr_s_ptr(ctx, n), &value, sizeof value);
}
