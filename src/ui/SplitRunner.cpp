#include "ui/SplitRunner.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <fmt/xchar.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/Id3TagOptions.h"
#include "engine/ProgressInfo.h"
#include "engine/SplitRun.h"
#include "engine/ThreadPool.h"
#include "engine/TrackReport.h"
#include "localization/LocalStrings.h"
#include "metadata/SourceTags.h"
#include "plan/MarkSnapper.h"
#include "ui/ErrorReport.h"
#include "ui/SnapReport.h"
#include "ui/ToolkitPath.h"

namespace fs = std::filesystem;

namespace {

// Catalog texts (the run's own are ERunTextId in engine/SplitRun.h).
constexpr int kTextProgressTitle = 33;       // "Progress Information"
constexpr int kTextSelectDestination = 41;   // "Select the destination directory"
constexpr int kTextSplittingStatus = 58;     // "Splitting ..."
constexpr int kTextTracksInFolder = 200;     // "Tracks: %d. Folder: %s"
constexpr int kTextNoPauseFound = 201;       // "The audiobook was split, but no pause was found ..."
constexpr int kTextMuchLonger = 202;         // "Much longer than the wanted track length: %s"
constexpr int kTextOpenFolder = 203;         // "Open Folder"
constexpr int kTextClose = 204;              // "Close"
constexpr int kTextCancelledWithTracks = 280; // "Cancelled by user! %d tracks were completed, in %s."
constexpr int kTextTrackOfFile = 281;        // "Track %d – file %d of %d"
constexpr int kTextFindingChapters = 554;    // "Finding the chapters of %s ..."
constexpr int kTextLongChapters = 486;       // "Chapters much longer than the wanted track length: %s. ..."
constexpr int kTextCancel = 440;             // "Cancel"
constexpr int kTextMeasuringLoudness = 470;  // "Measuring the loudness of %s…"
constexpr int kTextFilesReplaced = 494;      // "%d of its files would be replaced: %s"
constexpr int kTextNoFileReplaced = 495;     // "None of its files has the name of a track or of the playlist ..."
constexpr int kTextRemoveCancelled = 496;    // "Remove the tracks of the cancelled run?"
constexpr int kTextRemoveTracks = 497;       // "Remove Tracks"
constexpr int kTextKeepTracks = 493;         // "Keep Tracks"
constexpr int kTextTracksRemoved = 498;      // "The tracks of the cancelled run were removed from %s."
constexpr int kTextFolderNotShown = 499;     // "The folder %s could not be opened: ..."

// The files a question names at most; "…" stands for the others.
constexpr std::size_t kNamedFilesMaximum = 10;

// While a run goes, the worker's notices are also fetched this often (ms),
// whatever became of their wake-up event.
constexpr int kNoticePollMs = 100;

constexpr int kProgressMaximum = 100;
// wx's progress dialog turns into a modal "Done" box at its maximum, so
// during a run it shows at most one less; the title shows the true percent.
constexpr int kProgressMaximumDuringRun = 99;
constexpr double kProgressDialogWidthShare = 0.8;

constexpr wchar_t kSeparator = static_cast<wchar_t>(fs::path::preferred_separator);

// Every character some file system forbids in a name.
constexpr std::wstring_view kForbiddenInNames = L"*?\\/:\"<>|";

// The directory without trailing separators (the root stays "/").
std::wstring WithoutTrailingSeparator(std::wstring directory)
{
    while (directory.size() > 1 && directory.back() == kSeparator) {
        directory.pop_back();
    }
    return directory;
}

std::wstring JoinPath(const std::wstring& directory, const std::wstring& name)
{
    std::wstring path = WithoutTrailingSeparator(directory);
    if (path.empty() || path.back() != kSeparator) {
        path += kSeparator;
    }
    return path + name;
}

bool IsDigits(std::wstring_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

wchar_t FoldAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool EqualFoldingAscii(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return FoldAscii(x) == FoldAscii(y); });
}

// The number text of the track that a directory entry may stand for: the
// entry is the prefix, a blank (without prefix: nothing), a number as
// FormatTrackNumber writes it for some track, and ".mp3", compared without
// regard to ASCII case (a FAT file system, as on players and memory cards,
// finds "TRACK 001.MP3" under "Track 001.mp3"). Empty when it is none.
std::wstring TrackNumberOfEntry(const std::wstring& name, const std::wstring& prefix, int digits)
{
    constexpr std::wstring_view kExtension = L".mp3";
    const std::wstring lead = prefix.empty() ? std::wstring() : prefix + L" ";
    const std::wstring_view entry = name;
    if (entry.size() <= lead.size() + kExtension.size() || !EqualFoldingAscii(entry.substr(0, lead.size()), lead) ||
        !EqualFoldingAscii(entry.substr(entry.size() - kExtension.size()), kExtension)) {
        return {};
    }
    const std::wstring_view number = entry.substr(lead.size(), entry.size() - lead.size() - kExtension.size());
    if (!IsDigits(number)) {
        return {};
    }
    // Longer than the padding: written only for numbers that need every
    // digit, so no leading zero. Tracks count from 1, and a number beyond
    // 32 bits is never reached.
    const std::size_t width = static_cast<std::size_t>(std::max(digits, 1));
    const std::wstring_view significant = number.substr(std::min(number.find_first_not_of(L'0'), number.size()));
    if (significant.empty() || significant.size() > 10 || number.size() != std::max(width, significant.size())) {
        return {};
    }
    return std::wstring(number);
}

} // namespace

namespace {

std::wstring CleanDirectoryName(std::wstring name)
{
    for (wchar_t& c : name) {
        if (c < L' ' || c == 0x7F || kForbiddenInNames.find(c) != std::wstring_view::npos) {
            c = L' ';
        }
    }
    const std::size_t first = name.find_first_not_of(L" .");
    if (first == std::wstring::npos) {
        return std::wstring();
    }
    const std::size_t last = name.find_last_not_of(L" .");
    return name.substr(first, last - first + 1);
}

} // namespace

std::wstring BookDirectoryName(const std::wstring& firstSourcePath, const std::wstring& fallback,
                               const std::wstring& album)
{
    std::wstring name = CleanDirectoryName(album);
    if (!name.empty()) {
        return name;
    }
    // A name Korvane makes is text: a source name that is no UTF-8 gives
    // its Latin-1 reading, the same as the tags and messages show.
    name = DisplayText(FileNameOfPath(firstSourcePath));
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) {
        name.erase(dot);
    }
    name = CleanDirectoryName(name);
    return name.empty() ? fallback : name;
}

std::wstring FindSourceUnderTrackName(const std::wstring& destinationDir, const std::wstring& trackPrefix,
                                      int trackNumberDigits, const std::vector<std::wstring>& sourcePaths)
{
    std::error_code ec;
    for (fs::directory_iterator it(PathFromWide(destinationDir), ec), end; !ec && it != end; it.increment(ec)) {
        const std::wstring number =
            TrackNumberOfEntry(WideFromPath(it->path().filename()), trackPrefix, trackNumberDigits);
        if (number.empty()) {
            continue;
        }
        // The path the splitter would open, as it spells it: the file it
        // reaches is what counts.
        const std::wstring track = (trackPrefix.empty() ? std::wstring() : trackPrefix + L" ") + number + L".mp3";
        const fs::path trackPath = PathFromWide(JoinPath(destinationDir, track));
        for (const std::wstring& source : sourcePaths) {
            std::error_code same;
            if (fs::equivalent(trackPath, PathFromWide(source), same)) {
                return source;
            }
        }
    }
    return {};
}

CSplitRunner::CSplitRunner(ISplitRunHost& host, std::shared_ptr<loc::CLocalStrings> strings)
    : m_host(host), m_strings(std::move(strings)), m_pool(std::make_unique<CThreadPool>(1))
{
    m_events.Bind(wxEVT_THREAD, &CSplitRunner::OnNotification, this);
    m_pollTimer.SetOwner(&m_events);
    m_events.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { HandleNotices(); });
}

CSplitRunner::~CSplitRunner()
{
    // The run first: it cancels its file and waits for the worker, which
    // then posts nothing more; then the thread ends.
    m_pollTimer.Stop();
    if (m_snapCancel) {
        *m_snapCancel = true;
    }
    m_run.reset();
    m_pool.reset();
    DestroyProgressDialog();
}

bool CSplitRunner::IsRunning() const
{
    return m_running;
}

void CSplitRunner::StartSplit()
{
    if (m_running) {
        return;
    }
    const loc::CLocalStrings& text = *m_strings;
    wxWindow& window = m_host.GetRunWindow();

    m_host.ShowFileList();
    TSplitRunSettings settings = m_host.GetRunSettings();
    if (settings.sourcePaths.empty()) {
        return;
    }

    // The first file's album names the book's directory. The host hands its
    // tags over as the file list's scan read them: nothing is read on the
    // GUI thread. Without them the directory is named after the file.
    const std::wstring firstAlbum = settings.firstSourceTags ? settings.firstSourceTags->album : std::wstring();
    const TRunDestinationChoice choice = m_host.GetDestinationChoice();
    const bool bookDirectory = choice.bookDirectory;
    if (choice.sourceDirectory) {
        m_host.SetDestinationDirectory(m_host.GetSourceDirectory());
    }
    if (!(choice.sourceDirectory && bookDirectory)) {
        std::wstring start = PathFromToolkit(m_host.GetDestinationDirectory());
        if (bookDirectory) {
            // The name the run gives the book's directory (below).
            start = DestinationChooserStart(start, BookDirectoryName(settings.sourcePaths.front(), L"", firstAlbum),
                                            m_lastBookDirectory);
        }
        wxDirDialog dialog(&window, text.Get(kTextSelectDestination), ToolkitFromPath(start),
                           wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize, wxDirDialogNameStr);
        if (dialog.ShowModal() != wxID_OK) {
            return;
        }
        // The chooser's own bytes: wx reads them as UTF-8 only.
        const std::vector<std::wstring> chosen = ChosenPaths(dialog);
        m_host.SetDestinationDirectory(chosen.empty() ? dialog.GetPath() : ToolkitFromPath(chosen.front()));
    }

    settings.destinationDir = PathFromToolkit(m_host.GetDestinationDirectory());
    // The destination, every file and its size, the destination's listing.
    const TRunCheck check = CheckSplitRun(settings);
    if (check.result != ERunCheckOk) {
        ShowError(loc::FormatText(text.Get(check.messageId), check.path));
        return;
    }

    settings.trackPrefix = text.Get(ETextTrack);
    const std::wstring trackPrefix = SanitizeTrackPrefix(settings.trackPrefix);

    // The run destination: the chosen directory, or the book's own
    // directory inside it, created below once the user has agreed.
    std::wstring destination = WithoutTrailingSeparator(settings.destinationDir);
    if (bookDirectory) {
        const std::wstring fallback = trackPrefix.empty() ? text.Get(ETextProgramName) : trackPrefix;
        const std::wstring folder = BookDirectoryName(settings.sourcePaths.front(), fallback, firstAlbum);
        destination = JoinPath(destination, folder);
    }
    // The playlist is named after the album the tracks get (the book's own
    // unless the tag page gives another), as the command names it; without
    // an album after the track prefix.
    const std::wstring albumName = BookDirectoryName(L"", L"", settings.tagOptions.album);
    if (!albumName.empty()) {
        settings.playlistName = albumName;
    }
    m_playlistPath.clear();
    if (settings.createPlaylist) {
        const std::wstring base = settings.playlistName.empty()
                                      ? PlaylistBaseName(trackPrefix, settings.tagOptions.album)
                                      : SanitizeTrackPrefix(settings.playlistName);
        m_playlistPath = JoinPath(destination, base + L".m3u");
    }

    const std::wstring replaced = FindSourceUnderTrackName(destination, trackPrefix,
                                                           settings.tagOptions.trackNumberDigits, settings.sourcePaths);
    if (!replaced.empty()) {
        LogError(L"Track file {} would overwrite a source file of the run", replaced);
        ShowError(loc::FormatText(text.Get(kTextTrackWouldReplaceSource), replaced));
        return;
    }

    if (DirectoryHoldsFiles(destination)) {
        // Which of its files the tracks and the playlist would replace.
        const std::vector<std::wstring> replacedFiles =
            FilesRunWouldReplace(destination, trackPrefix, settings.tagOptions.trackNumberDigits,
                                 m_playlistPath.empty() ? std::wstring() : FileNameOfPath(m_playlistPath));
        std::wstring names;
        for (std::size_t i = 0; i < replacedFiles.size() && i < kNamedFilesMaximum; ++i) {
            names += (i == 0 ? L"" : L", ") + DisplayText(replacedFiles[i]);
        }
        if (replacedFiles.size() > kNamedFilesMaximum) {
            names += L", …";
        }
        const std::wstring detail = replacedFiles.empty()
                                        ? text.Get(kTextNoFileReplaced)
                                        : loc::FormatText(text.Get(kTextFilesReplaced), replacedFiles.size(), names);
        wxMessageDialog question(&window,
                                 loc::FormatText(text.Get(ETextDirectoryNotEmpty), destination) + L"\n\n" + detail,
                                 text.Get(ETextProgramName), wxOK | wxCANCEL | wxICON_WARNING);
        // GTK's own Cancel speaks the system's language, not the program's.
        question.SetOKCancelLabels(wxID_OK, wxString(text.Get(kTextCancel)));
        if (question.ShowModal() != wxID_OK) {
            return;
        }
    }

    m_madeDirectory.clear();
    m_lastBookDirectory = bookDirectory ? destination : std::wstring();
    if (bookDirectory) {
        std::error_code ec;
        if (fs::create_directory(PathFromWide(destination), ec)) {
            LogInfo(L"Created directory {}", destination);
            m_madeDirectory = destination;
        }
        if (!fs::is_directory(PathFromWide(destination), ec)) {
            ShowError(loc::FormatText(text.Get(ETextDirectoryNotOpened), destination));
            return;
        }
    }
    settings.destinationDir = destination;

    settings.decoderFactory = m_decoderFactory;

    TSplitRunEvents events;
    std::shared_ptr<loc::CLocalStrings> strings = m_strings;
    events.text = [strings](int id) { return strings->Get(id); };
    events.fileStarted = [this](int fileIndex, const std::wstring& name, int percent) {
        OnFileStarted(fileIndex, name, percent);
    };
    events.progress = [this](int percent) { OnProgress(percent); };
    events.measuringLoudness = [this](int, const std::wstring& name, int percent) {
        OnMeasuringLoudness(name, percent);
    };
    events.loudness = [this](int, const TSourceLoudness&) { OnLoudnessMeasured(); };
    events.findingChapters = [this](int, int) { OnFindingChapters(); };
    events.chaptersFound = [this](int, int) { OnChaptersFound(); };
    events.trackWritten = [this](const std::wstring&, const std::wstring& name) { OnTrackWritten(name); };
    events.finished = [this](const TSplitRunResult& result) { OnFinished(result); };
    m_notices.clear();
    events.notice = [this, strings](int id, const std::wstring& path) {
        m_notices.push_back(loc::FormatText(strings->Get(id), path));
    };
    // Worker thread: queue the copied notification and wake the GUI thread.
    auto dispatcher = [this](std::function<void()> work) {
        {
            std::lock_guard lock(m_queueMutex);
            m_queue.push_back(std::move(work));
        }
        m_events.QueueEvent(new wxThreadEvent(wxEVT_THREAD));
    };

    // The previous run is over; its task and playlist are gone already.
    m_run.reset();
    m_fileCount = static_cast<int>(settings.sourcePaths.size());
    m_fileIndex = 0;
    m_fileName = FileNameOfPath(settings.sourcePaths.front());
    m_runFindsChapters = settings.findChapters;
    m_findingChapters = m_runFindsChapters;
    m_tracksWritten = 0;
    m_percent = 0;
    CreateProgressDialog();
    m_cutPolicy = CutPolicyOf(settings);
    m_running = true;
    m_runDestination = destination + kSeparator;
    m_pollTimer.Start(kNoticePollMs);
    m_snapReport.clear();
    if (SnapsChapterMarks(settings)) {
        // The marks move into pauses first, on the worker: the book is
        // analysed as a split would. The run starts with the moved marks
        // (or, when the analysis failed, as it is: it fails the same way).
        m_snapCancel = std::make_shared<std::atomic<bool>>(false);
        auto pending = std::make_shared<TSplitRunSettings>(std::move(settings));
        auto pendingEvents = std::make_shared<TSplitRunEvents>(std::move(events));
        m_pool->Schedule([this, pending, pendingEvents, dispatcher, cancel = m_snapCancel]() {
            auto snapped =
                std::make_shared<TSnapResult>(SnapChapterMarks(*pending, pending->snapMarksMs, cancel.get()));
            dispatcher([this, pending, pendingEvents, dispatcher, snapped, cancel]() {
                m_snapCancel.reset();
                if (*cancel) {
                    TSplitRunResult cancelled;
                    cancelled.status = ETaskCancelled;
                    OnFinished(cancelled);
                    return;
                }
                if (snapped->run.status == ETaskOk) {
                    m_snapReport = DescribeSnappedMarks(*m_strings, snapped->marks);
                }
                LaunchRun(std::move(*pending), dispatcher, std::move(*pendingEvents));
            });
        });
        return;
    }
    LaunchRun(std::move(settings), std::move(dispatcher), std::move(events));
}

void CSplitRunner::LaunchRun(TSplitRunSettings settings, CSplitRun::TDispatcher dispatcher, TSplitRunEvents events)
{
    const loc::CLocalStrings& text = *m_strings;
    m_run = std::make_unique<CSplitRun>(std::move(settings), *m_pool, std::move(dispatcher), std::move(events));
    // Checks again (the files may have gone meanwhile), then sets up the
    // detector and the playlist and starts the first file.
    const TRunCheck started = m_run->Start();
    if (started.result != ERunCheckOk) {
        m_pollTimer.Stop();
        m_running = false;
        m_runDestination.clear();
        DestroyProgressDialog();
        ShowError(loc::FormatText(text.Get(started.messageId), started.path));
    }
}

void CSplitRunner::ShowError(const wxString& message)
{
    wxMessageBox(message, m_strings->Get(ETextProgramName), wxOK | wxICON_ERROR, &m_host.GetRunWindow());
    m_host.SetRunStatus(message);
}

void CSplitRunner::CreateProgressDialog()
{
    DestroyProgressDialog();
    // Made with the message it shows first, so that it has the height of
    // both lines from the start.
    auto* dialog = new wxProgressDialog(m_strings->Get(kTextProgressTitle), ProgressMessage(), kProgressMaximum,
                                        &m_host.GetRunWindow(),
                                        wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_SMOOTH | wxPD_ELAPSED_TIME |
                                            wxPD_REMAINING_TIME);
    const int width = static_cast<int>(m_host.GetRunWindow().GetSize().GetWidth() * kProgressDialogWidthShare);
    // Also the least width: a longer message must not shrink it when the
    // dialog fits itself to it.
    dialog->SetMinSize(wxSize(width, -1));
    dialog->SetSize(wxSize(width, dialog->GetSize().GetHeight()));
    dialog->CentreOnParent();
    // The button and the close box stop the running file at once; the
    // dialog's own handlers run as well and make its next Update report
    // the cancel.
    dialog->Bind(wxEVT_BUTTON, &CSplitRunner::OnCancelRequest, this, wxID_CANCEL);
    dialog->Bind(wxEVT_CLOSE_WINDOW, &CSplitRunner::OnCancelRequest, this);
    // Esc as the Cancel button. The dialog's keys reach its hook through the
    // control with the focus: the button, which GTK does not focus itself.
    dialog->Bind(wxEVT_CHAR_HOOK, &CSplitRunner::OnDialogKey, this);
    if (wxWindow* button = dialog->FindWindow(wxID_CANCEL); button != nullptr) {
        // wx labels it in the system's language.
        button->SetLabel(m_strings->Get(kTextCancel));
        button->SetFocus();
    }
    m_progressDialog = dialog;
    m_host.SetRunStatus(m_strings->Get(kTextSplittingStatus));
}

void CSplitRunner::DestroyProgressDialog()
{
    wxProgressDialog*& dialog = m_progressDialog;
    if (dialog != nullptr) {
        dialog->Hide();
        dialog->Destroy();
        dialog = nullptr;
    }
}

void CSplitRunner::UpdateProgressDialog(int value, const wxString& message)
{
    wxProgressDialog* dialog = m_progressDialog;
    if (dialog == nullptr) {
        return;
    }
    value = std::clamp(value, 0, kProgressMaximumDuringRun);
    if (m_progressObserver) {
        m_progressObserver(value, dialog->GetTitle(), message.empty() ? dialog->GetMessage() : message);
    }
    // The dialog yields inside Update, and GTK runs timers then: no notice
    // may be handled inside this one's update.
    const bool wasBusy = m_handlingNotices;
    m_handlingNotices = true;
    const bool goOn = dialog->Update(value, message);
    m_handlingNotices = wasBusy;
    if (!goOn && m_run) {
        m_run->Cancel();
    }
}

wxString CSplitRunner::ProgressMessage() const
{
    return loc::FormatText(m_strings->Get(m_findingChapters ? kTextFindingChapters : ETextSplittingFile), m_fileName) +
           "\n" +
           loc::FormatText(m_strings->Get(kTextTrackOfFile), m_tracksWritten + 1, m_fileIndex + 1, m_fileCount);
}

void CSplitRunner::OnFileStarted(int fileIndex, const std::wstring& fileName, int runPercent)
{
    m_host.MarkRunFile(fileIndex);
    m_fileIndex = fileIndex;
    m_fileName = fileName;
    m_findingChapters = m_runFindsChapters;
    m_percent = runPercent;
    UpdateProgressDialog(runPercent, ProgressMessage());
}

void CSplitRunner::OnProgress(int runPercent)
{
    LogDebug(L"Progress {}%", runPercent);
    wxProgressDialog* dialog = m_progressDialog;
    if (dialog == nullptr) {
        return;
    }
    m_percent = runPercent;
    dialog->SetTitle(fmt::format(L"{} {}%", m_strings->Get(kTextProgressTitle), runPercent));
    UpdateProgressDialog(runPercent, wxEmptyString);
}

void CSplitRunner::OnMeasuringLoudness(const std::wstring& fileName, int runPercent)
{
    m_fileName = fileName;
    m_percent = runPercent;
    UpdateProgressDialog(runPercent, loc::FormatText(m_strings->Get(kTextMeasuringLoudness), fileName));
}

void CSplitRunner::OnLoudnessMeasured()
{
    UpdateProgressDialog(m_percent, ProgressMessage());
}

void CSplitRunner::OnFindingChapters()
{
    // The bar moves with the run's progress; the text changes once a file.
    if (!m_findingChapters) {
        m_findingChapters = true;
        UpdateProgressDialog(m_percent, ProgressMessage());
    }
}

void CSplitRunner::OnChaptersFound()
{
    if (m_findingChapters) {
        m_findingChapters = false;
        UpdateProgressDialog(m_percent, ProgressMessage());
    }
}

void CSplitRunner::OnTrackWritten(const std::wstring& fileName)
{
    ++m_tracksWritten;
    UpdateProgressDialog(m_percent, ProgressMessage());
    m_host.SetRunStatus(loc::FormatText(m_strings->Get(ETextWrote), fileName));
}

void CSplitRunner::ShowSplitDone(const TSplitRunResult& result, const std::wstring& folder)
{
    const loc::CLocalStrings& text = *m_strings;
    const TCutSummary summary = SummarizeCuts(result.tracks, m_cutPolicy);
    std::wstring headline = text.Get(ETextSuccess);
    std::wstring message = loc::FormatText(text.Get(kTextTracksInFolder), result.tracksWritten, folder);
    if (!summary.noPause.empty()) {
        std::wstring names;
        for (const std::size_t i : summary.noPause) {
            names += (names.empty() ? L"" : L", ") + FileNameOfPath(result.tracks[i].path) + L" (" +
                     FormatTrackTime(result.tracks[i].length) + L")";
        }
        headline = text.Get(kTextNoPauseFound);
        message += L"\n" + loc::FormatText(text.Get(kTextMuchLonger), names);
        LogWarn(L"No pause found where a cut was due: {}", names);
    }
    if (!summary.longChapters.empty()) {
        std::wstring names;
        for (const std::size_t i : summary.longChapters) {
            names += (names.empty() ? L"" : L", ") + FileNameOfPath(result.tracks[i].path) + L" (" +
                     FormatTrackTime(result.tracks[i].length) + L")";
        }
        message += L"\n" + loc::FormatText(text.Get(kTextLongChapters), names);
    }
    if (!m_snapReport.empty()) {
        message += L"\n\n" + m_snapReport;
    }
    m_host.SetRunStatus(headline);
    wxMessageDialog dialog(&m_host.GetRunWindow(), headline + L"\n\n" + message, text.Get(ETextProgramName),
                           wxYES_NO | wxNO_DEFAULT | (summary.noPause.empty() ? wxICON_INFORMATION : wxICON_WARNING));
    dialog.SetYesNoLabels(wxString(text.Get(kTextOpenFolder)), wxString(text.Get(kTextClose)));
    if (dialog.ShowModal() == wxID_YES) {
        const bool opened =
            m_folderOpener ? m_folderOpener(folder) : wxLaunchDefaultApplication(ToolkitFromPath(folder));
        if (!opened) {
            LogWarn(L"Could not open the folder {}", folder);
            const wxString told = loc::FormatText(text.Get(kTextFolderNotShown), folder);
            m_host.SetRunStatus(told);
            wxMessageBox(told, text.Get(ETextProgramName), wxOK | wxICON_WARNING, &m_host.GetRunWindow());
        }
    }
}

void CSplitRunner::OnFinished(const TSplitRunResult& result)
{
    // The run has released its task and written the playlist. It counts as
    // running until its last message is answered: no new run may replace
    // it while this call, inside the run's own, waits for the user.
    const loc::CLocalStrings& text = *m_strings;
    m_pollTimer.Stop();
    const std::wstring folder = WithoutTrailingSeparator(m_runDestination);
    const std::wstring destination = m_runDestination;
    m_runDestination.clear();
    switch (result.status) {
    case ETaskOk: {
        // The success message, or that no file held a frame to write; what
        // the sources' tags could not give follows it.
        DestroyProgressDialog();
        if (result.messageId != ETextSuccess) {
            m_host.SetRunStatus(text.Get(result.messageId));
            wxMessageBox(text.Get(result.messageId), text.Get(ETextProgramName), wxOK | wxICON_WARNING,
                         &m_host.GetRunWindow());
            break;
        }
        if (!m_notices.empty()) {
            // What the sources' tags could not give, before the result.
            wxString notices;
            for (const wxString& notice : m_notices) {
                notices += (notices.empty() ? "" : "\n\n") + notice;
            }
            wxMessageBox(notices, text.Get(ETextProgramName), wxOK | wxICON_WARNING, &m_host.GetRunWindow());
        }
        ShowSplitDone(result, folder);
        break;
    }
    case ETaskCancelled: {
        DestroyProgressDialog();
        // What is left of the run: the tracks completed before the cancel,
        // and where they are.
        const wxString message =
            loc::FormatText(text.Get(kTextCancelledWithTracks), result.tracksWritten, destination);
        m_host.SetRunStatus(message);
        if (result.tracks.empty()) {
            wxMessageBox(message, text.Get(ETextProgramName), wxOK | wxICON_INFORMATION, &m_host.GetRunWindow());
        } else if (OfferRemoval(result, message)) {
            m_host.SetRunStatus(loc::FormatText(text.Get(kTextTracksRemoved), folder));
        }
        break;
    }
    default:
        DestroyProgressDialog();
        // A write error names the path and the system's reason.
        ShowError(result.detail.empty() ? wxString(text.Get(result.messageId))
                                        : wxString(text.Get(result.messageId) + L"\n" + DisplayText(result.detail)));
        CreateErrorReport(&m_host.GetRunWindow(), text);
        break;
    }
    m_running = false;
}

bool CSplitRunner::OfferRemoval(const TSplitRunResult& result, const wxString& message)
{
    const loc::CLocalStrings& text = *m_strings;
    wxMessageDialog question(&m_host.GetRunWindow(), message + L"\n\n" + text.Get(kTextRemoveCancelled),
                             text.Get(ETextProgramName), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    question.SetYesNoLabels(wxString(text.Get(kTextRemoveTracks)), wxString(text.Get(kTextKeepTracks)));
    if (question.ShowModal() != wxID_YES) {
        return false;
    }
    // Only what this run wrote: its tracks, its playlist, and the book's
    // directory when the run made it and nothing else is in it.
    std::vector<std::wstring> paths;
    for (const TTrackReport& track : result.tracks) {
        paths.push_back(track.path);
    }
    if (!m_playlistPath.empty()) {
        paths.push_back(m_playlistPath);
    }
    bool removed = true;
    for (const std::wstring& path : paths) {
        std::error_code ec;
        fs::remove(PathFromWide(path), ec);
        if (ec) {
            LogWarn(L"Could not remove {}: {}", path, FromUtf8(ec.message()));
            removed = false;
        }
    }
    if (!m_madeDirectory.empty()) {
        std::error_code ec;
        if (fs::is_empty(PathFromWide(m_madeDirectory), ec) && !ec) {
            fs::remove(PathFromWide(m_madeDirectory), ec);
        }
    }
    LogInfo(L"Removed the {} tracks of the cancelled run", result.tracks.size());
    return removed;
}

void CSplitRunner::OnCancelRequest(wxEvent& event)
{
    if (m_snapCancel) {
        *m_snapCancel = true;
    }
    if (m_run && m_run->IsRunning()) {
        m_run->Cancel();
    }
    event.Skip();
}

void CSplitRunner::OnDialogKey(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE || m_progressDialog == nullptr) {
        event.Skip();
        return;
    }
    // What a click on the button does: the run stops at its next frame, the
    // dialog greys its button and reports the cancel at its next Update.
    wxWindow* button = m_progressDialog->FindWindow(wxID_CANCEL);
    if (button != nullptr && button->IsEnabled()) {
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    } else if (m_snapCancel) {
        *m_snapCancel = true;
    } else if (m_run && m_run->IsRunning()) {
        m_run->Cancel();
    }
}

void CSplitRunner::OnNotification(wxThreadEvent& /*event*/)
{
    HandleNotices();
}

void CSplitRunner::HandleNotices()
{
    // Not inside a notice's own handling or a dialog update (the progress
    // dialog's Update yields, a message box runs a modal loop, and GTK runs
    // the poll timer in both): each notice is handled whole, in the order
    // sent. What is left queued here, the poll timer fetches.
    if (m_handlingNotices) {
        return;
    }
    m_handlingNotices = true;
    // Every queued notice, not one per wake-up: a wake-up that a yield has
    // consumed must not leave notices behind (the poll timer catches one
    // that arrives after the loop).
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(m_queueMutex);
            if (m_queue.empty()) {
                break;
            }
            work = std::move(m_queue.front());
            m_queue.pop_front();
        }
        work();
    }
    m_handlingNotices = false;
}

std::wstring DestinationChooserStart(const std::wstring& stored, const std::wstring& bookDirectoryName,
                                     const std::wstring& lastBookDirectory)
{
    const std::wstring directory = WithoutTrailingSeparator(stored);
    const fs::path path = PathFromWide(directory);
    const bool madeByRun =
        (!lastBookDirectory.empty() && directory == WithoutTrailingSeparator(lastBookDirectory)) ||
        (!bookDirectoryName.empty() && WideFromPath(path.filename()) == bookDirectoryName);
    if (!madeByRun || !path.has_parent_path() || path.parent_path() == path) {
        return stored;
    }
    return WideFromPath(path.parent_path());
}

std::vector<std::wstring> FilesRunWouldReplace(const std::wstring& destinationDir, const std::wstring& trackPrefix,
                                               int trackNumberDigits, const std::wstring& playlistFile)
{
    std::vector<std::wstring> names;
    std::error_code ec;
    for (fs::directory_iterator it(PathFromWide(destinationDir), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            continue;
        }
        const std::wstring name = WideFromPath(it->path().filename());
        if (name == playlistFile || !TrackNumberOfEntry(name, trackPrefix, trackNumberDigits).empty()) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}
