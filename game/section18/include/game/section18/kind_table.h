#pragma once
// The kinds whose routines section 18 holds (game/object_kinds.h). The figures and flyers name
// the overlay's 8-byte empty routines as their contact, as their descriptors do.

#include "game/object_kinds.h"
#include "game/section18/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the empty routines answer at the address
// of their kind's descriptor word.
#define VELM_SECTION18_KIND_TABLE(X)                                           \
    X(29, fn::velm_s18_8022D6D0, fn::velm_s18_8022DE28, fn::velm_s18_8022D9D8) \
    X(30, fn::velm_s18_8022D854, fn::velm_s18_8022DE28, fn::velm_s18_8022D9D8) \
    X(31, fn::velm_s18_8022DE7C, fn::velm_s18_8022E7B4, fn::velm_s18_8022E0F8) \
    X(32, fn::velm_s18_8022E01C, fn::velm_s18_8022E7B4, fn::velm_s18_8022E0F8) \
    X(33, fn::velm_s18_8022E880, fn::velm_s18_8022E9A8, 0x8022E9A0)            \
    X(34, fn::velm_s18_8022E910, fn::velm_s18_8022E9A8, 0x8022E9A0)            \
    X(35, fn::velm_s18_8022EA68, fn::velm_s18_8022F2C8, fn::velm_s18_8022ED10) \
    X(36, fn::velm_s18_8022EBBC, fn::velm_s18_8022F2C8, fn::velm_s18_8022ED10) \
    X(37, fn::velm_s18_8022F388, fn::velm_s18_8022FC90, fn::velm_s18_8022F618) \
    X(38, fn::velm_s18_8022F4D0, fn::velm_s18_8022FC90, fn::velm_s18_8022F618) \
    X(39, fn::velm_s18_8022FD5C, fn::velm_s18_80230494, fn::velm_s18_8022FFD4) \
    X(40, fn::velm_s18_8022FE98, fn::velm_s18_80230494, fn::velm_s18_8022FFD4) \
    X(41, fn::velm_s18_802304E8, fn::velm_s18_80230B48, fn::velm_s18_802305BC) \
    X(42, fn::velm_s18_80230C14, fn::velm_s18_80230D5C, 0x80230D54)            \
    X(43, fn::velm_s18_80230CB4, fn::velm_s18_80230D5C, 0x80230D54)            \
    X(44, fn::velm_s18_80230E00, fn::velm_s18_80230F48, 0x80230F40)            \
    X(45, fn::velm_s18_80230EA0, fn::velm_s18_80230F48, 0x80230F40)            \
    X(46, fn::velm_s18_80231184, fn::velm_s18_80231A90, fn::velm_s18_80231254) \
    X(68, fn::velm_s18_80231B10, fn::velm_s18_80232238, fn::velm_s18_80231D30) \
    X(69, fn::velm_s18_802322B8, fn::velm_s18_80232690, fn::velm_s18_80232394) \
    X(70, fn::velm_s18_80232710, fn::velm_s18_80232C04, fn::velm_s18_80232804)
