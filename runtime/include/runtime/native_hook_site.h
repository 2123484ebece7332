#pragma once
// The registers a native hook reads at a site hold what the site says they hold: the site writes
// them by name before the call and reads back by name what the hook may replace. Callee-saved
// registers the site wrote are put back when the site ends, since the translated function must
// leave them as it found them.
//
//   NativeHookSite site{ctx};
//   site.a0 = bank;
//   site.a1 = 0u - velm_frame_bank::kDisplayListOffset;
//   velm_native_distance_display_list_offset(rdram, ctx);
//   const std::uint32_t offset = site.a1;

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>

class NativeHookSite {
public:
    class Register {
    public:
        Register(NativeHookSite& site, unsigned index) : site_(site), index_(index) {}
        Register(const Register&) = delete;
        Register& operator=(std::uint32_t value) {
            site_.keep(index_);
            site_.ctx_->r[index_] = guest_sext32(value);
            return *this;
        }
        Register& operator=(const Register& other) { return *this = static_cast<std::uint32_t>(other); }
        operator std::uint32_t() const { return static_cast<std::uint32_t>(site_.ctx_->r[index_]); }

    private:
        NativeHookSite& site_;
        unsigned index_;
    };

    explicit NativeHookSite(guest_context* ctx) : ctx_(ctx) {}
    NativeHookSite(const NativeHookSite&) = delete;
    NativeHookSite& operator=(const NativeHookSite&) = delete;
    ~NativeHookSite() {
        for (unsigned i = 0; i < kRegisters; ++i) {
            if ((kept_ & (1u << i)) != 0) {
                ctx_->r[i] = saved_[i];
            }
        }
    }

    Register a0{*this, reg::a0};
    Register a1{*this, reg::a1};
    Register a2{*this, reg::a2};
    Register a3{*this, reg::a3};
    Register v0{*this, reg::v0};
    Register v1{*this, reg::v1};
    Register t0{*this, reg::t0};
    Register s0{*this, reg::s0};
    Register s1{*this, reg::s1};
    Register s2{*this, reg::s2};
    Register s4{*this, reg::s4};
    Register s5{*this, reg::s5};
    Register s7{*this, reg::s7};

private:
    static constexpr unsigned kRegisters = 32;

    // Remembers a callee-saved register (s0-s8) before the site first writes it.
    void keep(unsigned index) {
        const bool callee_saved = (index >= reg::s0 && index <= reg::s7) || index == reg::s8;
        if (callee_saved && (kept_ & (1u << index)) == 0) {
            saved_[index] = ctx_->r[index];
            kept_ |= 1u << index;
        }
    }

    guest_context* ctx_;
    std::uint32_t kept_ = 0;
    std::array<std::uint64_t, kRegisters> saved_{};
};
