/*
 * Decodes a source's embedded cover bytes into a thumbnail and bundles it with the source's tags.
 * RegisterCoverImageHandlers must run first so that the decoders exist. ReadSourceDetails reads
 * the tags, then has MakeCoverThumbnail decode and shrink the cover.
 */
#include "ui/SourceDetails.h"

#include <algorithm>

#include <wx/log.h>
#include <wx/mstream.h>

void RegisterCoverImageHandlers()
{
    // Checking first makes a second call harmless: no duplicate handler is added.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) {
        wxImage::AddHandler(new wxJPEGHandler);
    }
}

wxImage MakeCoverThumbnail(const TCoverPicture& cover, int edge, wxSize* fullSize)
{
    // Without cover bytes the result is not IsOk() and fullSize is left as the caller set it.
    if (cover.data.empty()) {
        return wxImage();
    }
    // The MIME type of a tag is often wrong ("image/jpg", a PNG marked as
    // JPEG): the bytes decide.
    wxMemoryInputStream stream(cover.data.data(), cover.data.size());
    wxImage image;
    {
        // A broken picture is no error of the program's: no message box.
        wxLogNull quiet;
        if (!image.LoadFile(stream, wxBITMAP_TYPE_ANY) || !image.IsOk()) {
            return wxImage();
        }
    }
    // The full size is recorded after a successful decode and before scaling, so it is the
    // picture's own size.
    if (fullSize != nullptr) {
        *fullSize = image.GetSize();
    }
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // Pictures that already fit are never enlarged. For 1200×800 with edge 160, the scale is
    // 0.1333, which gives 160×107.
    if (width > edge || height > edge) {
        const double scale = static_cast<double>(edge) / std::max(width, height);
        // The max(1, …) keeps a very thin picture at least one pixel wide or high. For 2000×5 the
        // height rounds to 0 and becomes 1.
        image.Rescale(std::max(1, static_cast<int>(width * scale + 0.5)),
                      std::max(1, static_cast<int>(height * scale + 0.5)), wxIMAGE_QUALITY_HIGH);
    }
    return image;
}

TSourceDetails ReadSourceDetails(const std::wstring& path)
{
    TSourceDetails details;
    auto tags = std::make_shared<TSourceTags>(ReadSourceTags(path));
    if (tags->cover != nullptr) {
        details.coverThumbnail = MakeCoverThumbnail(*tags->cover, kCoverThumbnailEdge, &details.coverSize);
    }
    // The pointer is moved only here because tags->cover is still read above.
    details.tags = std::move(tags);
    return details;
}
