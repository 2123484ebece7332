#include "test_support/minigame_shadow_check.h"

#include "native/minigame_recorder.h"
#include "recompiler/instruction.h"
#include "runtime/guest_context.h"
#include "runtime/native_hooks/minigames.h"

namespace test_support {

namespace {

using velm::native_time::MinigameRecorder;
using velm::native_time::MinigameRegisterShadow;

std::vector<std::string> g_rejected;
int g_recorded_steps = 0;

void expect_valid(const MinigameRegisterShadow& shadow, std::uint64_t raw, std::uint32_t address, const char* what,
                  int n) {
    if (shadow.node != 0 && shadow.raw != raw) {
        g_rejected.push_back(std::to_string(address) + " " + what + std::to_string(n));
    }
}

void checked_instruction(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t address,
                         std::uint32_t word, std::uint32_t tag, std::uint32_t value) {
    MinigameRecorder& recorder = velm::native_time::native_minigame_recorder();
    if (recorder.recording) {
        ++g_recorded_steps;
        const mipsgen::Instruction in = mipsgen::decode(word, address);
        const auto fpr = [&](int n) { expect_valid(recorder.fpr[n], *guest_fpr_s_ptr(ctx, n), address, "f", n); };
        const auto gpr = [&](int n) {
            expect_valid(recorder.gpr[n], n == 0 ? 0 : static_cast<std::uint32_t>(ctx->r[n]), address, "r", n);
        };
        switch (in.id()) {
            case mipsgen::InstrId::AddS:
            case mipsgen::InstrId::SubS:
            case mipsgen::InstrId::MulS:
            case mipsgen::InstrId::DivS:
                fpr(in.fs());
                fpr(in.ft());
                break;
            case mipsgen::InstrId::Swc1:
                fpr(in.ft());
                break;
            case mipsgen::InstrId::Sw:
            case mipsgen::InstrId::Mtc1:
                gpr(in.rt());
                break;
            default:
                break;
        }
    }
    velm::native_time::native_minigame_instruction(recorder, rdram, ctx, section, address, word, tag, value);
}

}  // namespace

MinigameShadowCheck::MinigameShadowCheck() {
    g_rejected.clear();
    g_recorded_steps = 0;
    velm_native_minigame_instruction.install(checked_instruction);
}

MinigameShadowCheck::~MinigameShadowCheck() { velm_native_minigame_instruction.uninstall(); }

const std::vector<std::string>& MinigameShadowCheck::rejected() const { return g_rejected; }

int MinigameShadowCheck::recorded_steps() const { return g_recorded_steps; }

}  // namespace test_support
