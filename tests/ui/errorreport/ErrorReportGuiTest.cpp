// CreateErrorReport as the main frame runs it after a failed split: its
// dialogs are answered by wxTEST_DIALOG, which returns the answer from
// ShowModal instead of waiting for a click, and fails the test on any dialog
// that was not expected (an error message, say) or one that did not appear.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "GuiTest.h"
#include "TestSupport.h"
#include "Version.h"
#include "base/Log.h"
#include "engine/ErrorReportWriter.h"
#include "localization/LocalStrings.h"
#include "ui/ErrorReport.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// What the question looked like when it was shown.
struct TSeenQuestion {
    bool shown = false;
    wxString message;
    wxString caption;
    long style = 0;
    wxWindow* parent = nullptr;
};

// Answers the question with Yes or No and notes what it asked.
class CAnswerQuestion : public wxExpectModalBase<wxMessageDialog, CAnswerQuestion> {
public:
    CAnswerQuestion(int answer, TSeenQuestion& seen) : answer(answer), seen(&seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        seen->shown = true;
        seen->message = dialog->GetMessage();
        seen->caption = dialog->GetCaption();
        seen->style = dialog->GetMessageDialogStyle();
        seen->parent = dialog->GetParent();
        return answer;
    }

private:
    int answer;
    TSeenQuestion* seen;
};

// What the save dialog offered when it was shown.
struct TSeenFileDialog {
    bool shown = false;
    wxString message;
    wxString directory;
    wxString fileName;
    wxString wildcard;
    long style = 0;
    wxString name;
    wxWindow* parent = nullptr;
};

// Confirms the save dialog with a path, or cancels it (empty path).
class CAnswerFileDialog : public wxExpectModalBase<wxFileDialog, CAnswerFileDialog> {
public:
    CAnswerFileDialog(const std::filesystem::path& path, TSeenFileDialog& seen) : path(path), seen(&seen) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        seen->shown = true;
        seen->message = dialog->GetMessage();
        seen->directory = dialog->GetDirectory();
        seen->fileName = dialog->GetFilename();
        seen->wildcard = dialog->GetWildcard();
        seen->style = dialog->GetWindowStyle();
        seen->name = dialog->GetName();
        seen->parent = dialog->GetParent();
        if (path.empty()) {
            return wxID_CANCEL;
        }
        // GTK's chooser takes the folder in while events flow; only then
        // does GetPath, which reads the chooser, name the file.
        const wxString wanted = wxString::FromUTF8(path.string());
        dialog->SetPath(wanted);
        if (!WaitFor([&] { return dialog->GetPath() == wanted; })) {
            ADD_FAILURE() << "the save dialog does not take the path " << path << ", it holds "
                          << dialog->GetPath().utf8_str();
        }
        return wxID_OK;
    }

private:
    std::filesystem::path path;
    TSeenFileDialog* seen;
};

TBytes Utf16Le(std::u16string_view text)
{
    TBytes out;
    for (char16_t unit : text) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return out;
}

// A report of ASCII lines: BOM, then each line in UTF-16LE with CR LF.
TBytes ReportOf(const std::vector<std::string>& lines)
{
    TBytes out = {0xFF, 0xFE};
    for (const std::string& line : lines) {
        const std::u16string wide(line.begin(), line.end());
        const TBytes bytes = Utf16Le(wide);
        out.insert(out.end(), bytes.begin(), bytes.end());
        out.insert(out.end(), {0x0D, 0x00, 0x0A, 0x00});
    }
    return out;
}

TBytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names the report may propose while `run` runs: one per second.
template <typename Run>
std::set<std::wstring> NamesProposedDuring(Run run)
{
    const std::time_t before = std::time(nullptr);
    run();
    const std::time_t after = std::time(nullptr);
    std::set<std::wstring> names;
    for (std::time_t t = before; t <= after; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        names.insert(ProposeErrorReportName(local));
    }
    return names;
}

const std::string kCreatingLine = std::string("INFO: Creating error report for Korvane ") + KORVANE_VERSION_FULL;

class ErrorReportGuiTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ClearLog();
        LogInfo(L"Splitting book.mp3");
        LogError(L"Could not read file book.mp3");
        frame = new wxFrame(nullptr, wxID_ANY, "Korvane");
        frame->Show();
    }

    void TearDown() override
    {
        ClearLog();
        CGuiTest::TearDown();
    }

    // The lines above as they stand in the buffer, then the report's own.
    static std::vector<std::wstring> LinesAfterAsking()
    {
        return {L"INFO: Splitting book.mp3\n", L"ERROR: Could not read file book.mp3\n",
                std::wstring(kCreatingLine.begin(), kCreatingLine.end()) + L"\n"};
    }

    const loc::CLocalStrings strings{"en"};
    wxFrame* frame = nullptr;
    CTempDir dir;
};

TEST_F(ErrorReportGuiTest, NoKeepsTheLogAndShowsNoSaveDialog)
{
    TSeenQuestion question;
    wxTEST_DIALOG(CreateErrorReport(frame, strings), CAnswerQuestion(wxID_NO, question));

    ASSERT_TRUE(question.shown);
    EXPECT_EQ(question.message, "Would you like to save the log file?");
    EXPECT_EQ(question.caption, "Korvane");
    EXPECT_EQ(question.style & (wxYES_NO | wxCANCEL), wxYES_NO);
    EXPECT_EQ(question.parent, frame);
    EXPECT_EQ(GetLogLines(), LinesAfterAsking());
}

TEST_F(ErrorReportGuiTest, CancelledSaveDialogKeepsTheLog)
{
    TSeenQuestion question;
    TSeenFileDialog save;
    const std::set<std::wstring> names = NamesProposedDuring([&] {
        wxTEST_DIALOG(CreateErrorReport(frame, strings), CAnswerQuestion(wxID_YES, question),
                      CAnswerFileDialog({}, save));
    });

    ASSERT_TRUE(save.shown);
    EXPECT_EQ(save.message, "Save log file");
    EXPECT_EQ(save.directory, "");
    EXPECT_EQ(names.count(save.fileName.ToStdWstring()), 1u) << save.fileName;
    EXPECT_EQ(save.wildcard, "*.log");
    EXPECT_TRUE(save.style & wxFD_SAVE);
    EXPECT_TRUE(save.style & wxFD_OVERWRITE_PROMPT);
    EXPECT_TRUE(save.style & wxFD_CHANGE_DIR);
    EXPECT_EQ(save.name, "filedlg");
    EXPECT_EQ(save.parent, frame);
    EXPECT_EQ(GetLogLines(), LinesAfterAsking());
}

TEST_F(ErrorReportGuiTest, SavedReportHoldsTheLogAndEmptiesIt)
{
    TSeenQuestion question;
    TSeenFileDialog save;
    const auto first = dir.Path() / "first report.log";
    wxTEST_DIALOG(CreateErrorReport(frame, strings), CAnswerQuestion(wxID_YES, question),
                  CAnswerFileDialog(first, save));

    EXPECT_EQ(ReadBytes(first),
              ReportOf({"INFO: Splitting book.mp3", "ERROR: Could not read file book.mp3", kCreatingLine}));
    EXPECT_TRUE(GetLogLines().empty());

    // A second failed run: its report holds only what came after the first.
    LogError(L"Could not write file Track 002.mp3");
    const auto second = dir.Path() / "second.log";
    wxTEST_DIALOG(CreateErrorReport(frame, strings), CAnswerQuestion(wxID_YES, question),
                  CAnswerFileDialog(second, save));
    EXPECT_EQ(ReadBytes(second), ReportOf({"ERROR: Could not write file Track 002.mp3", kCreatingLine}));
}

TEST_F(ErrorReportGuiTest, UnwritableReportKeepsTheLogAndShowsNothingMore)
{
    TSeenQuestion question;
    TSeenFileDialog save;
    // A directory where the file should go cannot be opened; /dev/full
    // opens, but every write fails as on a full disk.
    std::vector<std::filesystem::path> unwritable = {dir.Path() / "taken.log"};
    std::filesystem::create_directory(unwritable.front());
    if (std::filesystem::exists("/dev/full")) {
        unwritable.emplace_back("/dev/full");
    }
    std::vector<std::wstring> expected = LinesAfterAsking();
    std::vector<std::string> report = {"INFO: Splitting book.mp3", "ERROR: Could not read file book.mp3",
                                       kCreatingLine};
    for (const auto& path : unwritable) {
        SCOPED_TRACE(path);
        // Any message box after the save dialog would fail here as unexpected.
        wxTEST_DIALOG(CreateErrorReport(frame, strings), CAnswerQuestion(wxID_YES, question),
                      CAnswerFileDialog(path, save));
        EXPECT_EQ(GetLogLines(), expected);
        // The next attempt logs its own line.
        expected.push_back(expected.back());
        report.push_back(kCreatingLine);
    }

    // The kept lines go into the next report that can be written.
    const auto later = dir.Path() / "later.log";
    wxTEST_DIALOG(CreateErrorReport(frame, strings), CAnswerQuestion(wxID_YES, question),
                  CAnswerFileDialog(later, save));
    EXPECT_EQ(ReadBytes(later), ReportOf(report));
    EXPECT_TRUE(GetLogLines().empty());
}

} // namespace
