#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The spoken chapter headings the recogniser listens for, in English:
// "chapter", "part" or "book" with a number in words from one to one
// hundred and ninety-nine, "prologue", "epilogue", each optionally followed
// by a further word or two (a chapter's name: "Chapter eight. North.").

enum EHeadingKind : int {
    EHeadingChapter = 0,
    EHeadingPart = 1,
    EHeadingBook = 2,
    EHeadingPrologue = 3,
    EHeadingEpilogue = 4,
};

struct THeading {
    int kind = EHeadingChapter;
    // 1 to 199; 0 for the prologue and the epilogue.
    int number = 0;
    // The heading's words as heard, without the further words: "chapter
    // twenty three".
    std::string spoken;
};

// The grammar in JSGF, for pocketsphinx.
const std::string& HeadingGrammar();

// Every word the grammar uses, for the pronunciation dictionary.
const std::vector<std::string>& HeadingWords();

// The heading in a recogniser's hypothesis ("chapter twenty three north");
// none when it does not start with one.
std::optional<THeading> ParseHeading(std::string_view hypothesis);

// Headings of one book follow one scheme and mostly run in sequence. When
// more than half of the numbered headings heard say "chapter" (or "book"), a
// heading heard as the other of these two whose number continues that
// sequence (the heading of the sequence before it is one less, or the one
// after it one more) takes the sequence's word: the recogniser hears some
// voices' "chapter" as "book". "part" headings stay as heard: parts stand
// between chapters in many books. `heard` holds one entry a break, in order;
// the words heard (`spoken`) are kept.
void FollowHeadingSequence(std::vector<std::optional<THeading>>& heard);

// The track title of a heading: "Chapter 23", "Part 2", "Book 1",
// "Prologue", "Epilogue".
std::wstring HeadingTitle(const THeading& heading);
