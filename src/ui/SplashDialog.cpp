/*
 * Draws the splash window and the integer blend it fades with. The constructor writes three
 * right-aligned lines of small print and a one-pixel black frame into the caller's bitmap, then
 * starts a repeating 40 ms timer. Each Tick repaints, raises the opacity by 0.05 and counts the
 * display time down. Every paint builds a white 24-bit bitmap of the same size and lets
 * BlendBitmap compose the picture over it at the current opacity. The countdown running out, a
 * click and a typed character all go through EndSplash, which stops the timer and ends the modal
 * loop if there is one.
 */
#include "ui/SplashDialog.h"

#include <type_traits>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/rawbmp.h>

namespace {

// The largest f, so the two weights in BlendChannel always add up to 65025.
constexpr int kFullWeight = 255 * 255;  // f of an opaque pixel at full opacity

// Walks both buffers row by row: the row iterators move down with OffsetY and copies of them step
// across the columns, so both bitmaps must be at least width × height. Only a wxAlphaPixelData
// source has its alpha byte read; a native source counts as 255. Pixels with f = 0 are skipped,
// and only red, green and blue are ever written.
template <typename TDestination, typename TSource>
void Compose(TDestination& destination, TSource& source, int width, int height, int alpha)
{
    typename TDestination::Iterator destinationRow(destination);
    typename TSource::Iterator sourceRow(source);
    for (int y = 0; y < height; ++y) {
        typename TDestination::Iterator d = destinationRow;
        typename TSource::Iterator s = sourceRow;
        for (int x = 0; x < width; ++x, ++d, ++s) {
            int sourceAlpha = 255;
            if constexpr (std::is_same_v<TSource, wxAlphaPixelData>) {
                sourceAlpha = s.Alpha();
            }
            // Example: opacity 0.5 gives alpha 127, so an opaque pixel has f = 127 × 255 = 32385;
            // source 0 over white 255 gives (0 + 32640 × 255) / 65025 = 128.
            const int f = alpha * sourceAlpha;
            if (f == 0) {
                continue;
            }
            d.Red() = BlendChannel(f, s.Red(), d.Red());
            d.Green() = BlendChannel(f, s.Green(), d.Green());
            d.Blue() = BlendChannel(f, s.Blue(), d.Blue());
        }
        destinationRow.OffsetY(destination, 1);
        sourceRow.OffsetY(source, 1);
    }
}

// Picks the source's pixel view: a 32-bit bitmap with an alpha channel is read with its alpha,
// anything else as native pixels. The size comes from the source, which BlendBitmap has already
// matched to the destination; a view that fails to open leaves the destination unchanged.
template <typename TDestination>
void ComposeFrom(TDestination& destination, wxBitmap& source, int alpha)
{
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    if (source.GetDepth() == 32 && source.HasAlpha()) {
        wxAlphaPixelData data(source);
        if (data) {
            Compose(destination, data, width, height, alpha);
        }
    } else {
        wxNativePixelData data(source);
        if (data) {
            Compose(destination, data, width, height, alpha);
        }
    }
}

} // namespace

// Truncates, so 0.05 gives 12.75 → 12. The upper clamp covers an opacity pushed past 1.0 by float
// steps, e.g. 1.05 → 267 → 255.
int BlendAlpha(float opacity)
{
    const int alpha = static_cast<int>(opacity * 255.0f);
    if (alpha <= 0) {
        return 0;
    }
    return alpha >= 256 ? 255 : alpha;
}

// The sum fits an int, being at most 65025 × 255; with f = 65025 the destination's weight is 0 and
// the source comes through unchanged.
unsigned char BlendChannel(int f, unsigned char source, unsigned char destination)
{
    if (f == 0) {
        return destination;
    }
    return static_cast<unsigned char>((f * source + (kFullWeight - f) * destination) / kFullWeight);
}

// Returns early at alpha 0, on an invalid bitmap or on a size mismatch, so Compose can walk both
// over the source's size. A 32-bit destination is opened as alpha data, any other depth as native
// pixels; either way only colour channels are written.
void BlendBitmap(wxBitmap& destination, const wxBitmap& source, float opacity)
{
    const int alpha = BlendAlpha(opacity);
    if (alpha == 0 || !destination.IsOk() || !source.IsOk() || destination.GetSize() != source.GetSize()) {
        return;
    }
    // Raw access needs a non-const bitmap; the copy shares the pixels and
    // is only read.
    wxBitmap sourceCopy = source;
    if (destination.GetDepth() == 32) {
        wxAlphaPixelData data(destination);
        if (data) {
            ComposeFrom(data, sourceCopy, alpha);
        }
    } else {
        wxNativePixelData data(destination);
        if (data) {
            ComposeFrom(data, sourceCopy, alpha);
        }
    }
}

wxBEGIN_EVENT_TABLE(CSplashDialog, wxDialog)
    EVT_PAINT(CSplashDialog::OnPaint)
    EVT_ERASE_BACKGROUND(CSplashDialog::OnEraseBackground)
    EVT_TIMER(CSplashDialog::TimerId, CSplashDialog::OnTimer)
    EVT_CHAR(CSplashDialog::OnChar)
    EVT_LEFT_DOWN(CSplashDialog::OnMouseDown)
    EVT_RIGHT_DOWN(CSplashDialog::OnMouseDown)
wxEND_EVENT_TABLE()

CSplashDialog::CSplashDialog(wxBitmap& bitmap, const wxString& line1, const wxString& line2, const wxString& line3,
                             int displayTimeMs, wxWindow* parent, wxWindowID id, const wxPoint& pos)
    : wxDialog(parent, id, wxEmptyString, pos, bitmap.GetSize(), wxBORDER_NONE)
    , m_bitmap(bitmap)
    , m_timer(this, TimerId)
    , m_remaining(displayTimeMs)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    {
        // Scoped so the bitmap is released from the memory DC before OnPaint reads it.
        wxMemoryDC dc(m_bitmap);
        dc.SetFont(wxFont(7, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
        dc.SetTextForeground(*wxBLACK);
        // Lines are spaced 1.3 × the height of "A" and stacked up from 5 px above the bottom: a
        // 300 px bitmap with line height 13 gives tops 256, 269 and 282; each line ends 7 px left
        // of the right edge.
        const int lineHeight = static_cast<int>(dc.GetTextExtent("A").y * 1.3);
        const int width = m_bitmap.GetWidth();
        const int height = m_bitmap.GetHeight();
        const wxString lines[] = {line1, line2, line3};
        for (int i = 0; i < 3; ++i) {
            const int top = height - 5 - (3 - i) * lineHeight;
            dc.DrawText(lines[i], width - 7 - dc.GetTextExtent(lines[i]).x, top);
        }
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // The transparent brush leaves the picture; only the pen's one-pixel outline is drawn.
        dc.DrawRectangle(0, 0, width, height);
    }

    if (pos == wxDefaultPosition) {
        CentreOnParent(wxBOTH);
    }
    // Typed characters come to the window with the keyboard focus; the
    // splash has no control to take it, so it takes the focus itself.
    SetCanFocus(true);
    SetFocus();
    m_timer.Start(TickMs, wxTIMER_CONTINUOUS);
}

void CSplashDialog::Tick()
{
    // The repaint shows the opacity from before this tick: the first tick
    // shows a white window.
    Refresh(true);
    Update();
    // Twenty steps of 0.05 reach full opacity, about 800 ms at 40 ms a tick; a float overshoot is
    // clamped to 1 on the next tick and by BlendAlpha meanwhile.
    if (m_opacity < 1.0f) {
        m_opacity += 0.05f;
    } else {
        m_opacity = 1.0f;
    }
    // Ends on the first tick that takes the time below zero: 3000 ms leaves exactly 0 after 75
    // ticks and ends on tick 76.
    m_remaining -= TickMs;
    if (m_remaining < 0) {
        m_remaining = 0;
        EndSplash();
    }
}

void CSplashDialog::OnTimer(wxTimerEvent& /*event*/)
{
    Tick();
}

void CSplashDialog::OnPaint(wxPaintEvent& /*event*/)
{
    // The work bitmap is rebuilt on every paint, so each frame starts from plain white and the
    // caller's bitmap is never blended into itself.
    wxBufferedPaintDC dc(this);
    const wxSize size = m_bitmap.GetSize();
    wxBitmap work(size.x, size.y, 24);
    {
        wxMemoryDC memory(work);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
    }
    BlendBitmap(work, m_bitmap, m_opacity);
    dc.DrawBitmap(work, 0, 0, true);
}

// Left empty: OnPaint covers the whole window, so nothing is cleared between frames.
void CSplashDialog::OnEraseBackground(wxEraseEvent& /*event*/)
{
}

void CSplashDialog::OnChar(wxKeyEvent& /*event*/)
{
    EndSplash();
}

void CSplashDialog::OnMouseDown(wxMouseEvent& /*event*/)
{
    EndSplash();
}

void CSplashDialog::EndSplash()
{
    m_timer.Stop();
    // Without a modal loop the splash is only stopped here, not closed.
    if (IsModal()) {
        EndModal(wxID_OK);
    }
}
