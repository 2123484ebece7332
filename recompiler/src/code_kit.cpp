#include "code_kit.h"

#include <cstring>

#include "unwind_data.h"

namespace mipsgen {

using namespace kit;

CodeKit::CodeKit() {
    if (code_.init(asmjit::Environment::host()) != asmjit::kErrorOk)
        failed_ = true;
    code_.setErrorHandler(&recorder_);
    code_.attach(&assembler_);
}

void CodeKit::reserve(std::size_t bytes) {
    asmjit::CodeBuffer& buffer = code_.textSection()->buffer();
    if (buffer.capacity() < buffer.size() + bytes)
        code_.reserveBuffer(&buffer, 2 * (buffer.size() + bytes));
}

namespace {

// What the entry takes off the stack beyond its pushes: the callees' room, and 8 bytes more when
// the return address and the pushes leave the stack off its 16-byte alignment for calls.
std::int32_t frame_bytes(std::size_t pushes) {
    const std::size_t misaligned = (8 + 8 * pushes + kHostConvention.shadow_space) % 16;
    return static_cast<std::int32_t>(kHostConvention.shadow_space + (misaligned == 0 ? 0 : 16 - misaligned));
}

}  // namespace

void CodeKit::make_frame(HostRegisters used) {
    end_function();
    FrameLayout& layout = frames_.emplace_back();
    frame_open_ = true;
    layout.begin = offset();
    saved_.clear();
    for (RegisterId id : kWrittenGp) {
        const x86::Gp reg = x86::gpq(id);
        if ((kHostConvention.preserved_gp & (RegisterSet{1} << id)) != 0 && used.has(reg)) {
            assembler_.push(reg);
            saved_.push_back(reg);
            layout.pushes.push_back({offset(), id});
        }
    }
    if (const std::int32_t frame = frame_bytes(saved_.size()); frame != 0) {
        assembler_.sub(x86::rsp, frame);
        layout.allocation = static_cast<std::uint32_t>(frame);
    }
    layout.after_allocation = offset();
}

void CodeKit::enter(HostRegisters used, std::int32_t ram_bias, const asmjit::Label& direct_entry) {
    // Any function may use the scratch registers: a convention that has callees keep one saves it.
    used.add(s0).add(s1).add(r0).add(r1).add(r2).add(r3).add(count);
    const asmjit::Label body = new_label();
    make_frame(used);
    assembler_.mov(s0, argument(0));
    assembler_.mov(s1, argument(1));
    assembler_.sub(s0, ram_bias);
    assembler_.jmp(body);
    end_function();
    assembler_.bind(direct_entry);
    make_frame(used);
    assembler_.bind(body);
}

void CodeKit::leave() {
    FrameLayout::Exit exit;
    if (const std::int32_t frame = frame_bytes(saved_.size()); frame != 0)
        assembler_.add(x86::rsp, frame);
    exit.after_release = offset();
    for (auto reg = saved_.rbegin(); reg != saved_.rend(); ++reg) {
        assembler_.pop(*reg);
        exit.after_pops.push_back(offset());
    }
    assembler_.ret();
    exit.after_return = offset();
    if (frame_open_)
        frames_.back().exits.push_back(std::move(exit));
}

void CodeKit::end_function() {
    if (!frame_open_)
        return;
    // A function may end in a call that does not return; its return address must still lie in the
    // function, where the unwinder looks for the caller's frame.
    assembler_.int3();
    frames_.back().end = offset();
    frame_open_ = false;
}

void CodeKit::pass_arguments() {
    const x86::Gp scratch[] = {r0, r1, r2};
    for (int i = 2; i >= 0; --i) {
        if (argument(i) != scratch[i])
            assembler_.mov(argument(i), scratch[i]);
    }
}

void CodeKit::call(const void* routine) {
    pass_arguments();
    assembler_.mov(r3, reinterpret_cast<std::uint64_t>(routine));
    assembler_.call(r3);
}

void CodeKit::call_at_r3() {
    pass_arguments();
    assembler_.call(r3);
}

void CodeKit::call_direct(const asmjit::Label& direct_entry) { assembler_.call(direct_entry); }

void CodeKit::call_through(const std::uint64_t* target) {
    pass_arguments();
    assembler_.mov(r3, reinterpret_cast<std::uint64_t>(target));
    assembler_.call(x86::qword_ptr(r3));
}

ExecutableCode CodeKit::place(CodeArena* arena) {
    if (failed_ || code_.flatten() != asmjit::kErrorOk || code_.resolveUnresolvedLinks() != asmjit::kErrorOk)
        return {};
    // The final address is known only once the pages exist, and the code holds absolute label
    // addresses nowhere, so it is laid out at address 0 and copied unchanged.
    if (code_.relocateToBase(0) != asmjit::kErrorOk)
        return {};
    end_function();
    const std::size_t code_size = code_.codeSize();
    // The unwind data follows the code, aligned for the unwinder's reads.
    const auto unwind_offset = static_cast<std::uint32_t>((code_size + 7) / 8 * 8);
    UnwindData unwind;
    if (!frames_.empty() && !host_unwind_data(frames_, unwind_offset, unwind))
        return {};
    const std::size_t size = frames_.empty() ? code_size : unwind_offset + unwind.info.size();
    const auto copy = [&](std::uint8_t* pages) {
        code_.copyFlattenedData(pages, code_size, asmjit::CopySectionFlags::kPadSectionBuffer);
        if (!unwind.info.empty()) {
            std::memset(pages + code_size, 0xCC, unwind_offset - code_size);  // int3 up to the data
            std::memcpy(pages + unwind_offset, unwind.info.data(), unwind.info.size());
        }
    };
    ExecutableCode code = arena != nullptr ? arena->write(size, copy) : ExecutableCode::write(size, copy);
    if (!code.empty() && !frames_.empty() && !code.register_unwind_data(code_size, unwind_offset, unwind))
        return {};
    base_ = reinterpret_cast<std::uintptr_t>(code.data());
    return code;
}

std::uintptr_t CodeKit::address_of(const asmjit::Label& label) const {
    return base_ + code_.labelOffsetFromBase(label);
}

}  // namespace mipsgen
