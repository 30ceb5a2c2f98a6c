#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <wx/string.h>
#include <wx/window.h>

class CSplitPreview;
class wxGraphicsContext;
class wxMouseEvent;
class wxPaintEvent;

// A plot of a planned split's loudness, drawn with wxGraphicsContext in
// logical pixels (sharp at any scale factor), in one of two views:
//
// - EOverview: the whole book, one point per second of its level on a log
//   scale (dB below full scale), the silence threshold in force (a line that
//   follows the recording for the automatic noise level), the wanted track
//   length as a dotted grid from the start, and every cut as a marker with
//   the number of the track that starts there; the selected cut is
//   highlighted. A click chooses the nearest cut.
// - EZoom: kZoomHalfSpan before and after the selected cut, one bar per
//   frame, silent frames (level below the threshold) set apart, the stretch
//   the play button plays shaded and the playback position as a line.
//
// The plot only draws; the preview window owns the selection and the keys.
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
    TArea ComputeArea(wxGraphicsContext& gc) const;
    void DrawFrame(wxGraphicsContext& gc, const TArea& area) const;
    void DrawOverview(wxGraphicsContext& gc, const TArea& area) const;
    void DrawZoom(wxGraphicsContext& gc, const TArea& area) const;
    void DrawCutMarker(wxGraphicsContext& gc, const TArea& area, int cut) const;

    EView m_view;
    std::shared_ptr<const CSplitPreview> m_preview;
    int m_selectedCut = -1;
    std::uint64_t m_playHalfSpan = 0;
    std::uint64_t m_playPosition = 0;
    wxString m_placeholder;
    TCutChosen m_cutChosen;
};
