#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "metadata/SourceTags.h"

// The tag settings of a run, filled by the ID3 tag page and copied into each
// file's splitter. The splitter also takes the number format for the track
// file names from here, whether or not tags are written.
struct TId3TagOptions {
    // Write tags at all.
    bool createTags = false;
    // The tag page's "Default Settings" check box; the engine does not read it.
    bool defaultSettings = false;
    // Minimum digits of the track number in file names and titles, 1 to 4;
    // shorter numbers get leading zeros (1 = none).
    int trackNumberDigits = 3;
    // 0 = ID3v1.1 only, 1 = ID3v2.3 only, 2 = both.
    int version = 1;
    std::wstring title;
    std::wstring album;
    // A genre name; empty lets the ID3v2 writer record genre 101, "Speech".
    std::wstring genre;
    std::wstring artist;
    std::wstring comment;
    // Where the track number goes in a non-empty title: 0 = before it
    // ("001 Book"), 1 = after it ("Book 001"). The tag page's example line
    // and the tracks both compose their titles with ComposeTrackTitle.
    int trackNumberPosition = 1;
    // Copy the first source's cover picture into the ID3v2 tags (the tag
    // page's check box, korvane-split --no-cover).
    bool copyCover = true;
    // TRCK as "number/total" ("3/12"); the total is written once the run
    // has ended successfully.
    bool numberOfTotal = false;
    // The picture itself, filled by the run from the first source when
    // copyCover is on; null: none.
    std::shared_ptr<const TCoverPicture> cover;
};

// The track number as file names and titles show it: decimal, left-padded
// with zeros to `digits` characters (values below 1 count as 1).
std::wstring FormatTrackNumber(unsigned number, int digits);

// A track's title: the number text alone when the title is empty, otherwise
// the title and the number joined by one blank, the number first when
// trackNumberPosition is 0 and last otherwise.
std::wstring ComposeTrackTitle(std::wstring_view title, std::wstring_view numberText,
                               int trackNumberPosition);
