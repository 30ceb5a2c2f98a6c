#include "ui/Resources.h"

#include <algorithm>
#include <array>
#include <string>

#include <wx/image.h>
#include <wx/mstream.h>

#include "app/Log.h"
#include "app/Utf8.h"
#include "resources/EmbeddedResources.h"

namespace res {

namespace {

constexpr std::string_view kInactiveSuffix = "_inactive";

// The sizes a window icon is offered in: what desktops, task switchers and
// docks ask for, from the title bar (16) to the overview (256).
constexpr std::array kIconSizes = {16, 24, 32, 48, 64, 128, 256};

// The disabled look: grey (the toolkit's own disabled look only lightens,
// which leaves the accent colour blue) and lighter, alpha kept.
wxBitmap MakeDisabled(const wxBitmap& bitmap)
{
    return wxBitmap(bitmap.ConvertToImage().ConvertToGreyscale().ConvertToDisabled());
}

// Renders the disabled look of another bundle at whatever size is asked for,
// so disabled tools stay as sharp as enabled ones at any scale.
class CDisabledBitmapBundleImpl : public wxBitmapBundleImpl {
public:
    explicit CDisabledBitmapBundleImpl(const wxBitmapBundle& base) : m_base(base) {}

    wxSize GetDefaultSize() const override { return m_base.GetDefaultSize(); }

    wxSize GetPreferredBitmapSizeAtScale(double scale) const override
    {
        return m_base.GetPreferredBitmapSizeAtScale(scale);
    }

    wxBitmap GetBitmap(const wxSize& size) override
    {
        // The toolkit asks for the same size again on every repaint.
        if (!m_cached.IsOk() || m_cached.GetSize() != size) {
            m_cached = MakeDisabled(m_base.GetBitmap(size));
        }
        return m_cached;
    }

private:
    wxBitmapBundle m_base;
    wxBitmap m_cached;
};

// Resource names are ASCII, and match without regard to case.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

std::wstring Wide(std::string_view name)
{
    return FromUtf8(name);
}

// Magenta with a dark frame and cross: no picture of ours looks like it.
wxBitmap MakePlaceholder(const wxSize& size)
{
    const int width = std::max(size.GetWidth(), 1);
    const int height = std::max(size.GetHeight(), 1);
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 255, 0, 255);
    for (int x = 0; x < width; ++x) {
        image.SetRGB(x, 0, 40, 40, 40);
        image.SetRGB(x, height - 1, 40, 40, 40);
        const int y = x * (height - 1) / std::max(width - 1, 1);
        image.SetRGB(x, y, 40, 40, 40);
        image.SetRGB(x, height - 1 - y, 40, 40, 40);
    }
    for (int y = 0; y < height; ++y) {
        image.SetRGB(0, y, 40, 40, 40);
        image.SetRGB(width - 1, y, 40, 40, 40);
    }
    return wxBitmap(image);
}

wxBitmapBundle Decode(const TResource& resource, const wxSize& size)
{
    if (resource.type == "svg") {
        return wxBitmapBundle::FromSVG(resource.data.data(), resource.data.size(), size);
    }
    if (resource.type == "png") {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
            wxImage::AddHandler(new wxPNGHandler);
        }
        wxMemoryInputStream stream(resource.data.data(), resource.data.size());
        wxImage image(stream, wxBITMAP_TYPE_PNG);
        if (image.IsOk() && image.GetSize() != size) {
            image.Rescale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_HIGH);
        }
        return wxBitmapBundle::FromImage(image);
    }
    return {};
}

wxBitmapBundle Disabled(const wxBitmapBundle& bundle)
{
    return wxBitmapBundle::FromImpl(new CDisabledBitmapBundleImpl(bundle));
}

} // namespace

wxBitmapBundle LoadBitmapBundle(std::string_view name, const wxSize& size)
{
    if (const TResource* resource = FindResourceEntry(name)) {
        wxBitmapBundle bundle = Decode(*resource, size);
        if (bundle.IsOk()) {
            return bundle;
        }
        LogError(L"Resource \"{}\" could not be decoded", Wide(name));
        return wxBitmapBundle::FromBitmap(MakePlaceholder(size));
    }
    // "tb_add_inactive" is the disabled look of "tb_add" unless it has a
    // picture of its own.
    if (name.size() > kInactiveSuffix.size()) {
        const std::string_view base = name.substr(0, name.size() - kInactiveSuffix.size());
        const std::string_view suffix = name.substr(base.size());
        if (EqualNoCase(suffix, kInactiveSuffix) && FindResourceEntry(base) != nullptr) {
            return LoadDisabledBitmapBundle(base, size);
        }
    }
    LogError(L"Resource \"{}\" not found", Wide(name));
    return wxBitmapBundle::FromBitmap(MakePlaceholder(size));
}

wxBitmap LoadBitmap(std::string_view name, const wxSize& size)
{
    return LoadBitmapBundle(name, size).GetBitmap(size);
}

wxBitmapBundle LoadDisabledBitmapBundle(std::string_view name, const wxSize& size)
{
    return Disabled(LoadBitmapBundle(name, size));
}

wxBitmap LoadDisabledBitmap(std::string_view name, const wxSize& size)
{
    return LoadDisabledBitmapBundle(name, size).GetBitmap(size);
}

wxBitmap LoadOpaqueBitmap(std::string_view name, const wxSize& size, const wxColour& background)
{
    wxImage image = LoadBitmap(name, size).ConvertToImage();
    if (image.HasAlpha()) {
        const unsigned char* alpha = image.GetAlpha();
        unsigned char* rgb = image.GetData();
        const unsigned char back[3] = {background.Red(), background.Green(), background.Blue()};
        const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
        for (long i = 0; i < pixels; ++i) {
            const unsigned a = alpha[i];
            for (int c = 0; c < 3; ++c) {
                unsigned char& channel = rgb[3 * i + c];
                channel = static_cast<unsigned char>((channel * a + back[c] * (255 - a) + 127) / 255);
            }
        }
        image.ClearAlpha();
    }
    return wxBitmap(image, 24);
}

wxIconBundle LoadIconBundle(std::string_view name)
{
    const wxBitmapBundle bundle = LoadBitmapBundle(name, wxSize(kIconSizes.back(), kIconSizes.back()));
    wxIconBundle icons;
    for (const int side : kIconSizes) {
        // A picture drawn for one small size ("application_16") replaces the
        // scaled-down master there: small icons need fewer, pixel-aligned
        // shapes to stay readable.
        const std::string tuned = std::string(name) + "_" + std::to_string(side);
        const wxSize size(side, side);
        wxIcon icon;
        icon.CopyFromBitmap(FindResourceEntry(tuned) != nullptr ? LoadBitmap(tuned, size)
                                                                : bundle.GetBitmap(size));
        icons.AddIcon(icon);
    }
    return icons;
}

wxIcon LoadIcon(std::string_view name, const wxSize& size)
{
    wxIcon icon;
    icon.CopyFromBitmap(LoadBitmap(name, size));
    return icon;
}

} // namespace res
