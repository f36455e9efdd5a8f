#pragma once
/** Tempo-sync divisions shared by every tempo-synchronised model of the family.

    A "Sync" parameter holds an index 0..13 into these tables: 0 is Off, every other index a note
    value whose length is given in quarter notes. The list is in the order users know from the
    hardware, not sorted by length ("Half Triplet" stands before "Dotted Quarter"). */
#include <cstdint>

namespace Delay
{
/** Number of Sync values, Off included. */
inline constexpr int32_t cNumSyncModes = 14;

/** Division names by Sync value, followed by a null end marker (the form state displays take). */
inline constexpr const char* cKelvrySyncModeNames[cNumSyncModes + 1] = {
    "Off",          "Whole Note",      "Dotted Half", "Half Note", "Half Triplet", "Dotted Quarter",
    "Quarter Note", "Quarter Triplet", "Dotted 8th",  "8th Note",  "8th Triplet",  "Dotted 16th",
    "16th Note",    "16th Triplet",    nullptr};

/** Length of each division in quarter notes, by Sync value (0 for Off). */
inline constexpr float cKelvrySyncModeFactors[cNumSyncModes] = {
    0.0f,        4.0f,  3.0f, 2.0f,        4.0f / 3.0f, 1.5f,  1.0f,
    2.0f / 3.0f, 0.75f, 0.5f, 1.0f / 3.0f, 0.375f,      0.25f, 1.0f / 6.0f};

/** Length in seconds of division `sync` at `tempo` beats per minute, in single precision:
    (60 / tempo) x factor. 0 for Off or an index outside the table. */
float SyncDivisionSeconds(int32_t sync, double tempo) noexcept;

/** Brings a synced delay `t` into [bottom, top] by octaves: halves it while it is above the top and
    doubles it while it is below the bottom, for at most 100 rounds. */
float FitDelayToRange(float t, float bottom, float top) noexcept;

/** The delay a Sync setting calls for: `delay` unchanged when Sync is Off, otherwise the division's
    length at `tempo`, fitted into [bottom, top]. */
float SyncedDelay(float delay, int32_t sync, double tempo, float bottom, float top) noexcept;

/** Whether a tempo reported by a host can drive tempo sync (finite and above 0). */
bool IsUsableTempo(double tempo) noexcept;
} // namespace Delay
