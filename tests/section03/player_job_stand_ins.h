#pragma once
// The player's set-up and parts routines, for the jobs whose code still calls them by address (the
// guards the item models). Those jobs' tests stand these in at their addresses; every other call
// between the player's jobs is direct, and its tests run the callee.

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
#undef VELM_PLAYER_ROUTINE_ADDRESS

}  // namespace section03_test
