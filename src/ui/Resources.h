#pragma once

#include <string_view>

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>

// The one way windows get their pictures: by the names they use ("tb_add",
// "tab_id3", "button_up", "splash", "application"), from the art compiled
// into the program (resources/EmbeddedResources.h). Names match without
// regard to case.
//
// Vector art is rendered at the size asked for; a bundle renders it anew for
// each size the toolkit needs, so toolbar, tabs and buttons stay sharp on
// screens with a scale factor.
//
// A name ending in "_inactive" with no picture of its own gives the disabled
// look of the picture without the suffix ("tb_add_inactive" is "tb_add"
// greyed), so the toolbar's normal and disabled pictures can never differ in
// anything but their colour.
//
// Pictures follow the desktop's light or dark appearance: the foreground
// ink of the art (the one colour "#3d4a57", used for outlines and symbols
// that stand on the window background) turns light on a dark desktop, and
// disabled looks fade towards the background instead of towards white.
// Colours that stand on the art's own fills never change, nor does the
// splash picture, which brings its own background.
//
// A name with no picture, or a picture that cannot be decoded, logs an ERROR
// and yields a placeholder of the size asked for (magenta, crossed): a
// missing picture is plain to see but never stops the program.
//
// GUI thread only, after the toolkit is initialised.

namespace res {

enum EAppearance {
    EAppearanceSystem = 0,   // follow the desktop (the default)
    EAppearanceLight = 1,
    EAppearanceDark = 2,
};

// Pins the appearance for pictures loaded from now on (tests; a program
// that offers its own choice). Pictures already loaded keep their colours.
void SetAppearance(EAppearance appearance);

// The picture as a bundle whose default size is `size` (logical pixels).
wxBitmapBundle LoadBitmapBundle(std::string_view name, const wxSize& size);

// The picture rendered at exactly `size` pixels, with alpha.
wxBitmap LoadBitmap(std::string_view name, const wxSize& size);

// The disabled look of the picture: grey and lighter, same size and alpha.
wxBitmapBundle LoadDisabledBitmapBundle(std::string_view name, const wxSize& size);
wxBitmap LoadDisabledBitmap(std::string_view name, const wxSize& size);

// The picture composed over `background` at exactly `size` pixels: 24 bits
// per pixel and no alpha channel, for code that works on the pixels itself
// (the splash window blends and draws into its picture).
wxBitmap LoadOpaqueBitmap(std::string_view name, const wxSize& size,
                          const wxColour& background = *wxWHITE);

// The picture as window icon in the sizes desktops ask for (16 to 256 pixels).
wxIconBundle LoadIconBundle(std::string_view name);
wxIcon LoadIcon(std::string_view name, const wxSize& size);

} // namespace res
