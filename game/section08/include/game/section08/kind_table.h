#pragma once
// The kinds whose routines section 8 holds (game/object_kinds.h). Kind 19's spawn and contact
// words name no routine of this overlay (its objects are made by kind 18's spawn, and a contact
// with one goes to its parent), so they are open.

#include "game/object_kinds.h"
#include "game/section08/functions.h"
#include "game/section08/pending.h"

// kind, spawn routine, per-frame routine, contact routine
#define VELM_SECTION08_KIND_TABLE(X)                                        \
    X(7, fn::velm_s8_8022D6D0, fn::velm_s8_8022D938, fn::velm_s8_8022D7DC)  \
    X(9, fn::velm_s8_8022D98C, fn::velm_s8_8022DBB0, fn::velm_s8_8022DA68)  \
    X(13, fn::velm_s8_8022DC04, fn::velm_s8_8022E480, fn::velm_s8_8022DD94) \
    X(14, fn::velm_s8_8022E564, fn::velm_s8_8022ED78, fn::velm_s8_8022E6F4) \
    X(15, fn::velm_s8_8022EE5C, fn::velm_s8_8022F648, fn::velm_s8_8022EFC4) \
    X(16, fn::velm_s8_8022F72C, fn::velm_s8_8022FF44, fn::velm_s8_8022F8AC) \
    X(17, fn::velm_s8_80230028, fn::velm_s8_80230830, fn::velm_s8_80230190) \
    X(18, fn::velm_s8_802309C0, fn::velm_s8_80230F70, fn::velm_s8_80230BB0) \
    X(19, 0, fn::velm_s8_8023098C, 0)                                       \
    X(20, fn::velm_s8_8023103C, fn::velm_s8_802317CC, fn::velm_s8_80231194) \
    X(21, fn::velm_s8_802318B0, fn::velm_s8_802322EC, fn::velm_s8_80231A18) \
    X(22, fn::velm_s8_80232414, fn::velm_s8_80232BD0, fn::velm_s8_80232578)
