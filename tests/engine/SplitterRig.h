/*
 * Builds one CMp3FileSplitter per Split call and runs it on the calling thread for tests. Split
 * creates the source file unless it already exists and clears the log. It then applies every
 * TSplitterRun option and installs notifiers that fill a TSplitterOutcome, runs the splitter, and
 * attaches the log lines. The detector, chunks, reservoir carry and partial track belong to the
 * rig, so successive Split calls on one rig share that state.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeDecoder.h"
#include "TestSupport.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "detection/AudioChunks.h"
#include "detection/DetectorFactory.h"
#include "engine/Mp3FileSplitter.h"

// One splitter run as a test sets it up: a scripted source file in a fresh
// temporary directory, the run's detector and frame buffer, every
// notification and log line recorded. Split runs on the test's thread.

struct TSplitterRun {
    CFakeScript script;
    bool finishAtEnd = true;
    // Passed both to FakeSourceSize and to the fake decoder factory.
    bool fullLength = false;
    // Writes a zero-byte source, whatever the script says.
    bool emptySource = false;
    bool dryRun = false;
    std::uint32_t splitDelay = 0;
    std::wstring prefix = L"Track";
    TId3TagOptions tags;
    unsigned firstTrack = 1;
    unsigned silenceMs = 0;
    // Taken relative to the rig's directory.
    std::wstring sourceName = L"source.mp3";
    std::vector<std::wstring> protectedPaths;
    std::vector<TChapter> chapters;
    std::wstring titleAtStart;
    // Called with each written path; may cancel the splitter.
    std::function<void(CMp3FileSplitter&, const std::wstring&)> onWritten;
    // Called only for statuses that are not finished.
    std::function<void(CMp3FileSplitter&, const TStatus&)> onProgress;
};

struct TSplitterOutcome {
    std::vector<TStatus> progress;
    TStatus final;
    // Counts the finished statuses, so a test can check there was exactly one; final keeps the
    // last of them.
    int finalCount = 0;
    std::vector<std::wstring> written;
    std::vector<TTrackReport> tracks;
    std::vector<std::wstring> log;

    // Matches a substring of any line and returns false when the log is empty.
    bool Logged(const std::wstring& line) const
    {
        for (const std::wstring& l : log) {
            if (l.find(line) != std::wstring::npos) {
                return true;
            }
        }
        return false;
    }
};

class CSplitterRig {
public:
    // trackLengthSeconds and minimumSilenceMs configure the run's detector
    // (0 ms: cut by time).
    CSplitterRig(std::uint32_t trackLengthSeconds, std::uint32_t minimumSilenceMs,
                 int noiseLevel = kNoiseLevelMedium)
    {
        SetLogEcho(false);
        TDetectorSettings settings;
        settings.noiseLevelIndex = noiseLevel;
        settings.minimumSilenceMs = minimumSilenceMs;
        settings.trackLengthSeconds = trackLengthSeconds;
        detector = CreateDetector(settings).fsm;
    }

    std::filesystem::path Dir() const { return dir.Path(); }
    // Ends in a slash so the splitter can append file names directly.
    std::wstring DirW() const { return WideFromPath(dir.Path()) + L"/"; }

    TSplitterOutcome Split(const TSplitterRun& run)
    {
        const std::filesystem::path source = dir.Path() / PathFromWide(run.sourceName);
        // An existing file is kept, so a later Split with the same sourceName reuses the first
        // run's bytes.
        if (!std::filesystem::exists(source)) {
            std::ofstream(source, std::ios::binary)
                << std::string(run.emptySource ? 0 : FakeSourceSize(run.script, run.fullLength), 'S');
        }
        // Cleared so that outcome.log holds only this run's lines.
        ClearLog();
        TSplitterOutcome outcome;
        CMp3FileSplitter splitter(detector, chunks, run.finishAtEnd, WideFromPath(source), DirW(), run.splitDelay);
        splitter.SetTrackPrefix(run.prefix);
        splitter.SetId3TagOptions(run.tags);
        splitter.SetTrackNumber(run.firstTrack);
        splitter.SetAdditionalSilenceDuration(run.silenceMs);
        splitter.SetProtectedPaths(run.protectedPaths);
        // SetChapters is called only when there are chapters or a starting title.
        if (!run.chapters.empty() || !run.titleAtStart.empty()) {
            splitter.SetChapters(run.chapters, run.titleAtStart);
        }
        // Shared pointers owned by the rig, so whatever one Split leaves in them is seen by the
        // next.
        splitter.SetReservoirCarry(carry);
        splitter.SetPartialTrack(partial);
        splitter.SetDryRun(run.dryRun);
        splitter.SetDecoderFactory(FakeDecoderFactory(run.script, run.fullLength));
        // The notifiers capture outcome and splitter by reference, which holds because they are
        // called during splitter.Split() on this thread.
        splitter.SetFileWrittenNotifier([&](const wchar_t* path) {
            outcome.written.emplace_back(path);
            if (run.onWritten) {
                run.onWritten(splitter, path);
            }
        });
        splitter.SetTrackNotifier([&](const TTrackReport& track) { outcome.tracks.push_back(track); });
        splitter.SetStatusNotifier([&](TStatus status) {
            // Finished statuses go to final, and all others to progress.
            if (status.finished) {
                outcome.final = status;
                ++outcome.finalCount;
            } else {
                outcome.progress.push_back(status);
                if (run.onProgress) {
                    run.onProgress(splitter, status);
                }
            }
        });
        splitter.Split();
        outcome.log = GetLogLines();
        return outcome;
    }

    AudioChunks chunks;
    std::shared_ptr<ISplitPointDetectorFsm> detector;
    std::shared_ptr<TReservoirCarry> carry = std::make_shared<TReservoirCarry>();
    std::shared_ptr<TPartialTrack> partial = std::make_shared<TPartialTrack>();

private:
    CTempDir dir;
};

// The concatenated bytes of frames [begin, end) of a list of frames.
inline TBytes JoinFrames(const std::vector<std::vector<std::uint8_t>>& frames, std::size_t begin, std::size_t end)
{
    TBytes out;
    // An end past the list is clamped, and a begin at or past end gives empty bytes.
    for (std::size_t i = begin; i < end && i < frames.size(); ++i) {
        out.insert(out.end(), frames[i].begin(), frames[i].end());
    }
    return out;
}
