// The player and the second actor as one snapshot, which the player's action frames rewind to.
#include "native/model_simulation.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_program.h"

#include "game/section00/resource_manager.h"
#include "game/section03/player_records.h"
#include "runtime/guest_memory.h"

using game::section00::velm_object_record;

namespace velm::native_preview {

ActorPairSnapshot native_preview_snapshot_actor_pair(std::uint8_t* rdram) {
    namespace player = game::section03::velm_player_globals;
    const GuestMemory mem{rdram};
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    ActorPairSnapshot snapshot;
    snapshot.generation = preview_state().generation;
    const std::uint32_t words[] = {player::kObject, player::kFloatObject};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::uint32_t object = mem.u32(words[i]);
        if (!native_guest_range_in_rdram(object, 204)) {
            return snapshot;
        }
        const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
        const std::uint64_t registration = native_model::native_model_registration_serial(simulation, model);
        const std::uint64_t animation = native_model::native_model_animation_serial(simulation, model);
        if (!native_guest_range_in_rdram(model, 132) || registration == 0 || animation == 0) {
            return snapshot;
        }
        snapshot.actors[i] = {object, mem.u32(object + velm_object_record::kWork), model, registration, animation};
        snapshot.positions[i] = {mem.f32(object + velm_object_record::kWorldPosition),
                                 mem.f32(object + velm_object_record::kWorldPositionY),
                                 mem.f32(object + velm_object_record::kWorldPositionZ)};
    }
    snapshot.valid = true;
    return snapshot;
}

}  // namespace velm::native_preview
