// The four pages in a notebook, as the main frame holds them, in every
// language of the catalog: each control gets at least the room it asks
// for, stays inside its parent and overlaps no sibling. The longest texts
// (German, Polish, Portuguese) are where a fixed layout would cut off.

#include <string>
#include <vector>

#include <wx/notebook.h>
#include <wx/sizer.h>

#include "PageTestSupport.h"
#include "ui/ID3TagPanel.h"
#include "ui/ListBoxPanel.h"
#include "ui/OptionsPanel.h"
#include "ui/SplitPanel.h"

namespace {

class PageLayoutTest : public CPageTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PageLayoutTest, NothingIsCutOffOrOverlapping)
{
    const std::shared_ptr<loc::CLocalStrings> strings = Catalog(GetParam());
    auto* notebook = new wxNotebook(m_frame, wxID_ANY);
    auto* list = new CListBoxPanel(notebook, strings);
    list->AddFile("/home/anna/Hörbücher/Moby Dick/Kapitel 001 - Loomings.mp3");
    notebook->AddPage(list, strings->Get(29), true);
    notebook->AddPage(new CSplitPanel(notebook, strings), strings->Get(31));
    notebook->AddPage(new CID3TagPanel(notebook, strings), strings->Get(30));
    notebook->AddPage(new COptionsPanel(notebook, strings), strings->Get(32));
    ShowFrame();

    for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
        SCOPED_TRACE(notebook->GetPageText(page).ToStdString());
        notebook->SetSelection(page);
        ASSERT_TRUE(WaitFor([&] { return notebook->GetPage(page)->IsShownOnScreen(); }));
        PumpEvents();
        ExpectNothingCutOffOrOverlapping(notebook->GetPage(page));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PageLayoutTest, ::testing::Values("en", "de", "es", "fr", "pl", "sv", "pt"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
