/*
 * Gives page tests a shared fixture and helpers. CMemoryStore installs an in-memory wxFileConfig
 * as the global config for its lifetime. Through a config subclass that shares its key list and
 * recording flag by reference, it logs each key the code under test writes, while values the test
 * seeds itself are left out. CPageTest makes an English catalog and an unparented frame in SetUp;
 * a test then creates its page inside that frame and calls ShowFrame. The input helpers either
 * drive windows through wxUIActionSimulator after waiting for screen or focus state, or set a
 * control and send its command event directly.
 */
#include "PageTestSupport.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/uiaction.h>

#include "ui/SourceDetails.h"

namespace {

// Records each key written, then stores it as the file config does.
class CRecordingConfig : public wxFileConfig {
public:
    // Both references point into the CMemoryStore that creates this config, so the store must
    // outlive it; the store's destructor removes and deletes the config to keep that order.
    CRecordingConfig(std::vector<wxString>& written, const bool& recording)
        // No file names and no wxCONFIG_USE_*_FILE: the store lives in memory.
        : wxFileConfig(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, 0),
          m_written(written),
          m_recording(recording)
    {
    }

protected:
    // Every write the code under test makes reaches this override; the key is recorded before the
    // base class stores the value, and the base result is returned unchanged.
    bool DoWriteString(const wxString& key, const wxString& value) override
    {
        Record(key);
        return wxFileConfig::DoWriteString(key, value);
    }

private:
    // wxFileConfig writes numbers and booleans through DoWriteString too,
    // with the key as the caller gave it.
    void Record(const wxString& key)
    {
        // m_recording is the store's own flag read through a reference, so CMemoryStore::Write can
        // mute recording for seeded values without touching this object.
        if (m_recording) {
            // Relative keys are made absolute with the current path: after
            // SetPath("/SplitOptions") a write of "Preset" is logged as "/SplitOptions/Preset"; a
            // key already starting with "/" is logged as given.
            m_written.push_back(key.StartsWith("/") ? key : GetPath() + "/" + key);
        }
    }

    std::vector<wxString>& m_written;
    const bool& m_recording;
};

} // namespace

CMemoryStore::CMemoryStore()
{
    // Set returns the config installed before, which is deleted here, so an earlier global config
    // is not restored afterwards.
    delete wxConfigBase::Set(new CRecordingConfig(m_written, m_recording));
}

CMemoryStore::~CMemoryStore()
{
    // Uninstalls and deletes the recording config before the vector and flag it refers to are
    // destroyed.
    delete wxConfigBase::Set(nullptr);
}

void CMemoryStore::Write(const wxString& key, const wxString& value)
{
    // Seeding happens with recording off, so WrittenKeys lists only what the code under test
    // writes; the flag is set back to true, not to its earlier value.
    m_recording = false;
    wxConfigBase::Get(false)->Write(key, value);
    m_recording = true;
}

void CMemoryStore::Write(const wxString& key, long value)
{
    m_recording = false;
    wxConfigBase::Get(false)->Write(key, value);
    m_recording = true;
}

bool CMemoryStore::Has(const wxString& key) const
{
    // Get(false) returns the installed store without creating a default one; the constructor has
    // installed it.
    return wxConfigBase::Get(false)->HasEntry(key);
}

wxString CMemoryStore::ReadString(const wxString& key) const
{
    // The sentinel lets an assertion tell a missing key from real stored text.
    return wxConfigBase::Get(false)->Read(key, wxString("<absent>"));
}

long CMemoryStore::ReadLong(const wxString& key) const
{
    // -999 marks a missing number so an assertion can tell it from a stored value.
    return wxConfigBase::Get(false)->Read(key, -999L);
}

std::vector<wxString> CMemoryStore::WrittenKeys() const
{
    // Returns a copy, so later writes leave a vector a test already holds unchanged.
    return m_written;
}

void CPageTest::SetUp()
{
    CGuiTest::SetUp();
    // When the base fixture skips the test, no catalog or frame is made and m_frame stays null.
    if (IsSkipped()) {
        return;
    }
    m_strings = Catalog("en");
    m_frame = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(20, 20));
}

std::shared_ptr<loc::CLocalStrings> CPageTest::Catalog(const std::string& language)
{
    return std::make_shared<loc::CLocalStrings>(language);
}

void CPageTest::ShowFrame()
{
    // Takes the frame's first child as the page, so the page must have been created in the frame
    // before this call.
    wxWindow* page = m_frame->GetChildren().GetFirst()->GetData();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 with Expand lets the page fill the frame, and SetSizerAndFit sizes the frame to
    // the page's minimum.
    sizer->Add(page, wxSizerFlags(1).Expand());
    m_frame->SetSizerAndFit(sizer);
    m_frame->Show();
    m_frame->Raise();
    // Showing is asynchronous under X; the page counts as ready only once it is on screen and
    // taller than 20 pixels, so no test acts on a window not yet laid out.
    ASSERT_TRUE(WaitFor([page] { return page->IsShownOnScreen() && page->GetSize().y > 20; }));
    PumpEvents();
}

void Click(wxWindow* window)
{
    ASSERT_TRUE(WaitFor([window] { return window->IsShownOnScreen(); }));
    const wxSize size = window->GetSize();
    // A check box toggles on its box and its label alike; its left end is
    // inside either way, even when the sizer stretched the control.
    const bool checkBox = dynamic_cast<wxCheckBox*>(window) != nullptr;
    // A check box 300 px wide is hit at x=10, one 12 px wide at x=6, so the point stays inside
    // even a narrow box; other windows are hit at their centre.
    const wxPoint point(checkBox ? std::min(10, size.x / 2) : size.x / 2, size.y / 2);
    wxUIActionSimulator simulator;
    simulator.MouseMove(window->ClientToScreen(point));
    // Pumping between move and click lets the toolkit see the pointer over the window before the
    // button goes down.
    PumpEvents();
    simulator.MouseClick();
    PumpEvents();
}

void PressKey(wxWindow* window, int keyCode)
{
    window->SetFocus();
    // Focus arrives asynchronously, and a key sent earlier would go to the previous focus owner.
    ASSERT_TRUE(WaitFor([window] { return window->HasFocus(); }));
    wxUIActionSimulator simulator;
    simulator.Char(keyCode);
    PumpEvents();
}

void TypeText(wxWindow* window, const char* text)
{
    // GTK selects all of a field's text whenever it takes the focus.
    if (!window->HasFocus()) {
        window->SetFocus();
        ASSERT_TRUE(WaitFor([window] { return window->HasFocus(); }));
    }
    wxUIActionSimulator simulator;
    // End collapses any selection to a caret at the end, so the text is appended instead of
    // replacing the field's contents.
    simulator.Char(WXK_END);
    simulator.Text(text);
    PumpEvents();
}

void Choose(wxChoice* choice, int index)
{
    // SetSelection alone sends no event, so it is built and handled by hand; HandleWindowEvent
    // runs the handlers before this function returns.
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    event.SetString(choice->GetString(index));
    choice->HandleWindowEvent(event);
}

void Choose(wxRadioBox* radioBox, int index)
{
    radioBox->SetSelection(index);
    wxCommandEvent event(wxEVT_RADIOBOX, radioBox->GetId());
    event.SetEventObject(radioBox);
    event.SetInt(index);
    event.SetString(radioBox->GetString(index));
    radioBox->HandleWindowEvent(event);
}

std::vector<wxWindow*> Descendants(wxWindow* root)
{
    std::vector<wxWindow*> all;
    // Pre-order: each child comes before its own descendants, and root itself is not in the
    // result.
    for (wxWindow* child : root->GetChildren()) {
        all.push_back(child);
        const std::vector<wxWindow*> below = Descendants(child);
        all.insert(all.end(), below.begin(), below.end());
    }
    return all;
}

namespace {

wxString Describe(wxWindow* window)
{
    return window->GetClassInfo()->GetClassName() + wxString(" '") + window->GetLabel() + "'";
}

// Where a window's children may lie, in its client coordinates: its client
// area, or for a scrolled window the whole area it scrolls over.
wxRect ContentArea(wxWindow* parent)
{
    const wxSize client = parent->GetClientSize();
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(parent)) {
        const wxSize area = scrolled->GetVirtualSize();
        // CalcScrolledPosition(0,0) is where the content's origin lies in client coordinates, so a
        // window scrolled down 100 px gives an area starting at y=-100; the size takes the larger
        // of virtual and client size on each axis.
        return wxRect(scrolled->CalcScrolledPosition(wxPoint(0, 0)),
                      wxSize(std::max(area.x, client.x), std::max(area.y, client.y)));
    }
    return wxRect(wxPoint(0, 0), client);
}

} // namespace

void ExpectNothingCutOffOrOverlapping(wxWindow* page)
{
    for (wxWindow* window : Descendants(page)) {
        // Only the window's own shown flag is tested; a shown child of a hidden window is still
        // checked.
        if (!window->IsShown()) {
            continue;
        }
        const wxSize size = window->GetSize();
        const wxSize best = window->GetBestSize();
        const wxSize minimum = window->GetMinSize();
        // A component of 0 or less in the minimum counts as unset and the best size is used: a
        // minimum of (-1, 30) and a best size of (80, 24) need 80 x 30.
        const int needX = minimum.x > 0 ? minimum.x : best.x;
        const int needY = minimum.y > 0 ? minimum.y : best.y;
        EXPECT_GE(size.x, needX) << Describe(window) << " is cut off";
        EXPECT_GE(size.y, needY) << Describe(window) << " is cut off";

        // GetRect is in the parent's client coordinates, the same ones ContentArea returns, so the
        // rectangles compare directly.
        const wxRect parentArea = ContentArea(window->GetParent());
        EXPECT_TRUE(parentArea.Contains(window->GetRect()))
            << Describe(window) << " at " << window->GetRect().x << "," << window->GetRect().y << " size "
            << size.x << "x" << size.y << " sticks out of its parent's " << parentArea.width << "x"
            << parentArea.height;
    }
    std::vector<wxWindow*> parents = Descendants(page);
    // The page joins the parents so its direct children are checked against each other too.
    parents.push_back(page);
    for (wxWindow* parent : parents) {
        std::vector<wxWindow*> siblings;
        for (wxWindow* child : parent->GetChildren()) {
            if (child->IsShown()) {
                siblings.push_back(child);
            }
        }
        // Each unordered pair of shown siblings is compared once, so one overlap adds one failure.
        for (size_t i = 0; i < siblings.size(); ++i) {
            for (size_t j = i + 1; j < siblings.size(); ++j) {
                EXPECT_FALSE(siblings[i]->GetRect().Intersects(siblings[j]->GetRect()))
                    << Describe(siblings[i]) << " overlaps " << Describe(siblings[j]);
            }
        }
    }
}

// A big-endian number of four bytes of 8 bits, or of 7 (syncsafe).
std::string Be32(std::size_t v, int bitsPerByte)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // Each step takes bitsPerByte bits, least significant into the last byte: v=257 with 8
        // bits gives 00 00 01 01, v=200 with 7 bits gives 00 00 01 48, each byte's high bit clear.
        // Bits above 4*bitsPerByte are dropped.
        out[3 - i] = static_cast<char>((v >> (bitsPerByte * i)) & ((1u << bitsPerByte) - 1));
    }
    return out;
}

// ID3v2.3.0 section 3.3: id, size, two flag bytes, body.
std::string Id3Frame(const std::string& id, const std::string& body)
{
    // The frame size is the body length as a plain 8-bit-per-byte number, and both flag bytes are
    // zero.
    return id + Be32(body.size()) + std::string(2, '\0') + body;
}

// An ISO-8859-1 text frame.
std::string TextFrame(const std::string& id, const std::string& latin1)
{
    // The leading zero byte is the encoding byte selecting ISO-8859-1.
    return Id3Frame(id, std::string(1, '\0') + latin1);
}

// An ID3v2.3 tag (ID3v2.3.0 section 3.1) around the frames.
std::string Id3v2Tag(const std::string& frames)
{
    // The tag size counts only the frames, not the ten header bytes, and is written syncsafe.
    return std::string("ID3\x03\x00\x00", 6) + Be32(frames.size(), 7) + frames;
}

std::string Id3v2TextTag(const std::string& frameId, const std::string& latin1)
{
    return Id3v2Tag(TextFrame(frameId, latin1));
}

// ID3v2 Chapter Frame Addendum: element id, start and end (ms), unused
// offsets, the chapter's title.
std::string Chap(const std::string& id, std::uint32_t startMs, const std::string& title)
{
    // The element id is zero-terminated, each chapter ends 1000 ms after its start, both offsets
    // are 0xFF bytes, and a TIT2 sub-frame inside the body carries the title.
    return Id3Frame("CHAP", id + std::string(1, '\0') + Be32(startMs) + Be32(startMs + 1000) +
                                std::string(8, '\xFF') + TextFrame("TIT2", title));
}

// A PNG picture of the size, as an APIC frame's front cover.
std::string CoverFrame(int width, int height)
{
    // SaveFile needs a PNG handler to encode the picture.
    RegisterCoverImageHandlers();
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 40, 40);
    wxMemoryOutputStream png;
    // A failed encoding is reported as a test failure; the frame is built from the stream's bytes
    // either way.
    EXPECT_TRUE(image.SaveFile(png, wxBITMAP_TYPE_PNG));
    std::string data(png.GetLength(), '\0');
    png.CopyTo(data.data(), data.size());
    // Body: encoding byte 0, the zero-terminated MIME type, picture type 3, an empty
    // zero-terminated description, then the PNG bytes.
    return Id3Frame("APIC", std::string(1, '\0') + "image/png" + std::string(1, '\0') + "\x03" +
                                std::string(1, '\0') + data);
}
