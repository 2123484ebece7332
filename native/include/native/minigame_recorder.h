#pragma once
// The shadow state of a minigame tick being recorded and of the program around the recording:
// which expression node each register and stack word holds, the tick's counters, scale samples and
// tracked objects, and what the last native frame wrote and must undo. One instance, on the game
// thread.

#include "native/minigame_expression_store.h"
#include "native/minigame_routines.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

struct guest_context;

namespace velm::native_time {

// node 0 = none; raw = the register bits the node is valid for (a 32-bit pattern zero-extended, or
// all 64 bits of a double); flag: in the FPR table a double, in the GPR table an integer.
struct MinigameRegisterShadow {
    std::uint32_t node = 0;
    std::uint64_t raw = 0;
    std::uint8_t flag = 0;
};
using MinigameMemoryShadow = MinigameRegisterShadow;

struct MinigameObjectIdentity {
    std::uint32_t state = 0;
    std::uint32_t word_b0 = 0;  // resource list 1 (velm_object_record::list(1)), at +0xB0
    std::array<std::uint32_t, 7> parts{};
    std::array<std::uint8_t, 7> kinds{};
    bool operator==(const MinigameObjectIdentity&) const = default;
};
MinigameObjectIdentity native_minigame_object_identity(std::uint8_t* rdram, std::uint32_t object);

struct MinigameTrackedObject {
    std::uint32_t object = 0;
    MinigameObjectIdentity identity;
    std::uint32_t kind = 0;
};

struct MinigameScaleSample {
    std::uint32_t model = 0;
    std::uint32_t object = 0;
    MinigameRegisterShadow scale;
    MinigameObjectSample sample;
};

struct MinigameMatrixUndo {
    std::uint32_t object = 0;
    MinigameObjectIdentity identity;
    std::array<std::uint32_t, 16> old_matrix{};
    std::uint8_t old_valid = 0;
    std::array<std::uint32_t, 16> new_matrix{};
    std::uint8_t new_valid = 0;
};

// Eye x, y, z (+0x0C..+0x14) and up (+0x28) of a camera.
struct MinigameCameraUndo {
    std::uint32_t camera = 0;
    std::array<std::uint32_t, 4> old_view{};
    std::array<std::uint32_t, 4> new_view{};
};

// Height (+0xA0) and rotations x (+0x0C) and z (+0x14) of a tracked object.
struct MinigameGroundUndo {
    std::uint32_t object = 0;
    MinigameObjectIdentity identity;
    std::uint32_t kind = 0;
    std::array<std::uint32_t, 3> old_fields{};
    std::array<std::uint32_t, 3> new_fields{};
};

struct MinigameDrawObject {
    std::uint32_t object = 0;
    MinigameObjectIdentity identity;
    std::array<std::uint32_t, 16> matrix{};
    std::array<std::uint32_t, 3> position{};  // +0x9C, +0xA0, +0xA4
    std::array<std::uint32_t, 9> leading{};   // +0x00..+0x20
    std::uint8_t valid = 0;
};

struct MinigameDrawWord {
    std::uint32_t address = 0;
    std::uint32_t written = 0;
    std::uint32_t old = 0;
};

struct MinigameRecorder {
    MinigameRecorder();

    std::unique_ptr<MinigameExpressionStore> store;
    std::array<MinigameRegisterShadow, 32> fpr{};
    std::array<MinigameRegisterShadow, 32> gpr{};
    std::unordered_map<std::uint32_t, MinigameMemoryShadow, GuestAddressHash> stack_shadow;
    // The even and odd register of a double spilled in the 32-bit register mode.
    std::unordered_map<std::uint32_t, std::pair<MinigameRegisterShadow, MinigameRegisterShadow>, GuestAddressHash>
        double_shadow;
    std::unordered_map<std::uint32_t, double, GuestAddressHash> counter_rates;
    std::uint32_t initial_sp = 0;
    std::uint32_t lowest_sp = 0;

    bool recording = false;
    const MinigameRoutine* routine = nullptr;
    std::uint8_t* rdram = nullptr;
    std::uint64_t generation = 0;
    std::optional<std::int64_t> frame_time;
    std::optional<std::int64_t> source_boundary;
    bool drawing = false;
    std::vector<MinigameTrackedObject> tracked_objects;
    std::vector<MinigameScaleSample> scale_samples;
    std::array<std::int32_t, 3> hud_latch{};
    std::vector<MinigameMatrixUndo> matrix_undo;
    std::vector<MinigameCameraUndo> camera_undo;
    std::vector<MinigameGroundUndo> ground_undo;
    std::vector<MinigameDrawObject> draw_objects;
    std::vector<MinigameDrawWord> draw_words;
    std::array<std::uint32_t, 6> draw_globals{};
};

MinigameRecorder& native_minigame_recorder();

// Mirrors one instrumented instruction on the shadows before the translated code executes it.
void native_minigame_instruction(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx,
                                 std::uint32_t section, std::uint32_t address, std::uint32_t word, std::uint32_t tag,
                                 std::uint32_t owner);

// The node of floating-point register n for single or double use; a register whose shadow no
// longer matches becomes a constant of its value.
std::uint32_t native_minigame_fpr_node(MinigameRecorder& recorder, guest_context* ctx, unsigned n, bool dbl);
void native_minigame_set_fpr_shadow(MinigameRecorder& recorder, unsigned n, std::uint32_t node, double value, bool dbl);
// A general register's shadow when it is still valid for the register, else none.
MinigameRegisterShadow native_minigame_gpr_shadow(const MinigameRecorder& recorder, const guest_context* ctx,
                                                  unsigned n);
void native_minigame_clear_shadows(MinigameRecorder& recorder);

}  // namespace velm::native_time
