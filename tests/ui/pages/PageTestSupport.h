#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/string.h>

#include "GuiTest.h"
#include "localization/LocalStrings.h"

class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxSlider;
class wxWindow;

// What the page tests share: a frame to hold one page, the catalog, a
// settings store in memory, and input the way a user gives it.

// An in-memory wxFileConfig installed as the process-wide settings store for
// the scope (no file is read or written). It also records the order in
// which keys are written, which the file config itself does not keep.
class CMemoryStore {
public:
    CMemoryStore();
    ~CMemoryStore();
    CMemoryStore(const CMemoryStore&) = delete;
    CMemoryStore& operator=(const CMemoryStore&) = delete;

    // Stores a value as a previous run left it (not recorded as written).
    void Write(const wxString& key, const wxString& value);
    void Write(const wxString& key, long value);
    bool Has(const wxString& key) const;
    wxString ReadString(const wxString& key) const;
    long ReadLong(const wxString& key) const;
    // Keys as "/Group/Name", in the order the code under test wrote them.
    std::vector<wxString> WrittenKeys() const;

private:
    std::vector<wxString> m_written;
    bool m_recording = true;
};

// A GUI test with a frame to put one page in and an English catalog.
class CPageTest : public CGuiTest {
protected:
    void SetUp() override;

    // A catalog of the language ("en", "de", ...).
    static std::shared_ptr<loc::CLocalStrings> Catalog(const std::string& language);

    // Lays out the frame around its one child page, shows it and waits
    // until the page is on screen.
    void ShowFrame();

    wxFrame* m_frame = nullptr;
    std::shared_ptr<loc::CLocalStrings> m_strings;
};

// A left click on the middle of the window (for a check box: on its box,
// which lies at its left end), through the X server.
void Click(wxWindow* window);
// A key pressed in `window`, after giving it the focus.
void PressKey(wxWindow* window, int keyCode);
// Text typed at the end of a text field.
void TypeText(wxWindow* window, const char* text);

// What the toolkit sends when the user picks an item of a choice or a
// radio box: the selection, then the control's command event.
void Choose(wxChoice* choice, int index);
void Choose(wxRadioBox* radioBox, int index);

// Every window below `root`, depth first.
std::vector<wxWindow*> Descendants(wxWindow* root);

// Checks what a reader sees: every shown control of the page at least as
// large as it asks to be, inside its parent (for a scrolled window: inside
// the area it scrolls over), and not overlapping a sibling.
// Adds a failure per fault, naming the control by its label.
void ExpectNothingCutOffOrOverlapping(wxWindow* page);

// ID3v2.3 tag bytes built in code (ID3v2.3.0 sections 3.1 and 3.3; CHAP
// after the ID3v2 Chapter Frame Addendum), for files the pages scan.
std::string Be32(std::size_t v, int bitsPerByte = 8);
std::string Id3Frame(const std::string& id, const std::string& body);
// An ISO-8859-1 text frame.
std::string TextFrame(const std::string& id, const std::string& latin1);
std::string Id3v2Tag(const std::string& frames);
std::string Id3v2TextTag(const std::string& frameId, const std::string& latin1);
std::string Chap(const std::string& id, std::uint32_t startMs, const std::string& title);
// A PNG picture of the size, as an APIC frame's front cover.
std::string CoverFrame(int width, int height);
