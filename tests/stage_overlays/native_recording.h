#pragma once
// A stage overlay's kinds recorded by the native enemy layer through their own routines, on the
// overlay's enemy world (`World`, a fixture of enemy_world.h): the layer's kind table holds the
// overlay's kinds, its store rows are the overlay's list, and the object at pool slot 40 has a
// registered model. Inside a preview slice the behaviour routine's entry hook runs the routine once
// with its stores recorded and puts guest RAM back; outside, the game's own tick runs.

#include "game/section.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_pool.h"
#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_stores.h"
#include "native/simulation_scope.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace stage_overlay_test {

inline constexpr std::uint32_t kRecordedModel = 0x80520000;
inline constexpr std::uint32_t kRecordedPoolIndex = 40;
inline constexpr std::size_t kObjectBytes = 204;
inline constexpr std::size_t kWorkBytes = 244;

extern std::uint32_t g_recorded_section_rom;
bool recorded_section_loaded(std::uint32_t rom);
void no_recording_log(std::string_view);
bool recording_in_world_update();

// The native enemy layer recording `overlay`'s kinds and store rows, with the model at
// kRecordedModel registered; the table it records them by, which the fixture keeps until
// end_native_recording().
std::unique_ptr<velm::native_enemy::EnemyKindTable> begin_native_recording(const game::SectionDefinition& overlay);
void end_native_recording();
// The equation the recording left for the word at `address` of the object at kRecordedPoolIndex.
const velm::native_enemy::Equation* recorded_equation_at(std::uint32_t address);

// One tick of a kind in a state after `ticks_before` of the game's own, and the fields it stores
// at the section's rows and recipes (and the copies it makes of them); `then` changes the world
// between the ticks before and the one recorded.
struct RecordedTick {
    const char* name;
    std::int16_t kind;
    std::int32_t state;
    int ticks_before;
    std::function<void()> set_up;
    std::vector<std::uint32_t> object_fields;
    std::vector<std::uint32_t> work_fields;
    std::function<void()> then = [] {};
};

template <typename World>
class NativeRecordingTest : public World {
protected:
    explicit NativeRecordingTest(const game::SectionDefinition& overlay)
        : overlay_(overlay), table_(begin_native_recording(overlay)) {
        this->object.state = 1;
        this->mem.set_u32(this->object.address() + 0x74, kRecordedModel);
    }
    ~NativeRecordingTest() override { end_native_recording(); }

    // The object at pool slot 40 becomes one of `kind`, as its descriptor and the model registry
    // know it.
    void become(std::int16_t kind) {
        for (const game::ObjectKindRoutines& row : overlay_.object_kinds) {
            if (row.kind == kind) {
                routines_ = row;
            }
        }
        const game::section03::velm_object_kind descriptor{this->mem, game::section03::object_kind_address(kind)};
        descriptor.spawn_routine = routines_.spawn;
        descriptor.per_frame_routine = routines_.per_frame;
        descriptor.contact_routine = routines_.contact;
        this->work.kind = kind;
    }
    void run_behaviour() { this->call().call_at(routines_.per_frame); }
    // One tick recorded inside a slice; returns the words at `fields` as the recording left them.
    // What the recording run wrote besides the recorded floats (the kind's counters, the random
    // state) is then put back as the tick found it, so that the game's own tick run afterwards
    // starts where the recording did, as the preview's settling has it in the program.
    std::vector<std::uint32_t> record_one_tick(const std::vector<std::uint32_t>& fields = {}) {
        const std::vector<std::uint8_t> object_before = this->ram.read_bytes(this->object.address(), kObjectBytes);
        const std::vector<std::uint8_t> work_before = this->ram.read_bytes(this->work.address(), kWorkBytes);
        const std::uint16_t random_before = this->mem.u16(game::section00::kRandomState);
        {
            const velm::native_time::ContinuousSimulationScope slice({500'000'000, 2'000'000'000, 3, 0});
            run_behaviour();
        }
        std::vector<std::uint32_t> recorded;
        for (const std::uint32_t field : fields) {
            recorded.push_back(this->mem.u32(field));
        }
        this->ram.write_bytes(this->object.address(), object_before);
        this->ram.write_bytes(this->work.address(), work_before);
        this->mem.set_u16(game::section00::kRandomState, random_before);
        return recorded;
    }

    // Each tick recorded: every field is put back and its equation starts there at u = 0; the
    // game's own tick, outside any slice, moves it and stores what the equation ends on at u = 1.
    void expect_recorded_ticks(std::span<const RecordedTick> ticks) {
        for (const RecordedTick& tick : ticks) {
            SCOPED_TRACE(tick.name);
            velm::native_enemy::native_enemy_reset();
            become(tick.kind);
            this->enter(tick.state);
            tick.set_up();
            for (int n = 0; n < tick.ticks_before; ++n) {
                run_behaviour();
            }
            tick.then();
            std::vector<std::uint32_t> fields;
            for (const std::uint32_t offset : tick.object_fields) {
                fields.push_back(this->object.address() + offset);
            }
            for (const std::uint32_t offset : tick.work_fields) {
                fields.push_back(this->work.address() + offset);
            }
            std::vector<std::uint32_t> before;
            for (const std::uint32_t field : fields) {
                before.push_back(this->mem.u32(field));
            }
            const std::vector<std::uint32_t> recorded = record_one_tick(fields);
            EXPECT_TRUE(velm::native_enemy::native_enemy_stores().unreviewed_store.empty())
                << velm::native_enemy::native_enemy_stores().unreviewed_store;
            std::vector<velm::native_enemy::Equation> equations;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                EXPECT_EQ(recorded[i], before[i]) << "the recording put field " << i << " back";
                const velm::native_enemy::Equation* e = recorded_at(fields[i]);
                ASSERT_NE(e, nullptr) << "field " << i;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(e->evaluate(0.0)), before[i]) << "field " << i;
                equations.push_back(*e);
            }
            run_behaviour();
            for (std::size_t i = 0; i < fields.size(); ++i) {
                EXPECT_NE(this->mem.u32(fields[i]), before[i]) << "field " << i << " moves in this tick";
                EXPECT_EQ(std::bit_cast<std::uint32_t>(equations[i].evaluate(1.0)), this->mem.u32(fields[i]))
                    << "field " << i;
            }
        }
    }

    const velm::native_enemy::Equation* recorded_at(std::uint32_t address) const {
        return recorded_equation_at(address);
    }

    const game::SectionDefinition& overlay_;
    game::ObjectKindRoutines routines_{};
    std::unique_ptr<velm::native_enemy::EnemyKindTable> table_;
};

}  // namespace stage_overlay_test
