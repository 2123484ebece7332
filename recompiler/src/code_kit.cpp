#include "code_kit.h"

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

void CodeKit::enter(HostRegisters used) {
    // Any function may use the scratch registers: a convention that has callees keep one saves it.
    used.add(s0).add(s1).add(r0).add(r1).add(r2).add(r3).add(count);
    saved_.clear();
    for (const x86::Gp& reg : callee_saved) {
        if (used.has(reg)) {
            assembler_.push(reg);
            saved_.push_back(reg);
        }
    }
    // The return address and an odd number of pushes leave the stack 16-byte aligned for calls.
    if (saved_.size() % 2 == 0)
        assembler_.sub(x86::rsp, 8);
    assembler_.mov(s0, r0);
    assembler_.mov(s1, r1);
}

void CodeKit::leave() {
    if (saved_.size() % 2 == 0)
        assembler_.add(x86::rsp, 8);
    for (auto reg = saved_.rbegin(); reg != saved_.rend(); ++reg)
        assembler_.pop(*reg);
    assembler_.ret();
}

void CodeKit::call(const void* routine) {
    assembler_.mov(r3, reinterpret_cast<std::uint64_t>(routine));
    assembler_.call(r3);
}

void CodeKit::call_through(const std::uint64_t* target) {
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
    const std::size_t size = code_.codeSize();
    const auto copy = [&](std::uint8_t* pages) {
        code_.copyFlattenedData(pages, size, asmjit::CopySectionFlags::kPadSectionBuffer);
    };
    ExecutableCode code = arena != nullptr ? arena->write(size, copy) : ExecutableCode::write(size, copy);
    base_ = reinterpret_cast<std::uintptr_t>(code.data());
    return code;
}

std::uintptr_t CodeKit::address_of(const asmjit::Label& label) const {
    return base_ + code_.labelOffsetFromBase(label);
}

}  // namespace mipsgen
