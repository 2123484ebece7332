#include "recompiled_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/virtual_memory.h"

namespace velm_test {

RecompiledProgram* RecompiledProgram::current_ = nullptr;

namespace {

// The program's image lies below the guest RAM window, where the reservation has no access; its
// zero-filled data follows it within this much.
constexpr std::size_t kZeroDataRoom = 0x100000;

// R_MIPS_26, the relocation of a jal's target.
constexpr uint8_t kJumpTargetRelocation = 4;

[[noreturn]] void switch_error(const char* function, uint32_t jr_vram, uint32_t table_vram) {
    std::fprintf(stderr, "switch error in %s at 0x%08X (table 0x%08X)\n", function, jr_vram, table_vram);
    std::abort();
}

[[noreturn]] void do_break(uint32_t vram) {
    std::fprintf(stderr, "break at 0x%08X\n", vram);
    std::abort();
}

}  // namespace

mipsgen::RecompilerContext recompiler_context(const MipsProgram& program) {
    mipsgen::RecompilerContext context;
    mipsgen::ModSection section;
    section.vram = program.base_vram;
    section.size = static_cast<uint32_t>(program.image.size());
    context.sections.push_back(section);
    context.code_bytes = program.image;
    for (const auto& [name, symbol] : program.functions) {
        if (symbol.size == 0 || name == "__start")
            continue;
        mipsgen::FunctionRecord function;
        function.vram = symbol.vram;
        function.rom_offset = symbol.vram - program.base_vram;
        function.words.resize(symbol.size / 4);
        std::memcpy(function.words.data(), program.image.data() + function.rom_offset, 4 * function.words.size());
        function.name = name;
        context.functions_by_vram[symbol.vram].push_back(context.functions.size());
        context.functions.push_back(std::move(function));
    }
    return context;
}

RecompiledProgram::RecompiledProgram(const MipsProgram& program, Refusal refusal, const OutsideCalls& outside)
    : program_(program) {
    current_ = this;
    uint8_t* image_host = ram.mem().host(program.base_vram);
    const std::size_t window = (program.image.size() + kZeroDataRoom + 0xFFFF) & ~std::size_t{0xFFFF};
    if (!platform::commit_read_write(image_host, window))
        ADD_FAILURE() << "cannot map the program image into guest memory";
    ram.write_bytes(program.base_vram, program.image);

    context_ = recompiler_context(program);
    std::vector<mipsgen::Relocation>& relocations = context_.sections.front().relocations;
    for (const OutsideCalls::EventCall& call : outside.event_calls) {
        mipsgen::Relocation relocation;
        relocation.address = call.jal_vram;
        relocation.type = kJumpTargetRelocation;
        relocation.target_section = mipsgen::kSectionEvent;
        relocation.symbol_index = call.event;
        relocation.reference_symbol = true;
        relocations.push_back(relocation);
    }
    // The generator walks them in the order of the words they patch.
    std::sort(relocations.begin(), relocations.end(),
              [](const mipsgen::Relocation& a, const mipsgen::Relocation& b) { return a.address < b.address; });
    for (std::size_t i = 0; i < context_.functions.size(); ++i)
        index_of_[context_.functions[i].name] = i;

    mipsgen::LiveRuntimeLinks links;
    links.switch_error = &switch_error;
    links.do_break = &do_break;
    links.get_function = &RecompiledProgram::lookup;
    links.syscall_handler = outside.syscall_handler;
    links.trigger_event = outside.trigger_event;
    links.base_event_index = outside.base_event_index;
    links.run_hook = outside.run_hook;
    for (const OutsideCalls::ReturnHook& hook : outside.return_hooks) {
        if (const auto index = index_of_.find(hook.function); index != index_of_.end())
            links.return_hooks[index->second] = hook.slot;
        else
            ADD_FAILURE() << "no function " << hook.function << " to hook";
    }
    mipsgen::LiveGenerator generator(context_.functions.size(), links);
    for (std::size_t i = 0; i < context_.functions.size(); ++i) {
        std::ostringstream text;
        if (!generator.translate_function(context_, i, text, {}, true)) {
            if (refusal == Refusal::Fails)
                ADD_FAILURE() << "cannot recompile " << context_.functions[i].name;
            return;
        }
    }
    bundle_ = generator.finish();
    if (!bundle_.good) {
        if (refusal == Refusal::Fails)
            ADD_FAILURE() << "the generator refused the program";
        return;
    }
    for (std::size_t i = 0; i < context_.functions.size(); ++i)
        by_vram_.insert_or_replace(context_.functions[i].vram, bundle_.function_entries[i]);
}

mipsgen::HostFunction RecompiledProgram::lookup(uint32_t vram) {
    if (const mipsgen::HostFunction found = current_->by_vram_.find(vram)) [[likely]]
        return found;
    std::fprintf(stderr, "no function at 0x%08X\n", vram);
    std::abort();
}

mipsgen::HostFunction RecompiledProgram::entry(const std::string& function) const {
    const auto index = index_of_.find(function);
    return index == index_of_.end() || !bundle_.good ? nullptr : bundle_.function_entries[index->second];
}

std::span<const uint8_t> RecompiledProgram::code_of(const std::string& function) const {
    const auto* start = reinterpret_cast<const uint8_t*>(entry(function));
    if (start == nullptr)
        return {};
    const uint8_t* end = bundle_.code.data() + bundle_.code.size();
    for (const mipsgen::HostFunction other : bundle_.function_entries) {
        const auto* at = reinterpret_cast<const uint8_t*>(other);
        if (at > start && at < end)
            end = at;
    }
    return {start, end};
}

guest_context RecompiledProgram::call(const std::string& function, std::initializer_list<uint64_t> arguments) {
    guest_context ctx;
    call(function, ctx, arguments);
    return ctx;
}

void RecompiledProgram::call(const std::string& function, guest_context& ctx,
                             std::initializer_list<uint64_t> arguments) {
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(kTestStackTop);
    unsigned n = reg::a0;
    for (uint64_t argument : arguments)
        ctx.r[n++] = argument;
    if (mipsgen::HostFunction host = entry(function))
        host(ram.rdram(), &ctx);
    else
        ADD_FAILURE() << "no recompiled function " << function;
}

MipsProgram program_of(const std::vector<std::pair<std::string, std::vector<uint32_t>>>& functions) {
    MipsProgram program;
    program.base_vram = 0x00401000;
    for (const auto& [name, words] : functions) {
        const auto vram = static_cast<uint32_t>(program.base_vram + program.image.size());
        program.functions[name] = {vram, static_cast<uint32_t>(4 * words.size())};
        for (const uint32_t word : words) {
            for (int shift = 24; shift >= 0; shift -= 8)
                program.image.push_back(static_cast<uint8_t>(word >> shift));
        }
    }
    return program;
}

std::vector<uint8_t> RecompiledProgram::read(uint32_t address, std::size_t size) const {
    return ram.read_bytes(address, size);
}

}  // namespace velm_test
