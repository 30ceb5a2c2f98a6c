#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

class wxEraseEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxTimerEvent;

// The borderless window shown once at start-up over the main frame: the
// splash picture fades in from white, carries three lines of small print at
// its bottom right and a black frame, and closes by itself after the display
// time, or at once on a click (left or right) or a typed character. The
// modal loop always ends with wxID_OK.
class CSplashDialog : public wxDialog {
public:
    static constexpr int TimerId = 1;
    static constexpr int TickMs = 40;

    // Draws the lines and the frame into bitmap itself (the caller's object
    // changes; it must outlive the dialog). The size of the dialog is the
    // bitmap's.
    CSplashDialog(wxBitmap& bitmap, const wxString& line1, const wxString& line2, const wxString& line3,
                  int displayTimeMs, wxWindow* parent, wxWindowID id = wxID_ANY,
                  const wxPoint& pos = wxDefaultPosition);

    float GetOpacity() const { return m_opacity; }
    int GetRemainingMs() const { return m_remaining; }

    // One step of the fade and the countdown, as the timer runs it.
    void Tick();

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void EndSplash();

    wxBitmap& m_bitmap;
    wxTimer m_timer;
    int m_remaining;        // milliseconds of display time left
    float m_opacity = 0.0f; // of the picture over white, 0 to 1

    wxDECLARE_EVENT_TABLE();
};

// The blend's integer arithmetic.
//
// The opacity as an alpha A of 0..255: opacity × 255 truncated, 256 and
// more counting as 255; 0 or less means nothing is composed.
int BlendAlpha(float opacity);
// One colour channel: with f = A × (source alpha), (f × source + (65025 − f)
// × destination) / 65025, integer division; f = 0 leaves the destination.
unsigned char BlendChannel(int f, unsigned char source, unsigned char destination);

// Composes source over destination with the given opacity, pixel by pixel.
// Both may have 24 or 32 bits per pixel; a 32-bit source with an alpha
// channel weighs each pixel by its alpha, any other source counts as opaque.
// The destination's alpha bytes are left as they are. Bitmaps of different
// sizes are left alone.
void BlendBitmap(wxBitmap& destination, const wxBitmap& source, float opacity);
