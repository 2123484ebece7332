#pragma once
// Synthetic heap models on guest RAM for the model simulation's tests: a model record with its bone
// tree, channel array and animation header, created, stepped and changed through the model
// library's hook sites as the game's routines call them. Each case starts from an empty registry.
#include "native/input_samples.h"
#include "native/model_simulation.h"

#include "game/section00/addresses.h"
#include "game/section00/hook_sites.h"
#include "game/section00/model_instance.h"
#include "runtime/guest_memory.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace model_test {

using namespace velm::native_model;

namespace site = game::section00::site;

inline constexpr std::uint32_t kModelBase = 0x80100000;
inline constexpr std::uint32_t kModelStride = 0x100;
inline constexpr std::uint32_t kBoneBase = 0x80200000;
inline constexpr std::uint32_t kHeaderBase = 0x80300000;
inline constexpr std::uint32_t kChannelArrayBase = 0x80310000;
inline constexpr std::uint32_t kChildrenBase = 0x80320000;
inline constexpr std::uint32_t kDividerWord = game::section00::kRetracesPerStep;
inline constexpr std::uint32_t kBankWord = game::section00::kNextBankIndex;
inline constexpr std::uint32_t kCurrentModelWord = game::section00::kCurrentModel;

inline std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

class ModelFixture : public ::testing::Test {
protected:
    ModelFixture() { ram.mem().set_u32(kDividerWord, 2); }
    ~ModelFixture() override {
        native_model_simulation().frame_active = false;
        native_model_simulation_reset(native_model_simulation());
        velm::native_input::native_input_end_capture();
    }

    GuestMemory mem() const { return ram.mem(); }

    // Model `index` with a root bone and `children` leaf bones, one channel, the given animation.
    std::uint32_t make_model(std::uint32_t index, float length, float time, std::uint8_t flags = 0,
                             std::uint32_t children = 2) {
        const std::uint32_t model = kModelBase + kModelStride * index;
        const std::uint32_t header = kHeaderBase + 0x100 * index;
        const std::uint32_t array = kChannelArrayBase + 0x10 * index;
        const std::uint32_t root = kBoneBase + 0x1000 * index;
        const std::uint32_t list = kChildrenBase + 0x40 * index;
        ram.clear(model, kModelStride);
        mem().set_u32(model + 0x18, header);
        mem().set_s32(model + 0x2C, 1);
        mem().set_u32(model + 0x5C, root);
        mem().set_u32(model + 0x60, array);
        mem().set_f32(model + 0x64, time);
        mem().set_u8(model + 0x7C, flags);
        mem().set_f32(header + 4, length);
        mem().set_s32(array, 0);
        mem().set_u32(root + 12, list);
        mem().set_s32(root + 16, static_cast<std::int32_t>(children));
        for (std::uint32_t c = 0; c < children; ++c) {
            const std::uint32_t bone = root + 0x100 * (c + 1);
            mem().set_u32(list + 4 * c, bone);
            mem().set_s32(bone + 16, 0);
        }
        return model;
    }

    void hook(std::uint32_t at, std::uint32_t a0, std::uint32_t a1 = 0, std::int64_t now = 0) {
        ctx.r[4] = static_cast<std::int32_t>(a0);
        ctx.r[5] = static_cast<std::int32_t>(a1);
        ctx.r[2] = static_cast<std::int32_t>(a0);
        native_model_animation_hook_at(ram.rdram(), &ctx, at, now);
    }

    std::uint32_t create(std::uint32_t index, float length, float time, std::uint8_t flags = 0) {
        const std::uint32_t model = make_model(index, length, time, flags);
        hook(site::kModelCreatedSite, model);
        return model;
    }

    // The game's step as the model library runs it: the hook site, then the in-slice step when a
    // slice is open.
    void step(std::uint32_t model, float speed) {
        hook(site::kModelAdvanceSite, model, bits(speed));
        native_model_step_hook(ram.rdram(), &ctx);
    }

    void begin_tick(std::int64_t now) { hook(site::kStepStartSite, 0, 0, now); }

    float time_of(std::uint32_t model) const { return mem().f32(model + 0x64); }
    std::uint8_t flags_of(std::uint32_t model) const { return mem().u8(model + 0x7C); }
    NativeModelRecord& record(std::uint32_t model) { return *native_model_simulation().find(model); }

    test_support::GuestRam ram;
    guest_context ctx{};
};

}  // namespace model_test
