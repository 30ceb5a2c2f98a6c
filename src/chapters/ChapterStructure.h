#pragma once

#include <cstdint>
#include <vector>

// The structure of a narrated book that marks a chapter heading, in any
// language: a pause that is long for this book, a short announcement
// ("Chapter seven", "Part two", "Seven."), another pause, then the text. A
// long pause followed straight by running text is a scene break, and the
// word "chapter" inside running text has no such pauses around it.
//
// All times are milliseconds from the start of the file's audio.

// A stretch the level pass found silent.
struct TSpeechPause {
    std::uint32_t startMs = 0;
    std::uint32_t endMs = 0;

    std::uint32_t Length() const { return endMs - startMs; }
};

// What this book's pauses look like, learned from their lengths.
struct TPauseProfile {
    // The median pause: between sentences.
    std::uint32_t sentenceMs = 0;
    // A pause at least this long may open a chapter: longer than nearly all
    // pauses between paragraphs.
    std::uint32_t longMs = 0;
    // A pause at least this long ends an announcement: clearly longer than
    // the pauses between the sentences of a paragraph.
    std::uint32_t closingMs = 0;
};

// Pauses shorter than this are breaths or gaps inside words; they are not
// counted in the profile.
constexpr std::uint32_t kCountedPauseMs = 250;
// Bounds of the thresholds, whatever the book's pauses say: a pause under
// 1.5 s opens no chapter, one under 0.7 s closes no announcement.
constexpr std::uint32_t kMinLongPauseMs = 1500;
constexpr std::uint32_t kMinClosingPauseMs = 700;
// An announcement is some speech between these lengths.
constexpr std::uint32_t kMinAnnouncementMs = 300;
constexpr std::uint32_t kMaxAnnouncementMs = 5000;

// Learns the profile: sentence pause = median of the counted pauses; a long
// pause is 1.3 times the 90th percentile, at least 2.5 sentence pauses and
// kMinLongPauseMs; a closing pause twice the sentence pause, at least
// kMinClosingPauseMs (1.5 times let the longer sentence pauses of real
// voices, whose soft ends the level pass counts to the pause, close a
// short first sentence after a scene break as if it were a heading). Without counted pauses the bounds alone hold.
TPauseProfile LearnPauseProfile(const std::vector<TSpeechPause>& pauses);

// A place that has the structure of a chapter heading.
struct TBreakCandidate {
    // The heading opens the file (no pause before it but the file's start).
    bool atStart = false;
    // The long pause before the heading, which the cut goes into; for a
    // heading at the start, the silence before it (may be none).
    std::uint32_t pauseStartMs = 0;
    std::uint32_t headingStartMs = 0;
    std::uint32_t headingEndMs = 0;
    // Where the text after the closing pause begins.
    std::uint32_t textStartMs = 0;
    // 0 to 1: how clearly the pauses and the announcement stand out.
    float confidence = 0.0f;
};

// Finds the candidates in the pauses of a file of `lengthMs` (ordered,
// non-overlapping): each pause of at least profile.longMs (or the file's
// start) followed by speech of kMinAnnouncementMs to kMaxAnnouncementMs up
// to the first pause of at least profile.closingMs, and more speech after
// that pause. Short pauses inside the announcement ("Chapter eight. North.")
// belong to it.
std::vector<TBreakCandidate> FindBreakCandidates(const std::vector<TSpeechPause>& pauses, std::uint32_t lengthMs,
                                                 const TPauseProfile& profile);

// Where a chapter found at a candidate starts: inside its long pause, at
// its middle but at most 1.5 s before the heading, so that the track begins
// with a moment of quiet and then its heading; 0 for a heading at the start.
std::uint32_t CutPositionOf(const TBreakCandidate& candidate);
