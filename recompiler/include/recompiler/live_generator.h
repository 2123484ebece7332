#pragma once
// The generator that turns a body of MIPS code into host code while the program runs.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "recompiler/generator.h"

struct guest_context;

namespace mipsgen {

using HostFunction = void (*)(std::uint8_t* rdram, guest_context* ctx);

// The routines and tables generated code reaches; the code mod loader fills it.
struct LiveRuntimeLinks {
    std::uint32_t base_event_index = 0;
    void (*cop0_status_write)(guest_context* ctx, std::uint64_t value) = nullptr;  // low 32 bits used
    std::uint64_t (*cop0_status_read)(guest_context* ctx) = nullptr;
    void (*switch_error)(const char* function, std::uint32_t jr_vram, std::uint32_t table_vram) = nullptr;
    void (*do_break)(std::uint32_t vram) = nullptr;
    HostFunction (*get_function)(std::uint32_t vram) = nullptr;
    void (*syscall_handler)(std::uint8_t* rdram, guest_context* ctx, std::uint32_t vram) = nullptr;
    void (*pause_self)(std::uint8_t* rdram) = nullptr;
    void (*trigger_event)(std::uint8_t* rdram, guest_context* ctx, std::uint32_t event_index) = nullptr;
    const std::int32_t* reference_section_addresses = nullptr;
    const std::int32_t* local_section_addresses = nullptr;
    void (*run_hook)(std::uint8_t* rdram, guest_context* ctx, std::uint64_t slot) = nullptr;
    std::unordered_map<std::uint64_t, std::uint64_t> entry_hooks;   // function index -> hook slot
    std::unordered_map<std::uint64_t, std::uint64_t> return_hooks;  // function index -> hook slot
    std::vector<std::uint64_t> section_index_remap;
    // Reached when control runs past a function's last word, with `owner` and the function's
    // vram; it does not return. Without one the process ends with a message of its own.
    void (*ran_past_end)(const char* owner, std::uint32_t vram) = nullptr;
    std::string owner;  // who the code belongs to, for that message
};

struct CodePages;
struct UnwindData;
struct UnwindRegistration;

// A block of host code that is never writable and executable at once. It keeps the pages it lies
// on alive, which it may share with other blocks of the same arena, and, for code with frames,
// the host unwinder's knowledge of them, so exceptions pass through its functions.
class ExecutableCode {
public:
    ExecutableCode() = default;
    // Lets fill write size bytes into fresh pages of their own, then makes them read-only and
    // executable; empty on failure.
    static ExecutableCode write(std::size_t size, const std::function<void(std::uint8_t*)>& fill);

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return data_ == nullptr; }

private:
    friend class CodeArena;
    friend class CodeKit;
    // Hands the host's unwinder the data placed `offset` bytes into the block; the block's size
    // becomes that of the code before it. False when the host refuses it.
    bool register_unwind_data(std::size_t code_size, std::uint32_t offset, const UnwindData& data);

    std::shared_ptr<const CodePages> pages_;
    std::shared_ptr<const UnwindRegistration> unwind_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Pages the host code of many bodies is written into and made executable together, so that a load
// of mods maps, protects and releases its code once instead of once per body. Code written into an
// arena is writable and not executable until seal; what is written after a seal starts on fresh
// pages. The pages are released when the last block on them is.
class CodeArena {
public:
    // The arena maps this much at a time (more for a larger body); pages never touched cost no
    // memory.
    static constexpr std::size_t kMappingSize = 256 * 1024;
    explicit CodeArena(std::size_t mapping_size = kMappingSize) : mapping_size_(mapping_size) {}
    CodeArena(const CodeArena&) = delete;
    CodeArena& operator=(const CodeArena&) = delete;

    // Lets fill write size bytes at the next free, 64-byte aligned place; empty on failure.
    ExecutableCode write(std::size_t size, const std::function<void(std::uint8_t*)>& fill);
    // Makes every page written since the last seal read-only and executable; false when the host
    // refuses, and the code written since then must not run.
    bool seal();

private:
    std::size_t mapping_size_;
    std::vector<std::shared_ptr<CodePages>> unsealed_;  // the last one takes the next body
    std::size_t used_ = 0;                              // bytes taken of the last unsealed mapping
};

// The host code of one recompiled body with the call sites that still need targets. A call site
// is a 64-bit target word outside the code, so resolving it never makes code writable; until it
// is resolved it reaches a routine that ends the program with a message.
struct LiveCodeBundle {
    struct ReferenceCall {
        std::uint16_t section_index = 0;
        std::uint32_t target_offset = 0;
        std::uint64_t* target = nullptr;
    };

    bool good = false;
    std::vector<std::unique_ptr<char[]>> owned_strings;
    std::vector<std::unique_ptr<std::uint64_t[]>> owned_jump_tables;
    std::deque<std::uint64_t> call_targets;
    ExecutableCode code;
    std::vector<HostFunction> function_entries;
    std::vector<ReferenceCall> reference_calls;
    std::multimap<std::uint64_t, std::uint64_t*> import_calls;

    std::size_t reference_call_count() const { return reference_calls.size(); }
    std::pair<std::uint16_t, std::uint32_t> reference_call_target(std::size_t i) const;
    void set_reference_call_address(std::size_t i, HostFunction address);
    void set_import_address(std::uint64_t import_index, HostFunction address);
};

// A translated-function-shaped entry that calls routine(rdram, ctx, value).
struct ArgumentStub {
    ExecutableCode code;
    HostFunction entry = nullptr;
    void release();
};
// Without an arena the stub gets pages of its own; in an arena it runs once the arena is sealed.
ArgumentStub make_argument_stub(void (*routine)(std::uint8_t*, guest_context*, std::uintptr_t), std::uintptr_t value,
                                CodeArena* arena = nullptr);

struct LiveBuildState;
class CodeKit;

class LiveGenerator final : public Generator {
public:
    // Without an arena finish places the code in pages of its own, executable at once; with one,
    // the code runs once the arena is sealed.
    LiveGenerator(std::size_t function_count, const LiveRuntimeLinks& links, CodeArena* arena = nullptr);
    ~LiveGenerator();
    LiveGenerator(const LiveGenerator&) = delete;
    LiveGenerator& operator=(const LiveGenerator&) = delete;

    bool translate_function(const RecompilerContext& context, std::size_t function_index, std::ostream& text,
                            std::span<std::vector<std::uint32_t>> static_functions, bool tag_reference_relocations);
    LiveCodeBundle finish();
    bool failed() const { return error_; }

    void gen_binary(const BinaryRow& row, const InstructionInfo& info) override;
    void gen_unary(const UnaryRow& row, const InstructionInfo& info) override;
    void gen_store(const StoreRow& row, const InstructionInfo& info) override;
    void gen_function_begin(const std::string& name, std::uint64_t function_index, std::ostream& text) override;
    void gen_function_end() override;
    void gen_call_lookup(std::uint32_t vram) override;
    void gen_call_register(int reg) override;
    void gen_call_reference(const RecompilerContext& context, std::uint16_t section_index, std::uint64_t symbol_index,
                            std::uint32_t target_offset) override;
    void gen_call_local(const RecompilerContext& context, std::uint64_t function_index) override;
    void gen_call_named(const std::string& name) override;
    void gen_goto(const std::string& label) override;
    void gen_label(const std::string& label) override;
    void gen_table_addend(const JumpTableInfo& table, std::uint32_t addend_register) override;
    void gen_branch_open(const BranchRow& row, const InstructionInfo& info) override;
    void gen_branch_close() override;
    void gen_switch_open(const RecompilerContext& context, const JumpTableInfo& table, int reg) override;
    void gen_switch_case(std::size_t case_index, const std::string& label) override;
    void gen_switch_default(std::uint32_t jr_vram, std::uint32_t table_vram) override;
    void gen_switch_close() override;
    void gen_return(const RecompilerContext& context, std::uint64_t function_index) override;
    void gen_fr_check(int reg, const InstructionInfo& info, int kind) override;
    void gen_nan_check(int reg, bool is_double) override;
    void gen_status_read(int rt) override;
    void gen_status_write(int rt) override;
    void gen_fcsr_read(int rt) override;
    void gen_fcsr_write(int rt) override;
    void gen_mul_div(InstrId id, int rs, int rt) override;
    void gen_syscall(std::uint32_t vram) override;
    void gen_break(std::uint32_t vram) override;
    void gen_pause() override;
    void gen_event(std::uint32_t event_index) override;
    void gen_comment(const std::string& text) override;
    void gen_instruction_start(std::size_t index) override;
    bool takes_comments() const override;

private:
    void relocated_address(const InstructionInfo& info);
    void effective_address(const InstructionInfo& info);
    void call_out(const void* routine);
    void hook_call(std::uint64_t slot);
    // Pinned guest registers: into the register file before code outside the function can see
    // it, back from it after a call; a write makes one dirty.
    void spill_pinned();
    // Copies: every dirty one stored to the register file; the one in count dropped, stored first.
    void clean_copies();
    void release_count();
    // The copies in rdx and rax dropped, dirty ones stored first: before an operation uses them
    // (multiply and divide, the unaligned loads and stores, a call's third argument).
    void release_scratch();
    void reload_pinned();
    // Those of the given general registers that are pinned, from the register file.
    void load_pinned(std::uint32_t registers);
    void call_guarded(const void* routine);
    void note_write(OperandKind kind, const InstructionInfo& info);
    void meet_placed_label(const std::string& name);

    std::unique_ptr<CodeKit> kit_;
    CodeArena* arena_;
    LiveRuntimeLinks links_;
    std::unique_ptr<LiveBuildState> state_;
    bool error_ = false;
};

// The nearest whole double, ties to the even one, the sign kept (-0.25 gives -0); NaN and
// infinities come back unchanged. Independent of the thread's rounding mode.
double round_half_even(double v);

// The float-to-integer routines generated code calls. cvt follows the thread's rounding mode;
// round is to nearest with ties to even, as the processor rounds; values out of range give the
// console's invalid-operation result.
std::int32_t conv_cvt_w_s(float v);
std::int32_t conv_cvt_w_d(double v);
std::int64_t conv_cvt_l_s(float v);
std::int64_t conv_cvt_l_d(double v);
std::int32_t conv_round_w_s(float v);
std::int32_t conv_round_w_d(double v);
std::int64_t conv_round_l_s(float v);
std::int64_t conv_round_l_d(double v);
std::int32_t conv_ceil_w_s(float v);
std::int32_t conv_ceil_w_d(double v);
std::int64_t conv_ceil_l_s(float v);
std::int64_t conv_ceil_l_d(double v);
std::int32_t conv_floor_w_s(float v);
std::int32_t conv_floor_w_d(double v);
std::int64_t conv_floor_l_s(float v);
std::int64_t conv_floor_l_d(double v);

// The FCSR rounding field (0 nearest, 1 toward zero, 2 up, 3 down) and the host's mode.
std::uint32_t host_rounding_to_mips();
void set_host_rounding(std::uint32_t fcsr);

}  // namespace mipsgen
