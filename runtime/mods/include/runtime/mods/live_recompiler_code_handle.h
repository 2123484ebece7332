#pragma once
// Host code recompiled from MIPS code while the mods load: a code mod's functions, or game
// functions recompiled again with calls to their hook slots.

#include "recompiler/live_generator.h"
#include "runtime/mods/code_handle.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace runtime::mods {

using HookSlotsByFunction = std::unordered_map<std::uint64_t, std::uint64_t>;  // function index -> slot

enum class CodeOrigin { Mod, Regenerated };

class LiveRecompilerCodeHandle final : public ModCodeHandle {
public:
    // Mod code finds its own sections in this handle's address array; regenerated game code in
    // the runtime's section address table, at the section numbers `section_numbers` gives for the
    // context's sections. The code is written into the arena and runs once the arena is sealed.
    // `owner` names the code in the message of a function that runs past its end.
    LiveRecompilerCodeHandle(const mipsgen::RecompilerContext& context, const NativeModBindings& bindings,
                             const HookSlotsByFunction& entry_hooks, const HookSlotsByFunction& return_hooks,
                             const std::vector<std::uint64_t>& section_numbers, CodeOrigin origin,
                             mipsgen::CodeArena& arena, const std::string& owner);

    bool is_good() const override { return good_; }
    // Why a function could not be translated, when one could not; empty otherwise.
    const std::string& refusal() const { return refusal_; }
    std::uint32_t api_version() const override { return 1; }
    void bind_import(std::uint64_t import_index, guest_func function) override;
    CodeModLoadError resolve_reference_symbols(const mipsgen::RecompilerContext& context, std::string& text) override;
    std::uint32_t first_event() const override { return base_event_index_; }
    void set_section_address(std::uint64_t section_index, std::int32_t address) override;
    guest_func function_at(std::uint64_t function_index) const override;

private:
    std::uint32_t base_event_index_ = 0;
    mipsgen::LiveCodeBundle bundle_;
    bool good_ = false;
    std::string refusal_;
    std::vector<std::int32_t> section_addresses_;
};

// What generated code calls for a MIPS syscall: nothing of the console's system-call layer exists
// here, so the program ends with a message naming the instruction.
[[noreturn]] void mod_syscall(std::uint8_t* rdram, guest_context* ctx, std::uint32_t vram);

// What generated code reaches when it runs past a function's last word: the program ends with a
// message naming the code's owner and the function.
[[noreturn]] void code_ran_past_end(const char* owner, std::uint32_t vram);

}  // namespace runtime::mods
