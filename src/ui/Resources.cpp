#include "ui/Resources.h"

#include <algorithm>
#include <array>
#include <string>

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "resources/EmbeddedResources.h"

namespace res {

namespace {

constexpr std::string_view kInactiveSuffix = "_inactive";

// The art's foreground ink and what it becomes on a dark desktop: the same
// slate, light. Exactly these seven characters are swapped, so colours that
// stand on the art's own fills use other values and keep them.
constexpr std::string_view kInk = "#3d4a57";
constexpr std::string_view kInkOnDark = "#dde2e7";

// What disabled pictures fade towards (wxImage::ConvertToDisabled blends
// 60 % towards this grey): about the window background of either appearance.
constexpr unsigned char kFadeOnLight = 255;
constexpr unsigned char kFadeOnDark = 48;

EAppearance g_appearance = EAppearanceSystem;

bool IsDark()
{
    switch (g_appearance) {
    case EAppearanceSystem:
        return wxSystemSettings::GetAppearance().IsDark();
    case EAppearanceLight:
        return false;
    case EAppearanceDark:
        return true;
    }
    return false;
}

// The sizes a window icon is offered in: what desktops, task switchers and
// docks ask for, from the title bar (16) to the overview (256).
constexpr std::array kIconSizes = {16, 24, 32, 48, 64, 128, 256};

// The disabled look: grey (the toolkit's own disabled look only fades,
// which leaves the accent colour blue) and faded towards `fade`, alpha kept.
wxBitmap MakeDisabled(const wxBitmap& bitmap, unsigned char fade)
{
    return wxBitmap(bitmap.ConvertToImage().ConvertToGreyscale().ConvertToDisabled(fade));
}

// Renders the disabled look of another bundle at whatever size is asked for,
// so disabled tools stay as sharp as enabled ones at any scale.
class CDisabledBitmapBundleImpl : public wxBitmapBundleImpl {
public:
    CDisabledBitmapBundleImpl(const wxBitmapBundle& base, unsigned char fade) : m_base(base), m_fade(fade) {}

    wxSize GetDefaultSize() const override { return m_base.GetDefaultSize(); }

    wxSize GetPreferredBitmapSizeAtScale(double scale) const override
    {
        return m_base.GetPreferredBitmapSizeAtScale(scale);
    }

    wxBitmap GetBitmap(const wxSize& size) override
    {
        // The toolkit asks for the same size again on every repaint.
        if (!m_cached.IsOk() || m_cached.GetSize() != size) {
            m_cached = MakeDisabled(m_base.GetBitmap(size), m_fade);
        }
        return m_cached;
    }

private:
    wxBitmapBundle m_base;
    unsigned char m_fade;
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
        const std::string_view text(reinterpret_cast<const char*>(resource.data.data()), resource.data.size());
        if (IsDark() && text.find(kInk) != std::string_view::npos) {
            std::string light(text);
            for (std::size_t at = light.find(kInk); at != std::string::npos; at = light.find(kInk, at)) {
                light.replace(at, kInk.size(), kInkOnDark);
            }
            return wxBitmapBundle::FromSVG(reinterpret_cast<const wxByte*>(light.data()), light.size(), size);
        }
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
    return wxBitmapBundle::FromImpl(new CDisabledBitmapBundleImpl(bundle, IsDark() ? kFadeOnDark : kFadeOnLight));
}

} // namespace

void SetAppearance(EAppearance appearance)
{
    g_appearance = appearance;
}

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
    wxIconBundle icons;
    for (const int side : kIconSizes) {
        // A picture drawn for one small size ("application_16") replaces the
        // scaled-down master there: small icons need fewer, pixel-aligned
        // shapes to stay readable.
        const std::string tuned = std::string(name) + "_" + std::to_string(side);
        // Each size rendered as its own picture: a bitmap taken from one
        // bundle at another size than the bundle's carries a scale factor,
        // and the desktop would be handed a 16-pixel icon that claims to be
        // 256 pixels large.
        icons.AddIcon(LoadIcon(FindResourceEntry(tuned) != nullptr ? std::string_view(tuned) : name,
                               wxSize(side, side)));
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
