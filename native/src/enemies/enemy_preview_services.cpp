// The gameplay preview's services as the enemy layer sees them.

#include "native/enemies/enemy_preview_services.h"

namespace velm::native_enemy {

namespace enemy_preview_services {

EnemyPreviewServices& installed() {
    static EnemyPreviewServices services;
    return services;
}

}  // namespace enemy_preview_services

void native_enemy_set_preview_services(const EnemyPreviewServices& services) {
    enemy_preview_services::installed() = services;
}

const EnemyPreviewServices& native_enemy_preview_services() { return enemy_preview_services::installed(); }

}  // namespace velm::native_enemy
