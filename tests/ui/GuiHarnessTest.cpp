// Proves the GUI test harness: a real frame under the test display, driven
// by simulated mouse and keyboard input and by control events.

#include <cstddef>
#include <vector>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "GuiTest.h"

namespace {

class GuiHarnessTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_frame = new wxFrame(nullptr, wxID_ANY, "harness", wxPoint(50, 50), wxSize(300, 240));
        const wxString items[] = {"one.mp3", "two.mp3", "three.mp3"};
        m_list = new wxListBox(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, items);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_list, wxSizerFlags(1).Expand());
        m_frame->SetSizer(sizer);
        m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
            m_selectedEvents.push_back(event.GetInt());
            event.Skip();
        });
        m_frame->Show();
        m_frame->Raise();
        ASSERT_TRUE(WaitFor([this] { return m_list->IsShownOnScreen() && m_list->GetSize().y > 20; }));
    }

    // A point of the list, in screen coordinates, that lies on item n.
    wxPoint PointOnItem(int n) const
    {
        const wxSize size = m_list->GetClientSize();
        for (int y = 1; y < size.y; ++y) {
            if (m_list->HitTest(wxPoint(size.x / 2, y)) == n) {
                return m_list->ClientToScreen(wxPoint(size.x / 2, y + 2));
            }
        }
        ADD_FAILURE() << "item " << n << " is not visible";
        return wxDefaultPosition;
    }

    wxFrame* m_frame = nullptr;
    wxListBox* m_list = nullptr;
    std::vector<int> m_selectedEvents;
};

TEST_F(GuiHarnessTest, SimulatedClickAndKeySelectItems)
{
    wxUIActionSimulator simulator;
    ASSERT_TRUE(WaitFor([&] { return m_list->HitTest(wxPoint(5, 5)) != wxNOT_FOUND; }));
    simulator.MouseMove(PointOnItem(1));
    simulator.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return m_list->GetSelection() == 1; }));
    EXPECT_TRUE(WaitFor([&] { return !m_selectedEvents.empty(); }));
    EXPECT_EQ(m_selectedEvents.back(), 1);

    ASSERT_TRUE(WaitFor([&] { return m_list->HasFocus(); }));
    simulator.Char(WXK_DOWN);
    EXPECT_TRUE(WaitFor([&] { return m_list->GetSelection() == 2; }));
    EXPECT_TRUE(WaitFor([&] { return m_selectedEvents.back() == 2; }));
}

TEST_F(GuiHarnessTest, ControlEventsReachTheirHandlers)
{
    // What a test does without an X round trip: the event a control sends.
    // (Events may have come before: GTK selects the first row of a list
    // when it gets the focus, and wx reports that as a selection.)
    const std::size_t before = m_selectedEvents.size();
    wxCommandEvent event(wxEVT_LISTBOX, m_list->GetId());
    event.SetEventObject(m_list);
    event.SetInt(2);
    m_list->SetSelection(2);
    m_list->GetEventHandler()->ProcessEvent(event);
    ASSERT_EQ(m_selectedEvents.size(), before + 1);
    EXPECT_EQ(m_selectedEvents.back(), 2);
    EXPECT_EQ(m_list->GetStringSelection(), "three.mp3");
}

TEST_F(GuiHarnessTest, LeftoverWindowsAreDestroyedAfterTheTest)
{
    // The fixture destroys this frame and its list; ASan reports it if not.
    new wxFrame(m_frame, wxID_ANY, "child frame");
    m_frame->CallAfter([this] { m_frame->SetTitle("after"); });
    PumpEvents();
    EXPECT_EQ(m_frame->GetTitle(), "after");
}

} // namespace
