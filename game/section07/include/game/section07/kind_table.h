#pragma once
// The kinds whose routines section 7 holds (game/object_kinds.h): its enemies and the two traders.
// A spawn word of 0 names the overlay's empty routine: the kind has no spawn routine of its own.
// A kind that ignores contacts names the empty routine's own address, as its descriptor does: a
// shot or a touch runs it.

#include "game/object_kinds.h"
#include "game/section07/functions.h"
#include "game/section07/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routines answer at
// the address of each kind's descriptor word, as does the empty one. Both traders run one set of routines.
#define VELM_SECTION07_KIND_TABLE(X)                                                                \
    X(75, fn::velm_s7_kind75_spawn, fn::velm_s7_kind75_behaviour, fn::velm_s7_kind75_contact)       \
    X(76, fn::velm_s7_kind75_spawn, fn::velm_s7_kind75_behaviour, fn::velm_s7_kind75_contact)       \
    X(311, 0, fn::velm_s7_kind311_behaviour, 0x8021F674)                                            \
    X(359, fn::velm_s7_level1_8021D6D0, fn::velm_s7_kind359_behaviour, fn::velm_s7_kind359_contact) \
    X(360, fn::velm_s7_kind360_spawn, fn::velm_s7_kind360_behaviour, 0x8021E794)                    \
    X(361, 0, fn::velm_s7_kind361_behaviour, 0x8021F4B0)                                            \
    X(362, fn::velm_s7_kind362_spawn, fn::velm_s7_kind362_behaviour, 0x8021F874)                    \
    X(363, 0, fn::velm_s7_kind363_behaviour, fn::velm_s7_kind363_contact)                           \
    X(387, fn::velm_s7_kind387_spawn, fn::velm_s7_kind387_behaviour, fn::velm_s7_kind387_contact)   \
    X(388, fn::velm_s7_kind388_spawn, fn::velm_s7_kind388_behaviour, fn::velm_s7_kind388_contact)   \
    X(389, fn::velm_s7_kind389_spawn, fn::velm_s7_kind389_behaviour, fn::velm_s7_kind389_contact)   \
    X(390, fn::velm_s7_kind390_spawn, fn::velm_s7_kind390_behaviour, fn::velm_s7_kind390_contact)   \
    X(391, 0, fn::velm_s7_kind391_behaviour, 0x80223878)
