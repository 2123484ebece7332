#pragma once
// One enemy whose routine is being recorded: pool object 40 of the kind given, its section loaded,
// the object the world's update is running, and empty recording tables. A case hands the enemy's
// stores to the float-store hook as the routine would make them.

#include "enemy_fixture.h"

#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_stores.h"

#include "runtime/guest_context.h"

#include <cstdint>
#include <vector>

namespace enemy_test {

class RecordedEnemyFixture : public EnemyFixture {
protected:
    RecordedEnemyFixture() { guest_context_clear(&ctx_); }

    void record_for(const EnemyKindRoutines& routines) {
        use_kinds({routines});
        loaded_sections() = {routines.section_rom};
        object_ = make_enemy(40, static_cast<std::int16_t>(routines.kind), routines);
        work_ = work_address(40);
        ram.mem().set_u32(kCurrentObject, object_);
        native_enemy_clear_recording_tables();
    }

    // The routine stores float register `reg`, holding `f0`, at `pc`.
    void store(std::uint32_t pc, float f0, unsigned reg = 0) {
        guest_set_fpr_s(&ctx_, reg, f0);
        const EnemyRecordingScope recording(object_);
        native_enemy_equation_hook(ram.rdram(), &ctx_, pc);
    }

    const std::vector<Equation>& recorded() const { return native_enemy_stores().recording; }

    guest_context ctx_{};
    std::uint32_t object_ = 0;
    std::uint32_t work_ = 0;
};

}  // namespace enemy_test
