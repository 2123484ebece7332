#pragma once
// The player's routines by the job that owns them, for the jobs whose code still calls them by
// address: the action states call the guard routines and the set-up and parts routines, the
// guards call the parts routines and the collision the objects' boxes. Those jobs' tests stand these in at their
// addresses, so that they see the order and the arguments of the calls, not the callees' work,
// which the callees' own tests check. Every other call between the player's jobs is direct, and
// its tests run the callee.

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
#undef VELM_PLAYER_ROUTINE_ADDRESS

}  // namespace section03_test
