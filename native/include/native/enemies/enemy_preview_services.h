#pragma once
// What the kind entry hook asks of the gameplay preview, which runs the world's object update in
// slices: whether it is running that update now, and the birth records of its objects. Until the
// preview installs them the enemy layer sees no native world update and leaves every routine to
// the game.

#include <cstdint>

namespace velm::native_enemy {

struct EnemyPreviewServices {
    bool (*in_world_update)() = nullptr;
    // The enemy is reborn at this instant: its object scope reopens with offset 0.
    void (*enemy_command_clock)(std::uint8_t* rdram, std::uint32_t object) = nullptr;
    // An object the recorded routine spawned ages from now on its own tick grid.
    void (*register_enemy_spawn)(std::uint8_t* rdram, std::uint32_t object) = nullptr;
};

void native_enemy_set_preview_services(const EnemyPreviewServices& services);
const EnemyPreviewServices& native_enemy_preview_services();

}  // namespace velm::native_enemy
