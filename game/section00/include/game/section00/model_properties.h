#pragma once
// What the object code changes on a heap model instance: its animation flags and time, opacity,
// colour override, the hidden word of a node, and a follow link that makes a node draw a mesh of
// another instance.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
// Mode arguments: 0 clears, 1 sets, any other value toggles.
#define VELM_SECTION00_MODEL_PROPERTIES(F, ALIAS)                                      \
    /* a0 node, a1 id, a2 result pointer -> v0 1 found. */                             \
    F(velm_model_node_find_recursive, 0x800389F0, 0x98)                                \
    /* a0 id -> v0 node of the current model or 0. */                                  \
    F(velm_current_model_find_node, 0x80038A88, 0x34)                                  \
    /* a0 instance, a1 id -> v0 node or 0. */                                          \
    F(velm_model_find_node, 0x80038ABC, 0x28)                                          \
    /* a0 instance, a1 node id, a2 other instance, a3 its mesh number. */              \
    F(velm_model_attach_node, 0x80038F38, 0x44)                                        \
    /* a0 instance, a1 node id. */                                                     \
    F(velm_model_detach_node, 0x80038F7C, 0x2C)                                        \
    /* a0 instance -> v0 flag 0x02, or the native simulation's end state. */           \
    F(velm_model_anim_ended, 0x80039544, 0xC)                                          \
    /* a0 instance -> f0 length of the bound animation. */                             \
    F(velm_model_get_anim_length, 0x80039550, 0xC)                                     \
    /* a0 instance -> f0 time. */                                                      \
    F(velm_model_get_anim_time, 0x8003955C, 0x8)                                       \
    /* a0 instance, a1 time (f32 bits). */                                             \
    F(velm_model_set_anim_time, 0x80039564, 0x14)                                      \
    /* a0 instance, a1 mode. */                                                        \
    F(velm_model_set_anim_paused, 0x80039578, 0x38)                                    \
    /* a0 instance -> v0 flag 0x08. */                                                 \
    F(velm_model_anim_paused, 0x800395B0, 0xC)                                         \
    /* a0 instance, a1 mode. */                                                        \
    F(velm_model_set_anim_hold, 0x800395BC, 0x38)                                      \
    /* a0 instance, a1 mode. */                                                        \
    F(velm_model_set_hidden, 0x8003B0D0, 0x38)                                         \
    /* a0 instance, a1 node id, a2 mode. */                                            \
    F(velm_model_set_node_flag, 0x8003B108, 0x60)                                      \
    /* a0 instance, a1 opacity (f32 bits, 1.0 opaque). */                              \
    F(velm_model_set_opacity, 0x8003B168, 0x38)                                        \
    /* a0 instance, a1 mode (0 none, 1 flat, 2 tint), a2 red, a3 green, stack blue. */ \
    F(velm_model_set_colour, 0x8003B1A0, 0x18)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_MODEL_PROPERTIES)
