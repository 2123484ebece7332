#pragma once
// The player's routines by the job that owns them. A job's code calls the other jobs' routines by
// address; each job's tests stand those in at their addresses, so that they see the order and the
// arguments of the calls, not the callees' work, which the other jobs' tests check.

#include "game/section03/functions.h"

#include <cstdint>
#include <vector>

namespace section03_test {

#define VELM_PLAYER_ROUTINE_ADDRESS(name, address, size) address,
// Records and set-up, update and draw, parts and health, arrival.
inline const std::vector<std::uint32_t> kPlayerSetUpRoutines{
    VELM_SECTION03_PLAYER_SETUP(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
        VELM_SECTION03_PLAYER_PARTS(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
            VELM_SECTION03_PLAYER_ARRIVAL(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
                VELM_SECTION03_PLAYER_UPDATE(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)};
// Motion, collision and support, slopes, guards, items and targeting, and the objects' boxes.
inline const std::vector<std::uint32_t> kPlayerMotionRoutines{
    VELM_SECTION03_PLAYER_MOTION(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
        VELM_SECTION03_PLAYER_SLOPES(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
            VELM_SECTION03_PLAYER_COLLISION(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
                VELM_SECTION03_PLAYER_GUARDS(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
                    VELM_SECTION03_PLAYER_ITEMS(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
                        VELM_SECTION03_COLLISION_BOXES(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)};
// The action states.
inline const std::vector<std::uint32_t> kPlayerStateRoutines{
    VELM_SECTION03_PLAYER_FREE_STATES(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
        VELM_SECTION03_PLAYER_AIR_STATES(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
            VELM_SECTION03_PLAYER_ITEM_STATES(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
                VELM_SECTION03_PLAYER_HIT_STATES(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
                    VELM_SECTION03_PLAYER_EXIT_STATES(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)
                        VELM_SECTION03_PLAYER_MODE_STATES(VELM_PLAYER_ROUTINE_ADDRESS, VELM_PLAYER_ROUTINE_ADDRESS)};
#undef VELM_PLAYER_ROUTINE_ADDRESS

}  // namespace section03_test
