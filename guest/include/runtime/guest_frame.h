#pragma once
// A stack frame of a translated function in guest memory: locals whose address the function hands
// to other guest code live here. sp is lowered on entry and restored on exit, and the lowest 16
// bytes stay free as the argument home area of the functions it calls.

#include "runtime/guest_context.h"

#include <cstdint>

class GuestStackFrame {
public:
    GuestStackFrame(guest_context* ctx, std::uint32_t locals_size) : ctx_(ctx), saved_sp_(ctx->r[reg::sp]) {
        const std::uint32_t size = (kHomeArea + locals_size + 7u) & ~7u;
        base_ = static_cast<std::uint32_t>(saved_sp_) - size;
        ctx_->r[reg::sp] = guest_sext32(base_);
    }
    ~GuestStackFrame() { ctx_->r[reg::sp] = saved_sp_; }
    GuestStackFrame(const GuestStackFrame&) = delete;
    GuestStackFrame& operator=(const GuestStackFrame&) = delete;

    // Guest address of the local at `offset`.
    std::uint32_t local(std::uint32_t offset) const { return base_ + kHomeArea + offset; }
    std::uint32_t sp() const { return base_; }

private:
    static constexpr std::uint32_t kHomeArea = 16;

    guest_context* ctx_;
    std::uint64_t saved_sp_;
    std::uint32_t base_;
};
