// Finishing a live generator into executable code, the bundle's call sites and argument stubs.

#include <cstring>

#include "live_build_state.h"

namespace mipsgen {

using namespace kit;

LiveCodeBundle LiveGenerator::finish() {
    LiveCodeBundle bundle;
    if (error_ || !kit_)
        return bundle;
    for (std::uint64_t index : state_->local_calls) {
        if (!state_->function_begun[index])
            return bundle;
    }
    auto& as = kit_->as();
    if (!state_->bounds_checks.empty()) {
        const asmjit::Label end = kit_->new_label();
        for (const auto& check : state_->bounds_checks) {
            as.bind(check.stub);
            auto name = std::make_unique<char[]>(check.function_name.size() + 1);
            std::memcpy(name.get(), check.function_name.c_str(), check.function_name.size() + 1);
            as.mov(r0, reinterpret_cast<std::uint64_t>(name.get()));
            as.mov(r1.r32(), check.jr_vram);
            as.mov(r2.r32(), check.table_vram);
            kit_->call(reinterpret_cast<const void*>(links_.switch_error));
            as.jmp(end);
            bundle.owned_strings.push_back(std::move(name));
        }
        as.bind(end);
        kit_->leave();
        state_->bounds_checks.clear();
    }
    bundle.code = kit_->place(arena_);
    if (bundle.code.empty() || !kit_->ok())
        return LiveCodeBundle{};

    bundle.function_entries.resize(state_->function_starts.size());
    for (std::size_t i = 0; i < state_->function_starts.size(); ++i) {
        if (state_->function_begun[i])
            bundle.function_entries[i] = reinterpret_cast<HostFunction>(kit_->address_of(state_->function_starts[i]));
    }
    for (const auto& call : state_->reference_calls)
        bundle.reference_calls.push_back({call.section_index, call.target_offset, call.target});
    state_->reference_calls.clear();
    bundle.import_calls = std::move(state_->import_calls);
    for (auto& table : state_->resolved_tables) {
        for (std::size_t j = 0; j < table.labels.size(); ++j)
            table.host_table[j] = kit_->address_of(table.labels[j]);
        bundle.owned_jump_tables.push_back(std::move(table.host_table));
    }
    state_->resolved_tables.clear();
    bundle.call_targets = std::move(state_->call_targets);
    bundle.owned_strings.push_back(std::move(state_->owner));
    bundle.good = true;
    kit_.reset();
    error_ = false;
    return bundle;
}

std::pair<std::uint16_t, std::uint32_t> LiveCodeBundle::reference_call_target(std::size_t i) const {
    return {reference_calls[i].section_index, reference_calls[i].target_offset};
}

void LiveCodeBundle::set_reference_call_address(std::size_t i, HostFunction address) {
    *reference_calls[i].target = reinterpret_cast<std::uint64_t>(address);
}

void LiveCodeBundle::set_import_address(std::uint64_t import_index, HostFunction address) {
    const auto [first, last] = import_calls.equal_range(import_index);
    for (auto site = first; site != last; ++site)
        *site->second = reinterpret_cast<std::uint64_t>(address);
}

ArgumentStub make_argument_stub(void (*routine)(std::uint8_t*, guest_context*, std::uintptr_t), std::uintptr_t value,
                                CodeArena* arena) {
    CodeKit kit;
    const asmjit::Label start = kit.new_label();
    kit.as().bind(start);
    // The RAM base and register file are already the routine's first two arguments.
    kit.as().mov(CodeKit::argument(2), static_cast<std::uint64_t>(value));
    kit.as().mov(r3, reinterpret_cast<std::uint64_t>(routine));
    kit.as().jmp(r3);
    ArgumentStub stub;
    stub.code = kit.place(arena);
    if (!stub.code.empty())
        stub.entry = reinterpret_cast<HostFunction>(kit.address_of(start));
    return stub;
}

void ArgumentStub::release() {
    code = ExecutableCode{};
    entry = nullptr;
}

}  // namespace mipsgen
