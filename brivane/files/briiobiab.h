// Band-in-a-Box files: styles (.STY), whose drum patterns become rhythm patterns and whose bass,
// piano, guitar and strings patterns become accompaniment tracks with their track patterns, and
// songs (.SGx, .MGx with a lead line). Both are stored with runs of zeros packed, and are expanded
// into memory first; every offset and count is then checked against the expanded size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scorefwd.h"
#include "toolbox/resources/ResourceContract.h"

// The default style of a song that names none, by the last character of its extension.
inline constexpr OrvoStringNeed kBriiobiabStrings[] = {{1030, 1, 35}};

enum : int32_t {
    kBiabGroups = 40,
    kBiabVariations = 30,
    kBiabRows = 24,
    kBiabWeightsAt = 2518,
    kBiabConditionsAt = 3718,
    kBiabBlocksAt = 118,
    kBiabPatternsAt = 12500,
    kBiabBlockSize = 1024,
    kBiabSongLimit = 9499,
    // Far beyond any style (12500 + 1200 blocks): a file expanding further is refused.
    kBiabMaxExpanded = kBiabPatternsAt + 1200 * kBiabBlockSize,
    kBiabMaxBars = 255,
};

// One bar of the song or demonstration grid the pattern choice walks.
struct BiabBar {
    int16_t number = 0;       // within its section
    uint8_t section = 0;      // 1 A, 2 B, 0 none
    uint8_t chordChange = 0;
    uint8_t nextStarts = 0;   // the next bar starts a section
    uint8_t ending = 0;
};

// What the pattern choice knows of each of the style's 40 x 30 patterns.
struct BiabPattern {
    uint8_t weight = 0;   // 0: no pattern
    uint8_t kind = 0;     // condition kind
    uint8_t chordCode = 0;
    uint8_t atOnce = 0;   // taken as soon as it fits
    int16_t made = -1;    // the rhythm pattern or accompaniment track made of it
};

// The zero-run rule: a 0 followed by n stands for n zeros while fewer than limit bytes were
// produced; every other byte, and every byte after that, is copied. False (out empty) when the
// result would pass max bytes.
bool ExpandZeroRuns(const uint8_t* data, size_t size, size_t limit, size_t max, std::vector<uint8_t>* out);
// Source times (480 a quarter... of the style's) to score ticks: t x 384 / 480.
int32_t ScaleBiabTicks(int32_t t);

// The style file's bytes (packed) read into the part: instruments, rhythm patterns, accompaniment
// tracks. name is the file's name, used in the names given. False on any failure, with its
// message; the part may then hold part of the style (the caller discards it).
bool LoadBiabStyle(PartHandle part, const uint8_t* data, size_t size, const char* name);
// The demonstration grid of a style opened alone: 14 bars of C, the bars' marks, the style's tempo.
void MakeBiabDemoGrid(PartHandle part);
// The bars the last load or grid described, which the pattern choice reads.
std::vector<BiabBar>& BiabBars();
// Pattern v of group g of the last style loaded (an empty one outside the table).
BiabPattern* BiabPatternAt(int g, int v);
// The instrument made for a row of the last style (0-17 drums, 18 bass ... 23 lead); -1 for none.
int16_t BiabRowInstrument(int16_t row);
int16_t BiabStyleTempo();
// Frees what the last style load kept.
void FreeBiabStyle();

// The grid chord name of a song's slot: the root's name in the current naming, the type's text and
// "/" with the bass; empty for root 0 or a root outside the 17 names.
void BiabChordName(uint8_t type, uint8_t root, char* text, size_t capacity);
// Chooses the accompaniment tracks of each bar (deleting those that play nowhere) and places a
// rhythm pattern on each bar, by the bars' marks and the patterns' conditions and weights.
bool KeepBiabAccompaniments(PartHandle part);
void PlaceBiabPatterns(PartHandle part);
// The variation of group to play at bar, the take-at-once ones first, else a weighted random choice
// among the heaviest fitting ones (4 for drums, 2 for tracks); -1 for none.
int16_t SelectBiabPattern(int16_t bar, int16_t group, int16_t heaviest);
// The accompaniment-track group of a row (18 bass ... 21 strings) for a section, a step length (4
// or 8) and the ending.
int16_t BiabTrackGroup(bool ending, int16_t row, int16_t length, int16_t section);

// Extension STY, or three characters whose second is G and first S or M (any case).
bool IsBandInABoxFile(const char* name);
// The open data file, a style or a song by its name's extension, into a new part of the document,
// which becomes a score (kind 1); false, the document unchanged, when the file is refused.
bool ReadBandInABoxFile(Document* doc);
