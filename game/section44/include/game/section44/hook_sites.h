#pragma once
// Section 44's native hook sites: where kinds 24-28 hand the gameplay preview its site key, so the
// preview can take over the snippet that follows for a frame, and the native enemy layer's equation
// sites of kinds 47-65, each right before a float store of the motion it may take as a term. One
// line per site: the key's name, the key, the hook, and the routine the site lies in. "Dialogue" is
// a talk, "decision" the behaviour's state dispatch.

#include "game/section44/functions.h"

#include <cstdint>

// name, site key, hook, routine
#define VELM_SECTION44_HOOK_SITES(X)                                                                                    \
    /* Kind 24: the dialogue routine (entry test, turn toward the player, end record), the decision (test, record). */  \
    X(kKind24DialogueEntrySite, 0x8022DBB8, velm_native_preview_hook, velm_s44_8022DBB8)                                \
    X(kKind24DialogueTurnSite, 0x8022DC48, velm_native_preview_hook, velm_s44_8022DBB8)                                 \
    X(kKind24DialogueEndSite, 0x8022DEA8, velm_native_preview_hook, velm_s44_8022DBB8)                                  \
    X(kKind24DecisionTestSite, 0x8022DFB4, velm_native_preview_hook, velm_s44_8022DFA4)                                 \
    X(kKind24DecisionRecordSite, 0x8022E0A4, velm_native_preview_hook, velm_s44_8022DFA4)                               \
    /* Kind 25: the dialogue routines (entry test, turn toward the player, end record), the decision (test, record). */ \
    X(kKind25DialogueEntrySite, 0x8022E4F8, velm_native_preview_hook, velm_s44_8022E4F8)                                \
    X(kKind25DialogueTurnSite, 0x8022E574, velm_native_preview_hook, velm_s44_8022E4F8)                                 \
    X(kKind25DialogueEndSite, 0x8022E6F4, velm_native_preview_hook, velm_s44_8022E4F8)                                  \
    X(kKind25SecondDialogueEntrySite, 0x8022E938, velm_native_preview_hook, velm_s44_8022E938)                          \
    X(kKind25SecondDialogueTurnSite, 0x8022E9B4, velm_native_preview_hook, velm_s44_8022E938)                           \
    X(kKind25SecondDialogueEndSite, 0x8022EB88, velm_native_preview_hook, velm_s44_8022E938)                            \
    X(kKind25DecisionTestSite, 0x8022EBA4, velm_native_preview_hook, velm_s44_8022EB94)                                 \
    X(kKind25DecisionRecordSite, 0x8022EC38, velm_native_preview_hook, velm_s44_8022EB94)                               \
    /* Kind 26: the dialogue routine (entry test, turn toward the player, end record), the decision (test, record). */  \
    X(kKind26DialogueEntrySite, 0x8022F254, velm_native_preview_hook, velm_s44_8022F254)                                \
    X(kKind26DialogueTurnSite, 0x8022F2D0, velm_native_preview_hook, velm_s44_8022F254)                                 \
    X(kKind26DialogueEndSite, 0x8022F668, velm_native_preview_hook, velm_s44_8022F254)                                  \
    X(kKind26DecisionTestSite, 0x8022F684, velm_native_preview_hook, velm_s44_8022F674)                                 \
    X(kKind26DecisionRecordSite, 0x8022F700, velm_native_preview_hook, velm_s44_8022F674)                               \
    /* Kind 27: the dialogue routine (entry test, turn toward the player, end record), the decision (test, record). */  \
    X(kKind27DialogueEntrySite, 0x802300C0, velm_native_preview_hook, velm_s44_802300C0)                                \
    X(kKind27DialogueTurnSite, 0x80230144, velm_native_preview_hook, velm_s44_802300C0)                                 \
    X(kKind27DialogueEndSite, 0x80230384, velm_native_preview_hook, velm_s44_802300C0)                                  \
    X(kKind27DecisionTestSite, 0x80230458, velm_native_preview_hook, velm_s44_80230448)                                 \
    X(kKind27DecisionRecordSite, 0x802304BC, velm_native_preview_hook, velm_s44_80230448)                               \
    /* Kind 28: the dialogue routine (entry test, turn toward the player, end record), the decision (test, record). */  \
    X(kKind28DialogueEntrySite, 0x8022F920, velm_native_preview_hook, velm_s44_8022F920)                                \
    X(kKind28DialogueTurnSite, 0x8022F984, velm_native_preview_hook, velm_s44_8022F920)                                 \
    X(kKind28DialogueEndSite, 0x8022FBA0, velm_native_preview_hook, velm_s44_8022F920)                                  \
    X(kKind28DecisionTestSite, 0x8022FE60, velm_native_preview_hook, velm_s44_8022FE4C)                                 \
    X(kKind28DecisionRecordSite, 0x8022FEF8, velm_native_preview_hook, velm_s44_8022FE4C)                               \
    /* The walker's scene trigger in its routine 0x8022F254, and kind 28's decision routine 0x8022FBAC. */              \
    X(kWalkerSceneTriggerSite, 0x8022F380, velm_native_preview_hook, velm_s44_8022F254)                                 \
    X(kSpecialTurnStepSite, 0x8022FC1C, velm_native_preview_hook, velm_s44_8022FBAC)                                    \
    X(kSpecialTurnStoreSite, 0x8022FC38, velm_native_preview_hook, velm_s44_8022FBAC)                                   \
    X(kSpecialTurnEndSite, 0x8022FE40, velm_native_preview_hook, velm_s44_8022FBAC)                                     \
    /* The turn back of the standing talkers and the circle pacers: the yaw turned by the step. */                      \
    X(kStandingTurnBackSite, 0x80231190, velm_native_enemy_equation_hook, velm_s44_80230F64)                            \
    X(kPacerTurnBackSite, 0x80232070, velm_native_enemy_equation_hook, velm_s44_80231E44)                               \
    /* Kind 65 stepping aside: the heading turned aside, turned back, and the yaw every frame. */                       \
    X(kAsideHeadingSite, 0x802327FC, velm_native_enemy_equation_hook, velm_s44_80232698)                                \
    X(kBackHeadingSite, 0x802328B8, velm_native_enemy_equation_hook, velm_s44_80232698)                                 \
    X(kAsideYawSite, 0x802328F4, velm_native_enemy_equation_hook, velm_s44_80232698)

namespace game::section44::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION44_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section44::site
