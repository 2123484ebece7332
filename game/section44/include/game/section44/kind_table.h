#pragma once
// The kinds whose routines section 44 holds (game/object_kinds.h).

#include "game/object_kinds.h"
#include "game/section44/functions.h"

// kind, spawn routine, per-frame routine, contact routine
#define VELM_SECTION44_KIND_TABLE(X)                                                     \
    X(24, fn::velm_s44_8022D6D0, fn::velm_s44_8022DFA4, fn::velm_s44_8022D800)           \
    X(25, fn::velm_s44_8022E0FC, fn::velm_s44_8022EB94, fn::velm_s44_8022E200)           \
    X(26, fn::velm_s44_8022EC90, fn::velm_s44_8022F674, fn::velm_s44_8022EDF4)           \
    X(27, fn::velm_s44_8022FF08, fn::velm_s44_80230448, fn::velm_s44_8022FFE8)           \
    X(28, fn::velm_s44_8022F758, fn::velm_s44_8022FE4C, fn::velm_s44_8022F80C)           \
    X(47, fn::velm_s44_802304C8, fn::velm_s44_802311F8, fn::velm_s44_remaining_80230C4C) \
    X(48, fn::velm_s44_80230578, fn::velm_s44_802311F8, fn::velm_s44_remaining_80230C4C) \
    X(49, fn::velm_s44_80230628, fn::velm_s44_802311F8, fn::velm_s44_remaining_80230C4C) \
    X(50, fn::velm_s44_802306D8, fn::velm_s44_802311F8, fn::velm_s44_remaining_80230C4C) \
    X(51, fn::velm_s44_80230788, fn::velm_s44_802311F8, fn::velm_s44_remaining_80230C4C) \
    X(52, fn::velm_s44_8023086C, fn::velm_s44_802311F8, fn::velm_s44_remaining_80230C4C) \
    X(53, fn::velm_s44_80230950, fn::velm_s44_802311F8, fn::velm_s44_remaining_80230C4C) \
    X(54, fn::velm_s44_80230A34, fn::velm_s44_802311F8, fn::velm_s44_remaining_80230C4C) \
    X(55, fn::velm_s44_80230B40, fn::velm_s44_802311F8, fn::velm_s44_remaining_80230C4C) \
    X(56, fn::velm_s44_8023124C, fn::velm_s44_802320D8, fn::velm_s44_80231B38)           \
    X(57, fn::velm_s44_80231324, fn::velm_s44_802320D8, fn::velm_s44_80231B38)           \
    X(58, fn::velm_s44_802313FC, fn::velm_s44_802320D8, fn::velm_s44_80231B38)           \
    X(59, fn::velm_s44_802314D4, fn::velm_s44_802320D8, fn::velm_s44_80231B38)           \
    X(60, fn::velm_s44_802315AC, fn::velm_s44_802320D8, fn::velm_s44_80231B38)           \
    X(61, fn::velm_s44_802316B8, fn::velm_s44_802320D8, fn::velm_s44_80231B38)           \
    X(62, fn::velm_s44_802317C4, fn::velm_s44_802320D8, fn::velm_s44_80231B38)           \
    X(63, fn::velm_s44_802318D0, fn::velm_s44_802320D8, fn::velm_s44_80231B38)           \
    X(64, fn::velm_s44_80231A04, fn::velm_s44_802320D8, fn::velm_s44_80231B38)           \
    X(65, fn::velm_s44_802321A4, fn::velm_s44_80232910, fn::velm_s44_802322F8)
