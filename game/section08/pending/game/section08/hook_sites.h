#pragma once
// Section 8's native hook sites, the town overlay's characters, ahead of its translation: each site
// is where the translated routine will call the gameplay preview's call-site hook with the key. One
// line per site: the key's name, the key, the hook, and the routine the site lies in.

#include <cstdint>

// name, site key, hook, routine (its guest address; 0 where the routine is named when the section
// is translated)
#define VELM_SECTION08_HOOK_SITES(X)                                                                                                          \
    /* Kind 13: the dialogue routine (entry test, turn toward the player, end record), the two patrol routines (entry tests, end records). */ \
    X(kKind13DialogueEntrySite, 0x8022E0A8, velm_native_preview_hook, 0x8022E0A8)                                                             \
    X(kKind13DialogueTurnSite, 0x8022E164, velm_native_preview_hook, 0x8022E0A8)                                                              \
    X(kKind13DialogueEndSite, 0x8022E3E4, velm_native_preview_hook, 0x8022E0A8)                                                               \
    X(kKind13PatrolEntrySite, 0x8022DE70, velm_native_preview_hook, 0x8022DE70)                                                               \
    X(kKind13PatrolEndSite, 0x8022DF44, velm_native_preview_hook, 0x8022DE70)                                                                 \
    X(kKind13SecondPatrolEntrySite, 0x8022DF50, velm_native_preview_hook, 0x8022DF50)                                                         \
    X(kKind13SecondPatrolEndSite, 0x8022E09C, velm_native_preview_hook, 0x8022DF50)                                                           \
    /* Kind 14: the dialogue routine (entry test, turn toward the player, end record), the two patrol routines (entry tests, end records). */ \
    X(kKind14DialogueEntrySite, 0x8022EA08, velm_native_preview_hook, 0x8022EA08)                                                             \
    X(kKind14DialogueTurnSite, 0x8022EA8C, velm_native_preview_hook, 0x8022EA08)                                                              \
    X(kKind14DialogueEndSite, 0x8022ECE0, velm_native_preview_hook, 0x8022EA08)                                                               \
    X(kKind14PatrolEntrySite, 0x8022E7D0, velm_native_preview_hook, 0x8022E7D0)                                                               \
    X(kKind14PatrolEndSite, 0x8022E8A4, velm_native_preview_hook, 0x8022E7D0)                                                                 \
    X(kKind14SecondPatrolEntrySite, 0x8022E8B0, velm_native_preview_hook, 0x8022E8B0)                                                         \
    X(kKind14SecondPatrolEndSite, 0x8022E9FC, velm_native_preview_hook, 0x8022E8B0)                                                           \
    /* Kind 15: the dialogue routine (entry test, turn toward the player, end record), the two patrol routines (entry tests, end records). */ \
    X(kKind15DialogueEntrySite, 0x8022F2D8, velm_native_preview_hook, 0x8022F2D8)                                                             \
    X(kKind15DialogueTurnSite, 0x8022F35C, velm_native_preview_hook, 0x8022F2D8)                                                              \
    X(kKind15DialogueEndSite, 0x8022F5B0, velm_native_preview_hook, 0x8022F2D8)                                                               \
    X(kKind15PatrolEntrySite, 0x8022F0A0, velm_native_preview_hook, 0x8022F0A0)                                                               \
    X(kKind15PatrolEndSite, 0x8022F174, velm_native_preview_hook, 0x8022F0A0)                                                                 \
    X(kKind15SecondPatrolEntrySite, 0x8022F180, velm_native_preview_hook, 0x8022F180)                                                         \
    X(kKind15SecondPatrolEndSite, 0x8022F2CC, velm_native_preview_hook, 0x8022F180)                                                           \
    /* Kind 16: the dialogue routine (entry test, turn toward the player, end record), the two patrol routines (entry tests, end records). */ \
    X(kKind16DialogueEntrySite, 0x8022FBC0, velm_native_preview_hook, 0x8022FBC0)                                                             \
    X(kKind16DialogueTurnSite, 0x8022FC40, velm_native_preview_hook, 0x8022FBC0)                                                              \
    X(kKind16DialogueEndSite, 0x8022FEA8, velm_native_preview_hook, 0x8022FBC0)                                                               \
    X(kKind16PatrolEntrySite, 0x8022F988, velm_native_preview_hook, 0x8022F988)                                                               \
    X(kKind16PatrolEndSite, 0x8022FA5C, velm_native_preview_hook, 0x8022F988)                                                                 \
    X(kKind16SecondPatrolEntrySite, 0x8022FA68, velm_native_preview_hook, 0x8022FA68)                                                         \
    X(kKind16SecondPatrolEndSite, 0x8022FBB4, velm_native_preview_hook, 0x8022FA68)                                                           \
    /* Kind 17: the dialogue routine (entry test, turn toward the player, end record), the two patrol routines (entry tests, end records). */ \
    X(kKind17DialogueEntrySite, 0x802304A4, velm_native_preview_hook, 0x802304A4)                                                             \
    X(kKind17DialogueTurnSite, 0x80230528, velm_native_preview_hook, 0x802304A4)                                                              \
    X(kKind17DialogueEndSite, 0x8023077C, velm_native_preview_hook, 0x802304A4)                                                               \
    X(kKind17PatrolEntrySite, 0x8023026C, velm_native_preview_hook, 0x8023026C)                                                               \
    X(kKind17PatrolEndSite, 0x80230340, velm_native_preview_hook, 0x8023026C)                                                                 \
    X(kKind17SecondPatrolEntrySite, 0x8023034C, velm_native_preview_hook, 0x8023034C)                                                         \
    X(kKind17SecondPatrolEndSite, 0x80230498, velm_native_preview_hook, 0x8023034C)                                                           \
    /* Kind 20: the dialogue routine (entry test, turn toward the player, end record), the two patrol routines (entry tests, end records). */ \
    X(kKind20DialogueEntrySite, 0x8023147C, velm_native_preview_hook, 0x8023147C)                                                             \
    X(kKind20DialogueTurnSite, 0x802314F8, velm_native_preview_hook, 0x8023147C)                                                              \
    X(kKind20DialogueEndSite, 0x80231734, velm_native_preview_hook, 0x8023147C)                                                               \
    X(kKind20PatrolEntrySite, 0x80231270, velm_native_preview_hook, 0x80231270)                                                               \
    X(kKind20PatrolEndSite, 0x80231344, velm_native_preview_hook, 0x80231270)                                                                 \
    X(kKind20SecondPatrolEntrySite, 0x80231350, velm_native_preview_hook, 0x80231350)                                                         \
    X(kKind20SecondPatrolEndSite, 0x8023146C, velm_native_preview_hook, 0x80231350)                                                           \
    /* Kind 21: the dialogue routine (entry test, turn toward the player, end record), the two patrol routines (entry tests, end records). */ \
    X(kKind21DialogueEntrySite, 0x80231D54, velm_native_preview_hook, 0x80231D54)                                                             \
    X(kKind21DialogueTurnSite, 0x80231DD0, velm_native_preview_hook, 0x80231D54)                                                              \
    X(kKind21DialogueEndSite, 0x80231FD8, velm_native_preview_hook, 0x80231D54)                                                               \
    X(kKind21PatrolEntrySite, 0x80231B1C, velm_native_preview_hook, 0x80231B1C)                                                               \
    X(kKind21PatrolEndSite, 0x80231BF0, velm_native_preview_hook, 0x80231B1C)                                                                 \
    X(kKind21SecondPatrolEntrySite, 0x80231BFC, velm_native_preview_hook, 0x80231BFC)                                                         \
    X(kKind21SecondPatrolEndSite, 0x80231D48, velm_native_preview_hook, 0x80231BFC)                                                           \
    /* Kind 22: the dialogue routine (entry test, turn toward the player, end record), the two patrol routines (entry tests, end records). */ \
    X(kKind22DialogueEntrySite, 0x80232860, velm_native_preview_hook, 0x80232860)                                                             \
    X(kKind22DialogueTurnSite, 0x802328E4, velm_native_preview_hook, 0x80232860)                                                              \
    X(kKind22DialogueEndSite, 0x80232B38, velm_native_preview_hook, 0x80232860)                                                               \
    X(kKind22PatrolEntrySite, 0x80232654, velm_native_preview_hook, 0x80232654)                                                               \
    X(kKind22PatrolEndSite, 0x80232728, velm_native_preview_hook, 0x80232654)                                                                 \
    X(kKind22SecondPatrolEntrySite, 0x80232734, velm_native_preview_hook, 0x80232734)                                                         \
    X(kKind22SecondPatrolEndSite, 0x80232850, velm_native_preview_hook, 0x80232734)                                                           \
    /* The linked pair: kind 19 (0x8023098C) and kind 18 (0x80230F70), their ends and the carrier's turns. */                                 \
    X(kPartnerEntrySite, 0x8023098C, velm_native_preview_hook, 0x8023098C)                                                                    \
    X(kPartnerEndSite, 0x802309B4, velm_native_preview_hook, 0x8023098C)                                                                      \
    X(kCarrierTurnToPlayerSite, 0x80230D0C, velm_native_preview_hook, 0)                                                                      \
    X(kCarrierTurnAddSite, 0x80230F0C, velm_native_preview_hook, 0)                                                                           \
    X(kCarrierEntrySite, 0x80230F70, velm_native_preview_hook, 0x80230F70)                                                                    \
    X(kCarrierEndSite, 0x80231030, velm_native_preview_hook, 0x80230F70)                                                                      \
    /* Kind 21's special dialogue: two routines, their ends and the store of its count. */                                                    \
    X(kSpecialDialogueEntrySite, 0x80232070, velm_native_preview_hook, 0x80232070)                                                            \
    X(kSpecialDialogueEndSite, 0x802320A4, velm_native_preview_hook, 0x80232070)                                                              \
    X(kSpecialCountEntrySite, 0x802320B0, velm_native_preview_hook, 0x802320B0)                                                               \
    X(kSpecialCountStoreSite, 0x8023229C, velm_native_preview_hook, 0x802320B0)                                                               \
    X(kSpecialCountEndSite, 0x802322E0, velm_native_preview_hook, 0x802320B0)                                                                 \
    /* The message waits: after the world's message test, and the note of the wait. */                                                        \
    X(kMessagePendingSite, 0x8022D8F0, velm_native_preview_hook, 0)                                                                           \
    X(kMessageWaitSite, 0x8022DB88, velm_native_preview_hook, 0)

namespace game::section08::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION08_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section08::site
