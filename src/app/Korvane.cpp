#include "app/Korvane.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include <glib.h>
#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/strconv.h>

#include "base/Log.h"
#include "ui/Settings.h"
#include "ui/SystemLanguage.h"
#include "base/Utf8.h"
#include "localization/LocalStrings.h"
#include "ui/KeyEventProcessor.h"
#include "ui/MainFrame.h"
#include "ui/Resources.h"
#include "ui/SplashDialog.h"

namespace {

// The name the desktop knows the program by: its executable, its desktop
// entry korvane.desktop, its icon. GTK gives the windows this name (X11
// WM_CLASS, Wayland app id), by which the desktop finds the entry.
constexpr char kProgramName[] = "korvane";

const wxSize kSplashSize(500, 130);
constexpr int kSplashDisplayTimeMs = 1200;

std::vector<std::string>& NativeArguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

// A relative path names a file only as long as the working directory stays;
// the add-files dialog changes it (it opens where the user chose last), so
// the file list gets the path from the directory the program started in.
// Worked on the bytes, so a name that is no UTF-8 stays intact.
wxString AbsolutePath(const wxString& argument)
{
    if (argument.empty()) {
        return argument;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(PathFromWide(argument.ToStdWstring()), ec);
    return ec ? argument : wxString(WideFromPath(absolute.lexically_normal()));
}

} // namespace

CKorvane::CKorvane()
{
    // Before GTK starts (wxApp::Initialize), which keeps a name set earlier.
    g_set_prgname(kProgramName);
    SetAppName(kProgramName);
}

CKorvane::~CKorvane() = default;

bool CKeyEventRouter::Route(CKeyEventProcessor* processor, const wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP) {
        return false;
    }
    const int keyCode = static_cast<const wxKeyEvent&>(event).GetKeyCode();
    const long timestamp = event.GetTimestamp();
    TKey& last = type == wxEVT_KEY_DOWN ? m_lastDown : m_lastUp;
    if (timestamp != 0 && keyCode == last.keyCode && timestamp == last.timestamp) {
        return true;
    }
    last = {keyCode, timestamp};
    if (processor != nullptr) {
        if (type == wxEVT_KEY_DOWN) {
            processor->OnKeyDown(keyCode);
        } else {
            processor->OnKeyUp(keyCode);
        }
    }
    return true;
}

bool CKorvane::ProcessEvent(wxEvent& event)
{
    if (m_keyRouter.Route(m_keyProcessor.get(), event)) {
        return false;
    }
    // wx's own application-level handling (queued calls such as
    // CallAfter, idle processing) needs the base class.
    return wxApp::ProcessEvent(event);
}

bool CKorvane::OnInit()
{
    // No wxApp::OnInit: it would parse the command line as options, and
    // every argument here is a file (GTK has taken its own options out).
    std::vector<wxString> fromWx;
    for (int i = 1; i < argc; ++i) {
        fromWx.push_back(argv[i]);
    }
    std::vector<wxString> arguments;
    if (NativeArguments().empty()) {
        arguments = fromWx;
    } else {
        for (const std::wstring& path : NativeFileArguments(NativeArguments(), fromWx)) {
            arguments.emplace_back(path);
        }
    }
    return Start(arguments);
}

void CKorvane::KeepNativeArguments(std::vector<std::string> arguments)
{
    NativeArguments() = std::move(arguments);
}

std::vector<std::wstring> NativeFileArguments(const std::vector<std::string>& native,
                                              const std::vector<wxString>& fromWx)
{
    const auto isAscii = [](const auto& text) {
        return std::all_of(text.begin(), text.end(), [](auto c) { return static_cast<std::uint32_t>(c) < 0x80; });
    };
    std::vector<std::wstring> files;
    std::size_t next = 0;
    for (const std::string& argument : native) {
        if (!isAscii(argument)) {
            files.push_back(WideFromNative(argument));
            continue;
        }
        // wx's converted forms of the arguments taken above.
        while (next < fromWx.size() && !isAscii(fromWx[next].ToStdWstring())) {
            ++next;
        }
        if (next < fromWx.size() && fromWx[next] == wxString(argument)) {
            files.push_back(WideFromNative(argument));
            ++next;
        }
    }
    return files;
}

bool CKorvane::Start(const std::vector<wxString>& arguments)
{
    m_strings = std::make_shared<loc::CLocalStrings>(ToUtf8(GetSystemLanguage()));
    m_keyProcessor = std::make_shared<CKeyEventProcessor>();
    settings::OpenStore();
    const std::wstring language = GetStartupLanguage();
    m_strings->SetLanguage(ToUtf8(language));
    UseToolkitLanguage(language);

    auto* frame = new CMainFrame(m_strings, m_keyProcessor, wxDefaultPosition, wxDefaultSize);
    frame->Centre(wxBOTH);
    frame->Show();
    SetTopWindow(frame);

    {
        // The splash draws into its picture; this copy is its own.
        wxBitmap picture = res::LoadOpaqueBitmap("splash", kSplashSize);
        CSplashDialog splash(picture, m_strings->Get(3), m_strings->Get(36), m_strings->Get(37),
                             kSplashDisplayTimeMs, frame);
        splash.ShowModal();
    }

    settings::ApplySaveSettingsSwitch();

    // Files that arrive together are added in natural order, as chosen or
    // dropped ones are: a shell's glob gives "Part 10" before "Part 9", a
    // file manager's "Open with" no useful order at all.
    std::vector<wxString> paths;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        LogDebug(L"Command line parameter {} is '{}'", i + 1, arguments[i].ToStdWstring());
        paths.push_back(AbsolutePath(arguments[i]));
    }
    if (!paths.empty()) {
        frame->AddChosenFiles(paths);
    }
    return true;
}

int CKorvane::OnExit()
{
    settings::CloseStore();
    return wxApp::OnExit();
}

CMainFrame* CKorvane::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(GetTopWindow());
}
