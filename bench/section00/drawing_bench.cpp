// Per-object cost of placing a drawn object (its matrix built in its own order and loaded as the
// next draw matrix), and the cost of a 64 x 32 4-bit image in two bands.
#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/image_draw.h"
#include "game/section00/matrix.h"
#include "game/section00/object_matrix.h"
#include "runtime/guest_call.h"
#include "test_support/guest_ram.h"
#include "trig_constants.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <numbers>

namespace {

using namespace game::section00;

constexpr std::uint32_t kStackTop = 0x80700000;
constexpr std::uint32_t kArea = 0x8010E418;
constexpr std::uint32_t kList = 0x80300000;
constexpr std::uint32_t kObject = 0x804B1CD0;
// The matrix slots below the base matrix, after which the frame starts over.
constexpr std::uint32_t kSlotsPerFrame = 990;

struct Frame {
    Frame() {
        guest_context_clear(&ctx);
        ctx.r[reg::sp] = guest_sext32(kStackTop);
        const GuestMemory mem = ram.mem();
        section00_test::plant_trig_constants(mem);
        mem.set_f32(kRotateAngleFactor, static_cast<float>(std::numbers::pi / 180.0));
        mem.set_u32(kCurrentWorkArea, kArea);
        for (std::uint32_t i = 0; i < 16; ++i) {
            mem.set_f32(kArea + 0xFB80 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
        }
        restart();
    }
    void restart() const {
        ram.mem().set_u32(kDisplayListPointer, kList);
        ram.mem().set_u32(kMatrixSlotCounter, 0);
    }
    test_support::GuestRam ram;
    guest_context ctx{};
};

void BM_ObjectPlacement(benchmark::State& state) {
    Frame f;
    const GuestMemory mem = f.ram.mem();
    const float values[9] = {12.5f, -3.25f, 40.0f, 30.0f, -45.0f, 110.0f, 1.5f, 0.75f, 2.0f};
    for (std::uint32_t i = 0; i < 9; ++i) {
        mem.set_f32(kObject + 4 * i, values[i]);
    }
    const std::uint8_t order[6] = {kStepScale, kStepRotate, kStepTranslate, kAxisX, kAxisY, kAxisZ};
    for (std::uint32_t i = 0; i < 6; ++i) {
        mem.set_u8(kObject + 0x64 + i, order[i]);
    }
    std::uint32_t placed = 0;
    for (auto _ : state) {
        if (placed++ % kSlotsPerFrame == 0) {
            f.restart();
        }
        GuestCall{f.ram.rdram(), &f.ctx}.arg(kObject).call(velm_object_build_matrix);
        GuestCall{f.ram.rdram(), &f.ctx}.arg(kObject).arg(kDrawMatrix).call(velm_object_load_matrix);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObjectPlacement);

void BM_ImageDraw(benchmark::State& state) {
    Frame f;
    std::uint32_t drawn = 0;
    for (auto _ : state) {
        if (drawn++ % 200 == 0) {
            f.restart();
        }
        GuestCall{f.ram.rdram(), &f.ctx}
            .f12(32.0f)
            .f14(48.0f)
            .arg(64u)
            .arg(32u)
            .arg(std::bit_cast<std::uint32_t>(1.0f))
            .arg(std::bit_cast<std::uint32_t>(1.0f))
            .arg(0x80250000u)
            .arg(0x80260000u)
            .arg(static_cast<std::uint32_t>(kImageIndexed4))
            .call(velm_draw_image);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImageDraw);

}  // namespace
