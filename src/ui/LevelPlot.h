#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <vector>

#include <wx/string.h>
#include <wx/window.h>

class CSplitPreview;
class wxGraphicsContext;
class wxMouseEvent;
class wxPaintEvent;
class wxScrollBar;
class wxScrollEvent;
class wxSizeEvent;

// A plot of a planned split's loudness, drawn with wxGraphicsContext in
// logical pixels (sharp at any scale factor), in one of two views:
//
// - EOverview: the whole book, one point per second of its level on a log
//   scale (dB below full scale), the silence threshold in force (a line that
//   follows the recording for the automatic noise level), the wanted track
//   length as a dotted grid from the start, and every cut as a marker with
//   the number of the track that starts there; the selected cut is
//   highlighted. A click chooses the nearest cut. Ctrl+wheel (or ZoomBy)
//   zooms around the pointer, the wheel and the scroll bar under the plot
//   then move along the book. Labels never overlap: where they would, some
//   are left out (never the selected cut's).
// - EZoom: kZoomHalfSpan before and after the selected cut, one bar per
//   frame, silent frames (level below the threshold) set apart, the stretch
//   the play button plays shaded and the playback position as a line.
//
// In both views a cut can be dragged (with Shift held: placed exactly), a
// double-click or the context menu asks for a cut at the pointer. The plot
// only draws and reports; the preview window owns the plan, the selection
// and the keys.
// GUI thread only.
class CLevelPlot : public wxWindow {
public:
    enum EView {
        EOverview = 0,
        EZoom = 1,
    };

    // 100 ns units.
    static constexpr std::uint64_t kZoomHalfSpan = 40'000'000;
    // dB below full scale at the bottom of the plot; levels below sit there.
    static constexpr double kFloorDb = -45.0;

    using TCutChosen = std::function<void(int cut)>;
    // A cut dragged to a time (exact: Shift was held when it was dropped).
    using TCutMoved = std::function<void(int cut, std::uint64_t time, bool exact)>;
    // A cut asked for at a time (double-click).
    using TCutAsked = std::function<void(std::uint64_t time, bool exact)>;
    // The context menu at a time; `cut`: the cut under the pointer, or -1.
    using TMenuAsked = std::function<void(std::uint64_t time, int cut)>;
    // How far from a cut's line the pointer still grabs it, DIP.
    static constexpr int kGrabDip = 5;
    // The overview's deepest zoom: this much of the book across the plot.
    static constexpr std::uint64_t kLeastSpan = 200'000'000;

    CLevelPlot(wxWindow* parent, wxWindowID id, EView view, const wxString& name);

    // The plan to draw (null: nothing yet) and the texts the plot shows.
    void SetPreview(std::shared_ptr<const CSplitPreview> preview);
    // The zoom view's text when no cut is selected.
    void SetPlaceholder(const wxString& text) { m_placeholder = text; }
    // -1: none.
    void SetSelectedCut(int cut);
    int GetSelectedCut() const { return m_selectedCut; }
    // The half span around the cut that playback covers (0: none shown), and
    // the playback position (0: none), both 100 ns units.
    void SetPlayRange(std::uint64_t halfSpan) { m_playHalfSpan = halfSpan; }
    void SetPlayPosition(std::uint64_t position);
    void SetCutChosen(TCutChosen chosen) { m_cutChosen = std::move(chosen); }
    void SetCutMoved(TCutMoved moved) { m_cutMoved = std::move(moved); }
    void SetCutAsked(TCutAsked asked) { m_cutAsked = std::move(asked); }
    void SetMenuAsked(TMenuAsked asked) { m_menuAsked = std::move(asked); }

    // The overview's zoom: factor > 1 zooms in, < 1 out, keeping `time`
    // where it is on the plot (the whole book at most).
    void ZoomBy(double factor, std::uint64_t time);
    // Scrolls the zoomed overview so that a time is in view.
    void ShowTime(std::uint64_t time);
    // The span of the book in view (overview), 100 ns units.
    std::uint64_t GetViewFrom() const;
    std::uint64_t GetViewTo() const;
    // The cut whose label the last paint drew (tests check that none overlap).
    struct TLabel {
        int cut = 0;
        double left = 0, right = 0;
    };
    const std::vector<TLabel>& GetDrawnLabels() const { return m_labels; }
    // The x of a time on the plot, and the time of an x (client pixels).
    int XOfTime(std::uint64_t time) const;
    std::uint64_t TimeOfX(int x) const;

    // dB below full scale of a level (mean square of 8-bit PCM, full scale
    // 16,384), never below kFloorDb.
    static double LevelToDb(double level);

    wxSize DoGetBestClientSize() const override;

private:
    struct TArea {
        double left = 0, top = 0, width = 0, height = 0;
        std::uint64_t from = 0, to = 0;  // the time span across the width
        double X(std::uint64_t time) const;
        double Y(double db) const;
    };

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnSize(wxSizeEvent& event);
    void UpdateScrollBar();
    // The area as the last paint (or a measuring context) laid it out.
    TArea CurrentArea() const;
    // The cut within kGrabDip of an x, or -1.
    int CutAtX(int x) const;
    std::uint64_t CutTime(int cut) const;
    TArea ComputeArea(wxGraphicsContext& gc) const;
    void DrawFrame(wxGraphicsContext& gc, const TArea& area) const;
    void DrawOverview(wxGraphicsContext& gc, const TArea& area) const;
    void DrawZoom(wxGraphicsContext& gc, const TArea& area) const;
    void DrawCutMarker(wxGraphicsContext& gc, const TArea& area, int cut) const;
    void DrawCutLabels(wxGraphicsContext& gc, const TArea& area, const std::vector<int>& cuts);

    EView m_view;
    std::shared_ptr<const CSplitPreview> m_preview;
    int m_selectedCut = -1;
    std::uint64_t m_playHalfSpan = 0;
    std::uint64_t m_playPosition = 0;
    wxString m_placeholder;
    TCutChosen m_cutChosen;
    TCutMoved m_cutMoved;
    TCutAsked m_cutAsked;
    TMenuAsked m_menuAsked;
    // The overview's span in view; m_viewTo 0: the whole book.
    std::uint64_t m_viewFrom = 0;
    std::uint64_t m_viewTo = 0;
    wxScrollBar* m_scrollBar = nullptr;
    // The cut being dragged (-1: none) and where it is now.
    int m_dragCut = -1;
    std::uint64_t m_dragTime = 0;
    bool m_dragMoved = false;
    std::vector<TLabel> m_labels;
};
