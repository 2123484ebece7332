#include "test_support/minigame_lockstep.h"

#include "recompiler/instruction.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/minigames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>
#include <sstream>
#include <stdexcept>

namespace test_support {

namespace {

using mipsgen::InstrId;

MinigameLockstep* g_current = nullptr;

// The classes the recorder follows; every other word is a fault.
const std::set<InstrId> kInstrumented = {
    InstrId::Addiu, InstrId::Addu,  InstrId::Or,    InstrId::Sll,   InstrId::Sra,     InstrId::Lb,   InstrId::Lbu,
    InstrId::Lh,    InstrId::Lhu,   InstrId::Lw,    InstrId::Sb,    InstrId::Sh,      InstrId::Sw,   InstrId::Lwc1,
    InstrId::Ldc1,  InstrId::Swc1,  InstrId::Sdc1,  InstrId::Mtc1,  InstrId::Mfc1,    InstrId::AddS, InstrId::SubS,
    InstrId::MulS,  InstrId::DivS,  InstrId::NegS,  InstrId::SqrtS, InstrId::MovS,    InstrId::AbsS, InstrId::AddD,
    InstrId::SubD,  InstrId::MulD,  InstrId::DivD,  InstrId::NegD,  InstrId::SqrtD,   InstrId::MovD, InstrId::AbsD,
    InstrId::CvtSW, InstrId::CvtDS, InstrId::CvtSD, InstrId::CvtDW, InstrId::TruncWS, InstrId::Jal,  InstrId::Jalr,
};
const std::set<InstrId> kStores = {InstrId::Sb, InstrId::Sh, InstrId::Sw, InstrId::Swc1, InstrId::Sdc1};

std::string hex(std::uint32_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << value;
    return out.str();
}

bool callee_saved(unsigned n) { return (n >= 16 && n <= 23) || n == 29 || n == 30; }

// The word's writes, computed from the registers and memory as the hook sees them.
class Shadow {
public:
    Shadow(std::uint8_t* rdram, guest_context* ctx) : mem_(rdram), ctx_(ctx) {}

    std::uint32_t r(int n) const { return n == 0 ? 0u : static_cast<std::uint32_t>(ctx_->r[n]); }
    std::uint32_t fw(int n) const { return *guest_fpr_s_ptr(ctx_, static_cast<unsigned>(n)); }
    float fs(int n) const { return std::bit_cast<float>(fw(n)); }
    double fd(int n) const { return ctx_->f[n].d; }

    template <typename Pending>
    void run(const mipsgen::Instruction& in, std::uint32_t address, Pending& out) const {
        const std::uint32_t ea = r(in.rs()) + static_cast<std::uint32_t>(in.simm16());
        auto gpr = [&](int n, std::uint32_t v) {
            if (n != 0) {
                out.gprs.emplace_back(static_cast<unsigned>(n), v);
            }
        };
        auto single = [&](int n, float v) { out.fpr_words.emplace_back(n, std::bit_cast<std::uint32_t>(v)); };
        auto dbl = [&](int n, double v) { out.fpr_doubles.emplace_back(n, std::bit_cast<std::uint64_t>(v)); };
        auto bytes = [&](std::uint32_t at, std::uint64_t v, unsigned n) {
            for (unsigned i = 0; i < n; ++i) {
                out.bytes.emplace_back(at + i, static_cast<std::uint8_t>(v >> (8 * (n - 1 - i))));
            }
        };
        switch (in.id()) {
            case InstrId::Addiu:
                return gpr(in.rt(), r(in.rs()) + static_cast<std::uint32_t>(in.simm16()));
            case InstrId::Addu:
                return gpr(in.rd(), r(in.rs()) + r(in.rt()));
            case InstrId::Or:
                return gpr(in.rd(), r(in.rs()) | r(in.rt()));
            case InstrId::Sll:
                return gpr(in.rd(), r(in.rt()) << in.sa());
            case InstrId::Sra:
                return gpr(in.rd(), static_cast<std::uint32_t>(static_cast<std::int32_t>(r(in.rt())) >> in.sa()));
            case InstrId::Lb:
                return gpr(in.rt(), static_cast<std::uint32_t>(static_cast<std::int32_t>(mem_.s8(ea))));
            case InstrId::Lbu:
                return gpr(in.rt(), mem_.u8(ea));
            case InstrId::Lh:
                return gpr(in.rt(), static_cast<std::uint32_t>(static_cast<std::int32_t>(mem_.s16(ea))));
            case InstrId::Lhu:
                return gpr(in.rt(), mem_.u16(ea));
            case InstrId::Lw:
                return gpr(in.rt(), mem_.u32(ea));
            case InstrId::Lwc1:
                return out.fpr_words.emplace_back(in.ft(), mem_.u32(ea)), void();
            case InstrId::Ldc1:
                return out.fpr_doubles.emplace_back(
                           in.ft(), (static_cast<std::uint64_t>(mem_.u32(ea)) << 32) | mem_.u32(ea + 4)),
                       void();
            case InstrId::Sb:
                return bytes(ea, r(in.rt()), 1);
            case InstrId::Sh:
                return bytes(ea, r(in.rt()), 2);
            case InstrId::Sw:
                return bytes(ea, r(in.rt()), 4);
            case InstrId::Swc1:
                return bytes(ea, fw(in.ft()), 4);
            case InstrId::Sdc1:
                return bytes(ea, ctx_->f[in.ft()].u64, 8);
            case InstrId::Mtc1:
                return out.fpr_words.emplace_back(in.fs(), r(in.rt())), void();
            case InstrId::Mfc1:
                return gpr(in.rt(), fw(in.fs()));
            case InstrId::AddS:
                return single(in.fd(), fs(in.fs()) + fs(in.ft()));
            case InstrId::SubS:
                return single(in.fd(), fs(in.fs()) - fs(in.ft()));
            case InstrId::MulS:
                return single(in.fd(), fs(in.fs()) * fs(in.ft()));
            case InstrId::DivS:
                return single(in.fd(), fs(in.fs()) / fs(in.ft()));
            case InstrId::NegS:
                return single(in.fd(), -fs(in.fs()));
            case InstrId::SqrtS:
                return single(in.fd(), std::sqrt(fs(in.fs())));
            case InstrId::AbsS:
                return single(in.fd(), std::fabs(fs(in.fs())));
            case InstrId::MovS:
                return out.fpr_words.emplace_back(in.fd(), fw(in.fs())), void();
            case InstrId::AddD:
                return dbl(in.fd(), fd(in.fs()) + fd(in.ft()));
            case InstrId::SubD:
                return dbl(in.fd(), fd(in.fs()) - fd(in.ft()));
            case InstrId::MulD:
                return dbl(in.fd(), fd(in.fs()) * fd(in.ft()));
            case InstrId::DivD:
                return dbl(in.fd(), fd(in.fs()) / fd(in.ft()));
            case InstrId::NegD:
                return dbl(in.fd(), -fd(in.fs()));
            case InstrId::SqrtD:
                return dbl(in.fd(), std::sqrt(fd(in.fs())));
            case InstrId::AbsD:
                return dbl(in.fd(), std::fabs(fd(in.fs())));
            case InstrId::MovD:
                return dbl(in.fd(), fd(in.fs()));
            case InstrId::CvtSW:
                return single(in.fd(), static_cast<float>(static_cast<std::int32_t>(fw(in.fs()))));
            case InstrId::CvtDW:
                return dbl(in.fd(), static_cast<double>(static_cast<std::int32_t>(fw(in.fs()))));
            case InstrId::CvtDS:
                return dbl(in.fd(), static_cast<double>(fs(in.fs())));
            case InstrId::CvtSD:
                return single(in.fd(), static_cast<float>(fd(in.fs())));
            case InstrId::TruncWS:
                return out.fpr_words.emplace_back(in.fd(), static_cast<std::uint32_t>(guest_trunc_w(fs(in.fs())))),
                       void();
            case InstrId::Jal:
            case InstrId::Jalr:
                return gpr(in.id() == InstrId::Jal ? 31 : in.rd(), address + 8);
            default:
                return;
        }
    }

private:
    GuestMemory mem_;
    guest_context* ctx_;
};

}  // namespace

std::string describe(const MinigameHookEvent& event) {
    std::ostringstream out;
    switch (event.kind) {
        case MinigameHookEvent::instruction:
            out << "instruction " << hex(event.address) << " " << mipsgen::decode(event.word, event.address).text()
                << " tag " << event.tag << " value " << hex(event.value);
            break;
        case MinigameHookEvent::call:
            out << "call " << hex(event.address) << " flag " << event.flag;
            break;
        case MinigameHookEvent::boundary:
            out << "boundary " << hex(event.address) << " flag " << event.flag;
            break;
        case MinigameHookEvent::nested_call:
            out << "nested call flag " << event.flag;
            break;
    }
    return out.str();
}

MinigameLockstep::MinigameLockstep() {
    if (g_current != nullptr) {
        throw std::logic_error("one minigame lockstep at a time");
    }
    g_current = this;
    velm_native_minigame_instruction.install(on_instruction);
    velm_native_minigame_call.install(on_call);
    velm_native_minigame_recording_boundary.install(on_boundary);
    velm_native_minigame_nested_call.install(on_nested);
}

MinigameLockstep::~MinigameLockstep() {
    velm_native_minigame_instruction.uninstall();
    velm_native_minigame_call.uninstall();
    velm_native_minigame_recording_boundary.uninstall();
    velm_native_minigame_nested_call.uninstall();
    g_current = nullptr;
}

void MinigameLockstep::expect_routines(const game::SectionDefinition& section, std::vector<std::uint32_t> routines) {
    for (const runtime::FunctionEntry& entry : section.functions) {
        const std::uint32_t start = section.ram_addr + entry.offset;
        if (std::find(routines.begin(), routines.end(), start) != routines.end()) {
            ranges_.emplace_back(start, start + entry.size);
        }
    }
}

std::vector<std::uint32_t> MinigameLockstep::words() const {
    std::vector<std::uint32_t> words;
    for (const MinigameHookEvent& event : events_) {
        if (event.kind == MinigameHookEvent::instruction) {
            words.push_back(event.word);
        }
    }
    return words;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> MinigameLockstep::reported_calls() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
    for (const MinigameHookEvent& event : events_) {
        if (event.kind == MinigameHookEvent::call) {
            calls.emplace_back(event.address, event.flag);
        }
    }
    return calls;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> MinigameLockstep::tagged_stores() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> stores;
    for (const MinigameHookEvent& event : events_) {
        if (event.kind == MinigameHookEvent::instruction && event.tag != 0) {
            stores.emplace_back(event.address, event.tag);
        }
    }
    return stores;
}

void MinigameLockstep::settle() {
    if (rdram_ != nullptr) {
        check(rdram_, ctx_, false);
    }
}

void MinigameLockstep::check_stores(const Pending* allowed, bool past_callee) {
    if (!journalling_) {
        return;
    }
    // Without a word before (the first hook, a hook after settle()) the stores are the caller's; after
    // a call's word they are its callee's, whose own words report them where it has hooks.
    const bool after_a_call =
        allowed != nullptr && (mipsgen::decode(allowed->word, allowed->address).id() == InstrId::Jal ||
                               mipsgen::decode(allowed->word, allowed->address).id() == InstrId::Jalr);
    for (std::size_t i = 0; i < journal_.recorded_granules() && allowed != nullptr && !past_callee && !after_a_call;
         ++i) {
        const std::uint32_t offset = journal_.granule_offset(i);
        const std::uint8_t* before = journal_.granule_before(i);
        for (std::uint32_t b = 0; b < GuestWriteJournal::kGranuleBytes; ++b) {
            const std::uint32_t raw = offset + b;
            if (rdram_[raw] == before[b]) {
                continue;
            }
            const std::uint32_t address = kGuestRamBase + (raw ^ 3);
            const bool written = std::any_of(allowed->bytes.begin(), allowed->bytes.end(),
                                             [&](const auto& byte) { return byte.first == address; });
            if (!written) {
                fault(hex(allowed->address) + " " + mipsgen::decode(allowed->word, allowed->address).text() +
                      ": byte " + hex(address) + " stored without a report");
            }
        }
    }
    journal_.forget();
}

void MinigameLockstep::check(std::uint8_t* rdram, guest_context* ctx, bool past_callee) {
    check_stores(pending_ ? &*pending_ : nullptr, past_callee);
    if (!pending_) {
        return;
    }
    const Pending pending = *pending_;
    pending_.reset();
    const Shadow now{rdram, ctx};
    const std::string where = hex(pending.address) + " " + mipsgen::decode(pending.word, pending.address).text();
    for (const auto& [n, value] : pending.gprs) {
        if ((!past_callee || callee_saved(n)) && now.r(static_cast<int>(n)) != value) {
            fault(where + ": r" + std::to_string(n) + " holds " + hex(now.r(static_cast<int>(n))) +
                  ", the word writes " + hex(value));
        }
    }
    for (const auto& [n, value] : pending.fpr_words) {
        if ((!past_callee || n >= 20) && now.fw(static_cast<int>(n)) != value) {
            fault(where + ": f" + std::to_string(n) + " holds " + hex(now.fw(static_cast<int>(n))) +
                  ", the word writes " + hex(value));
        }
    }
    for (const auto& [n, value] : pending.fpr_doubles) {
        if ((!past_callee || n >= 20) && ctx->f[n].u64 != value) {
            fault(where + ": f" + std::to_string(n) + " holds another double than the word writes");
        }
    }
    const GuestMemory mem{rdram};
    const std::uint32_t sp = now.r(29);
    for (const auto& [address, byte] : pending.bytes) {
        if ((!past_callee || address >= sp) && mem.u8(address) != byte) {
            fault(where + ": byte " + hex(address) + " holds " + hex(mem.u8(address)) + ", the word writes " +
                  hex(byte));
        }
    }
}

void MinigameLockstep::instruction(std::uint8_t* rdram, guest_context* ctx, const MinigameHookEvent& event) {
    if (!journalling_ && guest_write_journal::g_open.load() == nullptr) {
        journal_.open(rdram);
        journalling_ = true;
    }
    rdram_ = rdram;
    check(rdram, ctx, false);
    ctx_ = ctx;
    events_.push_back(event);
    const mipsgen::Instruction in = mipsgen::decode(event.word, event.address);
    // Described only for a fault: a test's thousands of recorded words must not each build a text.
    const auto where = [&event] { return describe(event); };
    if (!kInstrumented.contains(in.id())) {
        fault(where() + ": the recorder follows no word of this class");
        return;
    }
    if ((event.tag != 0 || event.value != 0) && !kStores.contains(in.id())) {
        fault(where() + ": a tag on a word that stores nothing");
    }
    const auto [seen, fresh] = words_at_.emplace(event.address, event.word);
    if (!fresh && seen->second != event.word) {
        fault(where() + ": the address reported " + hex(seen->second) + " before");
    }
    if (!ranges_.empty() && std::none_of(ranges_.begin(), ranges_.end(), [&](const auto& range) {
            return event.address >= range.first && event.address < range.second;
        })) {
        fault(where() + ": outside every instrumented routine");
    }
    Pending next;
    next.address = event.address;
    next.word = event.word;
    Shadow{rdram, ctx}.run(in, event.address, next);
    pending_ = next;
    if (in.id() == InstrId::Jal || in.id() == InstrId::Jalr) {
        call_return_ = event.address + 8;
    }
}

void MinigameLockstep::on_instruction(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section,
                                      std::uint32_t address, std::uint32_t word, std::uint32_t tag,
                                      std::uint32_t value) {
    g_current->instruction(rdram, ctx, {MinigameHookEvent::instruction, section, address, word, tag, value, 0});
}

void MinigameLockstep::on_call(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t callee,
                               std::uint32_t flag) {
    MinigameLockstep& self = *g_current;
    const bool past_callee = self.pending_ && self.call_return_ && self.pending_->address + 8 >= *self.call_return_ &&
                             self.pending_->address < *self.call_return_;
    self.check(rdram, ctx, past_callee);
    self.events_.push_back({MinigameHookEvent::call, section, callee, 0, 0, 0, flag});
}

void MinigameLockstep::on_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section,
                                   std::uint32_t routine, std::uint32_t flag) {
    MinigameLockstep& self = *g_current;
    // What ran between two ticks is the game loop's, not the routine's.
    if (flag == 0 && self.journalling_) {
        self.journal_.forget();
    }
    self.check(rdram, ctx, false);
    self.events_.push_back({MinigameHookEvent::boundary, section, routine, 0, 0, 0, flag});
    if (flag == 0) {
        if (self.open_routine_) {
            self.fault("boundary " + hex(routine) + " opened inside " + hex(*self.open_routine_));
        }
        self.open_routine_ = routine;
    } else {
        if (self.open_routine_ != routine) {
            self.fault("boundary " + hex(routine) + " closed without its entry");
        }
        self.open_routine_.reset();
    }
}

void MinigameLockstep::on_nested(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t flag) {
    MinigameLockstep& self = *g_current;
    self.check(rdram, ctx, flag == 1);
    self.events_.push_back({MinigameHookEvent::nested_call, section, 0, 0, 0, 0, flag});
}

void run_as_caller(MinigameLockstep& lockstep, guest_context& ctx, const std::function<void()>& path) {
    constexpr std::uint64_t kF20 = 0x0123456789ABCDEFull;
    constexpr std::uint64_t kF22 = 0x1122334455667788ull;
    const auto saved = [](unsigned n) { return guest_sext32(0x5EC0DE00 + n); };
    lockstep.clear_events();
    for (unsigned n = 16; n <= 23; ++n) {
        ctx.r[n] = saved(n);
    }
    ctx.f[20].u64 = kF20;
    ctx.f[22].u64 = kF22;
    const std::uint64_t sp = ctx.r[reg::sp];
    path();
    lockstep.settle();
    for (const std::string& fault : lockstep.faults()) {
        ADD_FAILURE() << fault;
    }
    for (unsigned n = 16; n <= 23; ++n) {
        EXPECT_EQ(ctx.r[n], saved(n)) << "s" << n - 16;
    }
    EXPECT_EQ(ctx.f[20].u64, kF20);
    EXPECT_EQ(ctx.f[22].u64, kF22);
    EXPECT_EQ(ctx.r[reg::sp], sp);
}

}  // namespace test_support
