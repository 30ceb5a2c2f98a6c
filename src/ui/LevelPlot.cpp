/*
 * Draws the audio level of a split preview as a plot with its cuts, in one of two views: the
 * overview shows the whole book or a zoomed span of it with a scroll bar, and the zoom view shows
 * a fixed span centred on the selected cut, one bar per frame. Every paint recomputes the plot
 * rectangle and its time span from the client size and font (ComputeArea), draws the frame and
 * grid, then the view's level, markers and track-number labels. The view span is kept in
 * m_viewFrom and m_viewTo, where m_viewTo of zero stands for the whole book. Mouse handlers map
 * pixels back to times through the same area (CurrentArea) and report choices, drags, new-cut
 * requests and menus through the callbacks the owner set.
 */
#include "ui/LevelPlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <fmt/format.h>
#include <fmt/xchar.h>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>

#include "engine/SplitPreview.h"
#include "engine/TrackReport.h"

namespace {

// Full scale of the level: the mean square of 8-bit PCM at its extremes.
constexpr double kFullScale = 16384.0;
// Horizontal grid lines, in dB below full scale. Y puts 0 dB at the top and kFloorDb at the
// bottom, so these fall in between, each labelled with its magnitude after a minus sign.
constexpr std::array<double, 4> kDbGrid = {-40.0, -30.0, -20.0, -10.0};
// Time label steps, 100 ns units: the first that leaves room for a label.
constexpr std::array<std::uint64_t, 15> kTimeSteps = {
    10'000'000,     20'000'000,     50'000'000,     100'000'000,    150'000'000,
    300'000'000,    600'000'000,    1'200'000'000,  3'000'000'000,  6'000'000'000,
    9'000'000'000,  18'000'000'000, 36'000'000'000, 72'000'000'000, 144'000'000'000,
};
// More grid lines than this at the track length would only grey the plot.
constexpr std::uint64_t kMaxGridLines = 400;

wxColour Mix(const wxColour& a, const wxColour& b, double share)
{
    auto channel = [share](unsigned char x, unsigned char y) {
        // For a share in [0, 1] the blend stays between the two channel values, so the rounded
        // result fits an unsigned char.
        return static_cast<unsigned char>(std::lround(x * (1.0 - share) + y * share));
    };
    return wxColour(channel(a.Red(), b.Red()), channel(a.Green(), b.Green()), channel(a.Blue(), b.Blue()));
}

// The plot's colours, from the window's own so that a dark desktop gets a
// dark plot; the accents are the same in both.
struct TPalette {
    wxColour background;
    wxColour plot;
    wxColour text;
    wxColour grid;
    wxColour level;
    wxColour silence;
    wxColour threshold;
    wxColour cut;
    wxColour chapter;
    wxColour byHand;
    wxColour found;  // a chapter found in the speech
    wxColour noPause;
    wxColour selected;
    wxColour playRange;

    // Built afresh at each use from the window's current colours, so a change of desktop
    // appearance shows at the next paint.
    explicit TPalette(const wxWindow& window)
    {
        background = window.GetBackgroundColour();
        text = window.GetForegroundColour();
        // Dark or light comes from the system appearance, not from the background colour itself.
        const bool dark = wxSystemSettings::GetAppearance().IsDark();
        // The plot area is the background pushed 60% toward black on a dark desktop and toward
        // white on a light one, so it stands apart from the window around it.
        plot = Mix(background, dark ? *wxBLACK : *wxWHITE, 0.6);
        // The grid sits only 18% of the way toward the text colour; silent frames (below) sit at
        // 35%, so they read more strongly than the grid lines.
        grid = Mix(plot, text, 0.18);
        level = wxColour(0x35, 0x84, 0xe4);
        silence = Mix(plot, text, 0.35);
        threshold = wxColour(0xe6, 0x61, 0x00);
        cut = wxColour(0x26, 0xa2, 0x69);
        chapter = wxColour(0x98, 0x6a, 0x44);
        // A cut placed by hand: the text's colour, black on a light desktop.
        byHand = text;
        found = wxColour(0xd0, 0x3a, 0xa4);
        noPause = wxColour(0xc0, 0x1c, 0x28);
        selected = dark ? wxColour(0xf6, 0xd3, 0x2d) : wxColour(0x9a, 0x46, 0xc8);
        // The played range in the zoom view is the plot tinted 15% toward the selection colour, so
        // bars drawn over it stay readable.
        playRange = Mix(plot, selected, 0.15);
    }
};

// Absolute difference of two unsigned times; a plain a - b would wrap round when b is larger.
std::uint64_t Distance(std::uint64_t a, std::uint64_t b)
{
    return a > b ? a - b : b - a;
}

// The scroll bar's unit, 100 ns units: a tenth of a second.
constexpr std::uint64_t kScrollUnit = 1'000'000;
// One step of Ctrl+wheel, + or -.
constexpr double kZoomStep = 1.5;
// The share of the span in view one wheel notch scrolls.
constexpr double kWheelScroll = 0.1;

} // namespace

// Maps a time linearly onto the area's width. Example: from 0, to 1000, left 50, width 200, time
// 250 gives 50 + 0.25 × 200 = 100. The subtraction is done in double, so times before from give x
// left of the area rather than a wrapped value.
double CLevelPlot::TArea::X(std::uint64_t time) const
{
    // An empty or inverted span would divide by zero; every time then maps to the left edge.
    if (to <= from) {
        return left;
    }
    const double share = (static_cast<double>(time) - static_cast<double>(from)) / static_cast<double>(to - from);
    return left + share * width;
}

// Maps dB to a height: 0 dB at the top edge and kFloorDb at the bottom. A value of half of
// kFloorDb lands in the middle of the area.
double CLevelPlot::TArea::Y(double db) const
{
    return top + (db / kFloorDb) * height;
}

// Full repaint on resize because every margin and scale depends on the client size; wxWANTS_CHARS
// keeps key events for this window once it has focus.
CLevelPlot::CLevelPlot(wxWindow* parent, wxWindowID id, EView view, const wxString& name)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS, name)
    , m_view(view)
{
    // Paint background style, required for wxAutoBufferedPaintDC in OnPaint to draw without
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CLevelPlot::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CLevelPlot::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CLevelPlot::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CLevelPlot::OnMotion, this);
    Bind(wxEVT_LEFT_DCLICK, &CLevelPlot::OnDoubleClick, this);
    Bind(wxEVT_RIGHT_DOWN, &CLevelPlot::OnRightDown, this);
    Bind(wxEVT_MOUSEWHEEL, &CLevelPlot::OnWheel, this);
    Bind(wxEVT_SIZE, &CLevelPlot::OnSize, this);
    // A lost capture ends a drag without reporting it: m_cutMoved is never called, and the repaint
    // puts the cut back at its stored time.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_dragCut = -1;
        Refresh();
    });
    // Only the overview scrolls. The bar is a child of the plot, hidden until a zoom narrows the
    // view, and OnSize keeps it along the bottom edge.
    if (m_view == EOverview) {
        m_scrollBar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL,
                                      wxDefaultValidator, "overview_scroll");
        m_scrollBar->Hide();
        m_scrollBar->Bind(wxEVT_SCROLL_CHANGED, &CLevelPlot::OnScroll, this);
        // Thumb tracking is bound as well, so the plot follows while the thumb is dragged and not
        // only when it is released.
        m_scrollBar->Bind(wxEVT_SCROLL_THUMBTRACK, &CLevelPlot::OnScroll, this);
        m_scrollBar->Bind(wxEVT_SCROLL_LINEUP, &CLevelPlot::OnScroll, this);
        m_scrollBar->Bind(wxEVT_SCROLL_LINEDOWN, &CLevelPlot::OnScroll, this);
        m_scrollBar->Bind(wxEVT_SCROLL_PAGEUP, &CLevelPlot::OnScroll, this);
        m_scrollBar->Bind(wxEVT_SCROLL_PAGEDOWN, &CLevelPlot::OnScroll, this);
    }
}

// Converts a mean-square level to dB below full scale as 10·log10(level / kFullScale), clamped to
// [kFloorDb, 0]. Example: 1638.4 gives −10 dB, 16384 gives 0 dB, anything louder is held at 0.
double CLevelPlot::LevelToDb(double level)
{
    // Written as a negated comparison so that zero, negative values and NaN all go to the floor
    // instead of into log10.
    if (!(level > 0.0)) {
        return kFloorDb;
    }
    return std::clamp(10.0 * std::log10(level / kFullScale), kFloorDb, 0.0);
}

wxSize CLevelPlot::DoGetBestClientSize() const
{
    // Overview and zoom have the same width; the overview is taller. Both are scaled for the
    // screen's DPI.
    return FromDIP(m_view == EOverview ? wxSize(720, 220) : wxSize(720, 150));
}

// A new preview invalidates all indices and times taken from the old one, so selection, drag, play
// position and zoom all start over with the whole book in view.
void CLevelPlot::SetPreview(std::shared_ptr<const CSplitPreview> preview)
{
    m_preview = std::move(preview);
    m_selectedCut = -1;
    m_playPosition = 0;
    m_dragCut = -1;
    m_viewFrom = 0;
    m_viewTo = 0;
    UpdateScrollBar();
    Refresh();
}

std::uint64_t CLevelPlot::GetViewFrom() const
{
    // While m_viewTo is zero the view is the whole book, whatever m_viewFrom holds.
    return m_viewTo == 0 ? 0 : m_viewFrom;
}

std::uint64_t CLevelPlot::GetViewTo() const
{
    if (m_viewTo != 0) {
        return m_viewTo;
    }
    // The whole book ends at its duration, but never before 1, so the span of a zero-length
    // preview is still not empty; without a preview both ends are 0.
    return m_preview == nullptr ? 0 : std::max<std::uint64_t>(m_preview->GetDuration(), 1);
}

// Narrows the overview by factor (above 1) or widens it (below 1) around time, keeping time at the
// same share of the width. Example: view 0 to 1000 s, factor 1.5, time 250 s: the new span is
// 666.7 s, the share is 0.25, so the view becomes 83.3 to 750 s and 250 s stays a quarter of the
// way in.
void CLevelPlot::ZoomBy(double factor, std::uint64_t time)
{
    // The negated test also rejects a NaN factor.
    if (m_view != EOverview || m_preview == nullptr || !(factor > 0.0)) {
        return;
    }
    const std::uint64_t duration = std::max<std::uint64_t>(m_preview->GetDuration(), 1);
    const std::uint64_t from = GetViewFrom();
    const std::uint64_t span = GetViewTo() - from;
    const auto wanted = static_cast<std::uint64_t>(static_cast<double>(span) / factor);
    // The span is kept between kLeastSpan (or the whole duration, if that is shorter) and the
    // whole duration.
    const std::uint64_t newSpan = std::clamp(wanted, std::min(kLeastSpan, duration), duration);
    // Zooming out to the full length goes back to the whole-book state, which hides the scroll
    // bar.
    if (newSpan >= duration) {
        m_viewFrom = 0;
        m_viewTo = 0;
    } else {
        // A time outside the view is pulled to its nearer edge, so the share stays within [0, 1].
        time = std::clamp(time, from, from + span);
        const double share = static_cast<double>(time - from) / static_cast<double>(span);
        const auto before = static_cast<std::uint64_t>(share * static_cast<double>(newSpan));
        // The start is clamped at 0 and so that the view never runs past the end of the book.
        m_viewFrom = std::min(time > before ? time - before : 0, duration - newSpan);
        m_viewTo = m_viewFrom + newSpan;
    }
    UpdateScrollBar();
    Refresh();
}

// Scrolls a zoomed overview just enough to show time, keeping the span. Nothing moves while time
// is inside the view with a margin of a twentieth of the span at each side; otherwise time is
// centred. Example: span 600 s, view 0 to 600 s, time 590 s is inside the 30 s margin, so the view
// moves to start at 290 s (or less near the end).
void CLevelPlot::ShowTime(std::uint64_t time)
{
    if (m_view != EOverview || m_viewTo == 0 || m_preview == nullptr) {
        return;
    }
    const std::uint64_t span = m_viewTo - m_viewFrom;
    const std::uint64_t margin = span / 20;
    if (time >= m_viewFrom + margin && time + margin <= m_viewTo) {
        return;
    }
    // The duration is taken as at least the span, so duration − span below cannot wrap round.
    const std::uint64_t duration = std::max<std::uint64_t>(m_preview->GetDuration(), span);
    m_viewFrom = std::min(time > span / 2 ? time - span / 2 : 0, duration - span);
    m_viewTo = m_viewFrom + span;
    UpdateScrollBar();
    Refresh();
}

// Mirrors the view on the scroll bar in units of kScrollUnit. Example: a 3600 s book zoomed to 60
// s gives range 36001, thumb 600 and page 540, so a page step keeps a tenth of the old view in
// sight.
void CLevelPlot::UpdateScrollBar()
{
    if (m_scrollBar == nullptr) {
        return;
    }
    const bool zoomed = m_viewTo != 0 && m_preview != nullptr;
    if (zoomed) {
        const auto range = static_cast<int>(m_preview->GetDuration() / kScrollUnit + 1);
        const auto thumb = static_cast<int>((m_viewTo - m_viewFrom) / kScrollUnit);
        m_scrollBar->SetScrollbar(static_cast<int>(m_viewFrom / kScrollUnit), std::max(thumb, 1), range,
                                  std::max(thumb * 9 / 10, 1));
    }
    // Showing or hiding the bar changes the height left for the plot; the synthesized size event
    // re-places the bar, and ComputeArea subtracts its height from then on.
    if (zoomed != m_scrollBar->IsShown()) {
        m_scrollBar->Show(zoomed);
        wxSizeEvent resized(GetSize());
        OnSize(resized);
    }
}

void CLevelPlot::OnSize(wxSizeEvent& event)
{
    // Skipped so that the default size handling still runs; also called directly from
    // UpdateScrollBar.
    event.Skip();
    if (m_scrollBar != nullptr) {
        const wxSize size = GetClientSize();
        const int height = m_scrollBar->GetBestSize().y;
        // The bar spans the full width along the bottom at its natural height.
        m_scrollBar->SetSize(0, size.y - height, size.x, height);
    }
    Refresh();
}

// Moves the view to the bar's position, keeping the span and clamping so that it ends at the
// book's end at most. The bar already shows the position, so UpdateScrollBar is not needed here.
void CLevelPlot::OnScroll(wxScrollEvent& event)
{
    if (m_viewTo == 0 || m_preview == nullptr) {
        return;
    }
    const std::uint64_t span = m_viewTo - m_viewFrom;
    const std::uint64_t duration = std::max<std::uint64_t>(m_preview->GetDuration(), span);
    m_viewFrom = std::min(static_cast<std::uint64_t>(std::max(event.GetPosition(), 0)) * kScrollUnit, duration - span);
    m_viewTo = m_viewFrom + span;
    Refresh();
}

// A different cut makes the old play position meaningless, so the play cursor is cleared; setting
// the same cut again does nothing.
void CLevelPlot::SetSelectedCut(int cut)
{
    if (cut != m_selectedCut) {
        m_selectedCut = cut;
        m_playPosition = 0;
        Refresh();
    }
}

// A position of 0 means no play cursor: both draw functions skip it.
void CLevelPlot::SetPlayPosition(std::uint64_t position)
{
    if (position != m_playPosition) {
        m_playPosition = position;
        Refresh();
    }
}

// Lays out the plot rectangle from text extents: room on the left for the widest dB label, above
// for the track-number labels, below for the time labels. Then picks the time span: the overview's
// view, or kZoomHalfSpan on each side of the selected cut in the zoom view.
CLevelPlot::TArea CLevelPlot::ComputeArea(wxGraphicsContext& gc) const
{
    const wxSize size = GetClientSize();
    double labelWidth = 0, labelHeight = 0;
    // The measured text is the longest dB grid label, so every grid label fits in the left margin.
    gc.GetTextExtent(wxString::FromUTF8("\xe2\x88\x92" "40 dB"), &labelWidth, &labelHeight);
    TArea area;
    area.left = labelWidth + FromDIP(8);
    area.top = labelHeight + FromDIP(6);
    // Room on the right for half a time label centred on the last tick.
    double timeWidth = 0, timeHeight = 0;
    gc.GetTextExtent("0:00:00", &timeWidth, &timeHeight);
    area.width = std::max(1.0, size.x - area.left - std::max<double>(FromDIP(8), timeWidth / 2 + FromDIP(2)));
    // The scroll bar's strip at the bottom is not plot area while the bar is shown.
    const int scrollHeight = m_scrollBar != nullptr && m_scrollBar->IsShown() ? m_scrollBar->GetSize().y : 0;
    area.height = std::max(1.0, size.y - scrollHeight - area.top - labelHeight - FromDIP(8));
    if (m_preview == nullptr) {
        return area;
    }
    if (m_view == EOverview) {
        area.from = GetViewFrom();
        area.to = GetViewTo();
    } else if (m_selectedCut >= 0 && m_selectedCut < m_preview->GetCutCount()) {
        const std::uint64_t cut = m_preview->GetCutTime(m_selectedCut);
        area.from = cut > kZoomHalfSpan ? cut - kZoomHalfSpan : 0;
        area.to = cut + kZoomHalfSpan;
        // The cut stays in the middle also near the start.
        if (cut < kZoomHalfSpan) {
            // Near the start of the book the span is cut short on the left, so the area loses the
            // same share of its left half. Example: a cut at half of kZoomHalfSpan gives the span
            // 0 to 1.5 × kZoomHalfSpan; left moves by a quarter of the width and the width shrinks
            // to three quarters, which puts the cut at left + half the original width. Both lines
            // use the width before it is changed.
            area.left += (1.0 - static_cast<double>(cut) / kZoomHalfSpan) * area.width / 2;
            area.width -= (1.0 - static_cast<double>(cut) / kZoomHalfSpan) * area.width / 2;
        }
    }
    return area;
}

void CLevelPlot::OnPaint(wxPaintEvent& /*event*/)
{
    // Buffered drawing, which relies on the paint background style set in the constructor.
    wxAutoBufferedPaintDC dc(this);
    const TPalette palette(*this);
    dc.SetBackground(wxBrush(palette.background));
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (gc == nullptr) {
        return;
    }
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    gc->SetFont(GetFont(), palette.text);
    const TArea area = ComputeArea(*gc);
    DrawFrame(*gc, area);
    // With nothing to draw only the frame and grid remain; the zoom view adds its placeholder text
    // centred in the area.
    if (m_preview == nullptr || area.to <= area.from) {
        if (m_view == EZoom && !m_placeholder.empty()) {
            double w = 0, h = 0;
            gc->GetTextExtent(m_placeholder, &w, &h);
            gc->DrawText(m_placeholder, area.left + (area.width - w) / 2, area.top + (area.height - h) / 2);
        }
        return;
    }
    // The clip reaches kGrabDip beyond each side of the area so markers at the edges keep their
    // full pen width, and covers the full height so labels above and below are not cut.
    gc->Clip(area.left - FromDIP(kGrabDip), 0, area.width + 1 + 2 * FromDIP(kGrabDip), GetClientSize().y);
    std::vector<int> shown;
    for (int cut = 0; cut < m_preview->GetCutCount(); ++cut) {
        // CutTime, so a dragged cut's label follows the pointer in the overview. In the zoom view
        // the test is against the selected cut's stored time.
        const std::uint64_t time = CutTime(cut);
        const bool inView = m_view == EOverview
                                ? time >= area.from && time <= area.to
                                : Distance(time, m_preview->GetCutTime(m_selectedCut)) < kZoomHalfSpan;
        if (inView) {
            shown.push_back(cut);
        }
    }
    if (m_view == EOverview) {
        DrawOverview(*gc, area);
    } else {
        DrawZoom(*gc, area);
    }
    DrawCutLabels(*gc, area, shown);
    gc->ResetClip();
}

std::uint64_t CLevelPlot::CutTime(int cut) const
{
    // While a cut is dragged its position follows the pointer; every other cut is drawn at its
    // stored time.
    return cut == m_dragCut ? m_dragTime : m_preview->GetCutTime(cut);
}

// Writes m_labels afresh at each paint, keeping the boxes of the labels actually drawn.
void CLevelPlot::DrawCutLabels(wxGraphicsContext& gc, const TArea& area, const std::vector<int>& cuts)
{
    // The number of the track that starts at each cut, above the plot. The
    // selected cut's label comes first; the others from the left, each
    // left out where it would touch one already placed.
    const TPalette palette(*this);
    const double gap = FromDIP(4);
    m_labels.clear();
    auto place = [&](int cut) {
        const wxString label =
            wxString::Format("%u", m_preview->GetTracks()[static_cast<std::size_t>(cut) + 1].trackNumber);
        // The colour set here is for measuring only; the real colour is set once the label is
        // known to fit.
        gc.SetFont(GetFont().Bold(), *wxBLACK);
        double w = 0, h = 0;
        gc.GetTextExtent(label, &w, &h);
        const double x = std::round(area.X(CutTime(cut))) + 0.5;
        const TLabel box{cut, x - w / 2, x + w / 2};
        for (const TLabel& other : m_labels) {
            // Two boxes clash when they come within the gap of each other. Example: a box at 100
            // to 120 and one at 122 to 140 with a gap of 4: 100 < 144 and 122 < 124, so the later
            // one is left out.
            if (box.left < other.right + gap && other.left < box.right + gap) {
                return;
            }
        }
        const bool selected = cut == m_selectedCut;
        gc.SetFont(GetFont().Bold(), selected ? palette.selected : palette.text);
        gc.DrawText(label, box.left, area.top - h - FromDIP(3));
        m_labels.push_back(box);
    };
    // The selected cut is placed first, so its label is never the one dropped for lack of room.
    if (std::find(cuts.begin(), cuts.end(), m_selectedCut) != cuts.end()) {
        place(m_selectedCut);
    }
    for (const int cut : cuts) {
        if (cut != m_selectedCut) {
            place(cut);
        }
    }
    gc.SetFont(GetFont(), palette.text);
}

// Draws the plot rectangle, the dB grid and the time ticks. The overview takes the first step from
// kTimeSteps whose pixel length is at least 1.6 label widths. Example: one hour across 720 px is 5
// s per pixel; with a 50 px label the step needs 80 px, so 300 s (60 px) is too short and 600 s
// (120 px) is taken.
void CLevelPlot::DrawFrame(wxGraphicsContext& gc, const TArea& area) const
{
    const TPalette palette(*this);
    gc.SetPen(wxNullPen);
    gc.SetBrush(wxBrush(palette.plot));
    gc.DrawRectangle(area.left, area.top, area.width, area.height);

    gc.SetPen(wxPen(palette.grid, 1));
    for (const double db : kDbGrid) {
        const double y = std::round(area.Y(db)) + 0.5;
        gc.StrokeLine(area.left, y, area.left + area.width, y);
        const wxString label = wxString::FromUTF8("\xe2\x88\x92") + wxString::Format("%d dB", static_cast<int>(-db));
        double w = 0, h = 0;
        gc.GetTextExtent(label, &w, &h);
        gc.DrawText(label, area.left - w - FromDIP(4), y - h / 2);
    }

    if (area.to <= area.from) {
        return;
    }
    // Time labels: whole steps from the start of the book (overview), or
    // seconds from the cut (zoom).
    double labelWidth = 0, labelHeight = 0;
    gc.GetTextExtent("00:00:00", &labelWidth, &labelHeight);
    const double perPixel = static_cast<double>(area.to - area.from) / area.width;
    // The longest step is the fallback when even it would be too crowded.
    std::uint64_t step = kTimeSteps.back();
    for (const std::uint64_t candidate : kTimeSteps) {
        if (candidate / perPixel >= labelWidth * 1.6) {
            step = candidate;
            break;
        }
    }
    const std::uint64_t origin =
        m_view == EZoom && m_preview != nullptr ? m_preview->GetCutTime(m_selectedCut) : 0;
    // The zoom view always counts whole seconds from the selected cut, whatever step was chosen
    // above.
    if (m_view == EZoom) {
        step = CSplitPreview::kSecond;
    }
    // Rounds up to the first tick at or after the start of the span. The zoom view's span starts
    // at or before the cut, so it begins at the cut itself.
    const std::uint64_t firstIndex = area.from > origin ? (area.from - origin + step - 1) / step : 0;
    for (std::uint64_t i = firstIndex;; ++i) {
        const std::uint64_t time = origin + i * step;
        if (time > area.to) {
            break;
        }
        const double x = std::round(area.X(time)) + 0.5;
        gc.StrokeLine(x, area.top + area.height, x, area.top + area.height + FromDIP(3));
        wxString label = FormatTrackTime(time);
        if (m_view == EZoom) {
            label = wxString::Format("+%d s", static_cast<int>(i));
            if (i == 0) label = "0";
        }
        double w = 0, h = 0;
        gc.GetTextExtent(label, &w, &h);
        gc.DrawText(label, x - w / 2, area.top + area.height + FromDIP(4));
    }
    if (m_view == EZoom) {
        // Seconds before the cut.
        for (std::uint64_t i = 1; origin >= i * step && origin - i * step >= area.from; ++i) {
            const double x = std::round(area.X(origin - i * step)) + 0.5;
            gc.StrokeLine(x, area.top + area.height, x, area.top + area.height + FromDIP(3));
            const wxString label = wxString::FromUTF8("\xe2\x88\x92") + wxString::Format("%d s", static_cast<int>(i));
            double w = 0, h = 0;
            gc.GetTextExtent(label, &w, &h);
            gc.DrawText(label, x - w / 2, area.top + area.height + FromDIP(4));
        }
    }
}

// Draws the track-length grid, the level, the threshold, the cut markers and the play cursor of
// the overview.
void CLevelPlot::DrawOverview(wxGraphicsContext& gc, const TArea& area) const
{
    const TPalette palette(*this);
    const CSplitPreview& preview = *m_preview;
    const double bottom = area.top + area.height;

    // The track length as a grid from the start of the book.
    const std::uint64_t length = std::uint64_t{preview.GetTrackLengthSeconds()} * CSplitPreview::kSecond;
    // The grid is drawn only while at most kMaxGridLines track lengths fit in the view. It starts
    // at the first multiple of the length at or after the view's start, but never at time 0.
    if (length > 0 && (area.to - area.from) / length <= kMaxGridLines) {
        wxPen pen(palette.grid, 1, wxPENSTYLE_SHORT_DASH);
        gc.SetPen(pen);
        for (std::uint64_t time = std::max(length, (area.from / length) * length); time < area.to; time += length) {
            const double x = std::round(area.X(time)) + 0.5;
            gc.StrokeLine(x, area.top, x, bottom);
        }
    }

    // The level: with room for every second, one step per second; else per
    // column of pixels the loudest second of the column (light) over the
    // mean of its seconds (dark), so that a long book reads as an envelope.
    const auto& seconds = preview.GetSeconds();
    // The seconds in view.
    const auto firstShown = std::min(seconds.size(), static_cast<std::size_t>(area.from / CSplitPreview::kSecond));
    // Seconds in view: the first rounded down, the end rounded up, both capped at the number of
    // measured seconds.
    const auto endShown = std::min(
        seconds.size(), static_cast<std::size_t>((area.to + CSplitPreview::kSecond - 1) / CSplitPreview::kSecond));
    if (endShown > firstShown) {
        const std::size_t count = endShown - firstShown;
        // Seconds per pixel column, at least 1. Example: 3600 seconds over 720 px gives 5 per
        // column and 720 columns; 300 seconds over 720 px gives 1, so each second is its own step.
        const double perColumn = std::max(1.0, static_cast<double>(count) / area.width);
        const auto columns = static_cast<std::size_t>(std::ceil(static_cast<double>(count) / perColumn));
        wxGraphicsPath peak = gc.CreatePath();
        wxGraphicsPath mean = gc.CreatePath();
        peak.MoveToPoint(area.X(firstShown * CSplitPreview::kSecond), bottom);
        mean.MoveToPoint(area.X(firstShown * CSplitPreview::kSecond), bottom);
        for (std::size_t c = 0; c < columns; ++c) {
            // Bounds taken from c × perColumn rounded down, so a fractional perColumn still covers
            // every second exactly once with no gaps.
            const auto first = firstShown + static_cast<std::size_t>(c * perColumn);
            const auto last = std::min(endShown, firstShown + static_cast<std::size_t>((c + 1) * perColumn));
            double loudest = 0.0, sum = 0.0;
            for (std::size_t i = first; i < last; ++i) {
                loudest = std::max(loudest, static_cast<double>(seconds[i].level));
                sum += seconds[i].level;
            }
            const double x0 = area.X(first * CSplitPreview::kSecond);
            const double x1 = area.X(last * CSplitPreview::kSecond);
            const double yPeak = area.Y(LevelToDb(loudest));
            const double yMean = area.Y(LevelToDb(last > first ? sum / static_cast<double>(last - first) : 0.0));
            peak.AddLineToPoint(x0, yPeak);
            peak.AddLineToPoint(x1, yPeak);
            mean.AddLineToPoint(x0, yMean);
            mean.AddLineToPoint(x1, yMean);
        }
        const double end = area.X(endShown * CSplitPreview::kSecond);
        for (wxGraphicsPath* path : {&peak, &mean}) {
            path->AddLineToPoint(end, bottom);
            path->CloseSubpath();
        }
        gc.SetPen(wxNullPen);
        const wxColour& c = palette.level;
        // With one second per column only the step path is drawn, and more opaque; otherwise the
        // light peak lies under the darker mean.
        gc.SetBrush(wxBrush(wxColour(c.Red(), c.Green(), c.Blue(), perColumn > 1.0 ? 90 : 170)));
        gc.FillPath(peak);
        if (perColumn > 1.0) {
            gc.SetBrush(wxBrush(wxColour(c.Red(), c.Green(), c.Blue(), 200)));
            gc.FillPath(mean);
        }

        // The threshold in force, a step per second.
        wxGraphicsPath line = gc.CreatePath();
        for (std::size_t i = firstShown; i < endShown; ++i) {
            const double y = area.Y(LevelToDb(seconds[i].threshold));
            if (i == firstShown) {
                line.MoveToPoint(area.X(i * CSplitPreview::kSecond), y);
            } else {
                line.AddLineToPoint(area.X(i * CSplitPreview::kSecond), y);
            }
            line.AddLineToPoint(area.X((i + 1) * CSplitPreview::kSecond), y);
        }
        gc.SetPen(wxPen(palette.threshold, FromDIP(2)));
        gc.StrokePath(line);
    }

    // Markers of other cuts in view first, then the selected one, so it lies on top. The selected
    // marker is drawn even outside the view, where the clip from OnPaint cuts it off.
    for (int cut = 0; cut < preview.GetCutCount(); ++cut) {
        const std::uint64_t time = CutTime(cut);
        if (cut != m_selectedCut && time >= area.from && time <= area.to) {
            DrawCutMarker(gc, area, cut);
        }
    }
    if (m_selectedCut >= 0) {
        DrawCutMarker(gc, area, m_selectedCut);
    }
    if (m_playPosition > 0) {
        const double x = area.X(m_playPosition);
        gc.SetPen(wxPen(palette.text, 1));
        gc.StrokeLine(x, area.top, x, bottom);
    }
}

// Draws one cut's vertical line. Its kind and pause state come from the track the cut ends, cut
// index i meaning track i, while its label belongs to track i + 1. Colour precedence: selected, in
// a pause, placed by hand, found, chapter, else the no-pause colour. Selected and dragged cuts are
// drawn thick.
void CLevelPlot::DrawCutMarker(wxGraphicsContext& gc, const TArea& area, int cut) const
{
    const TPalette palette(*this);
    const CSplitPreview& preview = *m_preview;
    const std::size_t track = static_cast<std::size_t>(cut);  // the track the cut ends
    const bool selected = cut == m_selectedCut;
    const int kind = preview.GetTracks()[track].cutKind;
    // A pause cut on a track the preview reports as having no pause is drawn like a cut without a
    // pause.
    const bool inPause = kind == ECutPause && !preview.IsNoPauseTrack(track);
    // A chapter cut is where the book or the user wants it: drawn solid in
    // its own colour, never as a failure.
    const bool atChapter = IsChapterCut(kind);
    wxColour colour = palette.noPause;
    if (selected) {
        colour = palette.selected;
    } else if (inPause) {
        colour = palette.cut;
    } else if (kind == ECutHandMark) {
        colour = palette.byHand;
    } else if (kind == ECutFoundMark) {
        colour = palette.found;
    } else if (atChapter) {
        colour = palette.chapter;
    }
    const double x = std::round(area.X(CutTime(cut))) + 0.5;
    wxPen pen(colour, selected || cut == m_dragCut ? FromDIP(3) : FromDIP(1));
    // Dashed unless it lies in a pause, is a chapter cut, or is selected.
    if (!inPause && !atChapter && !selected) {
        pen.SetStyle(wxPENSTYLE_LONG_DASH);
    }
    gc.SetPen(pen);
    gc.StrokeLine(x, area.top, x, area.top + area.height);
}

// Draws the zoom view: the played range shaded around the cut, one bar per frame, the threshold
// line, neighbouring cut markers, the selected marker on top, and the play cursor.
void CLevelPlot::DrawZoom(wxGraphicsContext& gc, const TArea& area) const
{
    const TPalette palette(*this);
    const CSplitPreview& preview = *m_preview;
    const double bottom = area.top + area.height;
    const std::uint64_t cut = preview.GetCutTime(m_selectedCut);

    // The shaded range runs m_playHalfSpan on each side of the stored cut time, clamped at the
    // start of the book.
    if (m_playHalfSpan > 0) {
        const std::uint64_t from = cut > m_playHalfSpan ? cut - m_playHalfSpan : 0;
        const double x0 = area.X(from);
        const double x1 = area.X(cut + m_playHalfSpan);
        gc.SetPen(wxNullPen);
        gc.SetBrush(wxBrush(palette.playRange));
        gc.DrawRectangle(x0, area.top, x1 - x0, area.height);
    }

    // One bar per frame; silent frames in grey.
    const auto frames = preview.FramesIn(area.from, area.to);
    const wxColour levelColour(palette.level.Red(), palette.level.Green(), palette.level.Blue(), 200);
    gc.SetPen(wxNullPen);
    for (const CSplitPreview::TFrame& frame : frames) {
        if (frame.level == CSplitPreview::kUnmeasured) {
            continue;  // not read yet
        }
        const double x0 = area.X(frame.start);
        const double x1 = area.X(frame.start + frame.duration);
        const double y = area.Y(LevelToDb(frame.level));
        gc.SetBrush(wxBrush(frame.level < frame.threshold ? palette.silence : levelColour));
        // One pixel is taken off each bar so neighbouring frames stay apart; the bar is always at
        // least one pixel wide.
        gc.DrawRectangle(x0, y, std::max(1.0, x1 - x0 - 1.0), bottom - y);
    }

    if (!frames.empty()) {
        wxGraphicsPath line = gc.CreatePath();
        bool first = true;
        for (const CSplitPreview::TFrame& frame : frames) {
            const double y = area.Y(LevelToDb(frame.threshold));
            if (first) {
                line.MoveToPoint(area.X(frame.start), y);
                first = false;
            } else {
                line.AddLineToPoint(area.X(frame.start), y);
            }
            line.AddLineToPoint(area.X(frame.start + frame.duration), y);
        }
        gc.SetPen(wxPen(palette.threshold, FromDIP(2)));
        gc.StrokePath(line);
    }

    // Neighbouring cuts that fall into the span, then the selected one.
    for (int other = 0; other < preview.GetCutCount(); ++other) {
        if (other != m_selectedCut && Distance(CutTime(other), cut) < kZoomHalfSpan) {
            DrawCutMarker(gc, area, other);
        }
    }
    DrawCutMarker(gc, area, m_selectedCut);

    // The cursor is drawn only while it lies in the shown span.
    if (m_playPosition > 0 && m_playPosition >= area.from && m_playPosition <= area.to) {
        const double x = area.X(m_playPosition);
        gc.SetPen(wxPen(palette.text, FromDIP(2)));
        gc.StrokeLine(x, area.top, x, bottom);
    }
}

// The area as the last paint would lay it out, for the mouse handlers: a client DC with the
// window's font gives the same text extents that OnPaint measured. Without a graphics context it
// returns a default TArea.
CLevelPlot::TArea CLevelPlot::CurrentArea() const
{
    wxClientDC dc(const_cast<CLevelPlot*>(this));
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (gc == nullptr) {
        return TArea{};
    }
    gc->SetFont(GetFont(), *wxBLACK);
    return ComputeArea(*gc);
}

// Pixel column of a time, through the same mapping as the drawing.
int CLevelPlot::XOfTime(std::uint64_t time) const
{
    return static_cast<int>(std::lround(CurrentArea().X(time)));
}

// Inverse of X, clamped to the area. Example: left 50, width 200, span 0 to 1000: x = 150 gives
// 500, and x = 10 gives the span's start.
std::uint64_t CLevelPlot::TimeOfX(int x) const
{
    const TArea area = CurrentArea();
    if (area.to <= area.from) {
        return 0;
    }
    const double share = std::clamp((x - area.left) / area.width, 0.0, 1.0);
    return static_cast<std::uint64_t>(share * static_cast<double>(area.to - area.from)) + area.from;
}

// Index of the cut whose stored time lies within kGrabDip pixels of x, or −1. The zoom view only
// ever offers the selected cut.
int CLevelPlot::CutAtX(int x) const
{
    if (m_preview == nullptr) {
        return -1;
    }
    if (m_view == EZoom) {
        // Only the selected cut is dragged in the zoom: it is its centre.
        if (m_selectedCut < 0 || m_selectedCut >= m_preview->GetCutCount()) {
            return -1;
        }
        return std::abs(XOfTime(m_preview->GetCutTime(m_selectedCut)) - x) <= FromDIP(kGrabDip) ? m_selectedCut : -1;
    }
    const TArea area = CurrentArea();
    int best = -1;
    double bestDistance = FromDIP(kGrabDip) + 0.5;
    for (int cut = 0; cut < m_preview->GetCutCount(); ++cut) {
        const double distance = std::abs(area.X(m_preview->GetCutTime(cut)) - x);
        // The nearest cut wins; among equally near cuts the earlier one, unless the selected cut
        // is one of them.
        if (distance < bestDistance || (distance == bestDistance && cut == m_selectedCut)) {
            best = cut;
            bestDistance = distance;
        }
    }
    return best;
}

void CLevelPlot::OnLeftDown(wxMouseEvent& event)
{
    // Focus goes to the plot so keys reach it after a click.
    SetFocus();
    if (m_preview == nullptr) {
        return;
    }
    const int grabbed = CutAtX(event.GetX());
    // Dragging needs a move callback. A grabbed cut that is not yet selected is reported as chosen
    // first, and the drag starts at its stored time.
    if (grabbed >= 0 && m_cutMoved) {
        if (m_cutChosen && grabbed != m_selectedCut) {
            m_cutChosen(grabbed);
        }
        m_dragCut = grabbed;
        m_dragTime = m_preview->GetCutTime(grabbed);
        // Cleared so that a click without motion reports no move on release.
        m_dragMoved = false;
        if (!HasCapture()) {
            CaptureMouse();
        }
        return;
    }
    // A click away from every cut picks the nearest cut, in the overview only.
    if (m_view != EOverview || !m_cutChosen) {
        return;
    }
    const int cut = m_preview->FindNearestCut(TimeOfX(event.GetX()));
    if (cut >= 0) {
        m_cutChosen(cut);
    }
}

void CLevelPlot::OnMotion(wxMouseEvent& event)
{
    // Skipped so that other handlers still see the motion.
    event.Skip();
    if (m_dragCut < 0 || m_preview == nullptr) {
        return;
    }
    const std::uint64_t time = TimeOfX(event.GetX());
    // Repaints only when the pointer's time actually changed, and only then counts the drag as a
    // move.
    if (time != m_dragTime) {
        m_dragTime = time;
        m_dragMoved = true;
        Refresh();
    }
}

void CLevelPlot::OnLeftUp(wxMouseEvent& event)
{
    // Capture is released first, so the callback below runs with the mouse free.
    if (HasCapture()) {
        ReleaseMouse();
    }
    if (m_dragCut < 0) {
        event.Skip();
        return;
    }
    const int cut = m_dragCut;
    const std::uint64_t time = m_dragTime;
    // The drag ends before the callback, so a repaint or a new preview from the callback shows the
    // cut at its stored time. The Shift state is passed along.
    m_dragCut = -1;
    Refresh();
    if (m_dragMoved && m_cutMoved) {
        m_cutMoved(cut, time, event.ShiftDown());
    }
}

void CLevelPlot::OnDoubleClick(wxMouseEvent& event)
{
    // A double click on empty space asks for a new cut at that time; on an existing cut it does
    // nothing.
    if (m_preview != nullptr && m_cutAsked && CutAtX(event.GetX()) < 0) {
        m_cutAsked(TimeOfX(event.GetX()), event.ShiftDown());
    }
}

void CLevelPlot::OnRightDown(wxMouseEvent& event)
{
    SetFocus();
    if (m_preview != nullptr && m_menuAsked) {
        // The callback gets both the time under the pointer and the cut there, −1 if none.
        m_menuAsked(TimeOfX(event.GetX()), CutAtX(event.GetX()));
    }
}

// Ctrl+wheel zooms around the pointer: forward zooms in by kZoomStep, backward out. A plain wheel
// scrolls the zoomed view; otherwise the event is skipped so the parent can scroll.
void CLevelPlot::OnWheel(wxMouseEvent& event)
{
    if (m_view != EOverview || m_preview == nullptr || event.GetWheelRotation() == 0) {
        event.Skip();
        return;
    }
    const bool forward = event.GetWheelRotation() > 0;
    if (event.ControlDown()) {
        ZoomBy(forward ? kZoomStep : 1.0 / kZoomStep, TimeOfX(event.GetX()));
        return;
    }
    if (m_viewTo == 0) {
        event.Skip();
        return;
    }
    // Up or left goes back in the book.
    const std::uint64_t span = m_viewTo - m_viewFrom;
    // A notch moves a tenth of the span: a 600 s view moves 60 s, clamped at both ends of the
    // book.
    const auto step = static_cast<std::uint64_t>(static_cast<double>(span) * kWheelScroll);
    const std::uint64_t duration = std::max<std::uint64_t>(m_preview->GetDuration(), span);
    m_viewFrom = forward ? (m_viewFrom > step ? m_viewFrom - step : 0) : std::min(m_viewFrom + step, duration - span);
    m_viewTo = m_viewFrom + span;
    UpdateScrollBar();
    Refresh();
}
