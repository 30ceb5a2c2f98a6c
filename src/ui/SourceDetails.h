#pragma once

#include <memory>

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "metadata/SourceTags.h"

// What the file list's scan found in one source's tags, as the pages show
// it: the tags themselves (album, author, genre, cover, chapters) and the
// cover made small for showing. Made on the scan's worker thread: wxImage,
// unlike wxBitmap, may be used there; the GUI thread turns the thumbnail
// into a bitmap.
struct TSourceDetails {
    // Never null in a scan result; empty fields where the file has none.
    std::shared_ptr<const TSourceTags> tags = std::make_shared<const TSourceTags>();
    // The cover scaled to fit kCoverThumbnailEdge square, its shape kept;
    // not IsOk() without a cover or when the picture cannot be decoded.
    wxImage coverThumbnail;
    // The cover's own size in pixels; (0, 0) when it is not decoded.
    wxSize coverSize;
};

// The larger side of a cover thumbnail, in pixels.
constexpr int kCoverThumbnailEdge = 160;

// Registers the image formats covers come in (PNG, JPEG). GUI thread, once
// before any worker decodes a cover: the handler list is not guarded.
void RegisterCoverImageHandlers();

// Reads the tags of `path` and decodes its cover into a thumbnail. Any
// thread, after RegisterCoverImageHandlers.
TSourceDetails ReadSourceDetails(const std::wstring& path);

// The cover's thumbnail, scaled to fit `edge` square; not IsOk() when the
// picture cannot be decoded. Any thread, after RegisterCoverImageHandlers.
wxImage MakeCoverThumbnail(const TCoverPicture& cover, int edge, wxSize* fullSize = nullptr);
