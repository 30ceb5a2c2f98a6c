/*
 * Fixture methods of the main-window tests. SetUp redirects the user directories below m_dir and
 * opens the settings store. It then builds the frame with a string catalog and a key processor it
 * shares, shows it and waits until it is on screen. AddFiles and SetTrackLength drive the frame as
 * a user would and wait for or check the visible result. TearDown runs the base teardown, which
 * destroys leftover top-level windows, before closing the store.
 */
#include "MainFrameTest.h"

#include <wx/event.h>
#include <wx/slider.h>

#include "base/Log.h"
#include "localization/LocalStrings.h"
#include "ui/KeyEventProcessor.h"
#include "ui/ListBoxPanel.h"
#include "ui/MainFrame.h"
#include "ui/Settings.h"
#include "ui/SplitPanel.h"

void CMainFrameTest::SetUp()
{
    CGuiTest::SetUp();
    // Without a display the base class skipped the test, and nothing below may touch wx.
    if (IsSkipped()) {
        return;
    }
    SetLogEcho(false);
    IsolateUserDirectories(m_dir.Path() / "user");
    settings::OpenStore();
    m_strings = std::make_shared<loc::CLocalStrings>("en");
    m_keys = std::make_shared<CKeyEventProcessor>();
    m_frame = new CMainFrame(m_strings, m_keys);
    m_frame->Show();
    ASSERT_TRUE(WaitFor([this] { return m_frame->IsShownOnScreen(); }));
}

void CMainFrameTest::TearDown()
{
    // Base teardown first, so the windows are gone before the store closes.
    CGuiTest::TearDown();
    settings::CloseStore();
}

void CMainFrameTest::AddFiles(const std::filesystem::path& directory, const std::vector<std::string>& names)
{
    std::vector<wxString> paths;
    for (const std::string& name : names) {
        // FromUTF8 keeps non-ASCII file names intact on the way into wx.
        paths.push_back(wxString::FromUTF8((directory / name).string()));
    }
    m_frame->AddChosenFiles(paths);
    // As a user sees them listed: scanned, their tags read.
    CListBoxPanel* list = m_frame->GetFileList();
    // Waits until every listed file has source info; an empty list passes at once.
    ASSERT_TRUE(WaitFor([list] {
        for (int i = 0; i < list->GetFileCount(); ++i) {
            if (list->GetSourceInfo(i) == nullptr) {
                return false;
            }
        }
        return true;
    }));
}

void CMainFrameTest::SetTrackLength(int position)
{
    wxSlider* slider = m_frame->GetTrackLengthSlider();
    slider->SetValue(position);
    // Setting a wxSlider's value sends no event, so the release a user's drag ends with is sent by
    // hand.
    wxScrollEvent event(wxEVT_SCROLL_THUMBRELEASE, slider->GetId(), position, wxHORIZONTAL);
    event.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(event);
    ASSERT_EQ(m_frame->GetSplitPanel()->GetTrackLengthSliderPosition(), position);
}
