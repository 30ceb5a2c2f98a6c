#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Outcome of playing a clip.
enum EPlayResult {
    EPlayOk = 0,           // the whole clip went to the output
    EPlayStopped = 1,      // a message: Stop (or a new Play) ended it early
    EPlayNoOutput = 2,     // no output driver or device could be opened
    EPlayOpenError = 3,    // a source file could not be opened
    EPlayDecodeError = 4,  // libmpg123 could not be set up or refused the stream
    EPlayOutputError = 5,  // the output refused the format or the samples
    EPlayEmpty = 6,        // the clip holds no audio frame
};

// Where the sound goes: libout123's driver names (a comma-separated list
// tried in order) and device. The default is the desktop's sound server, else
// ALSA's default device; libout123's own default list is avoided because it
// also tries drivers that hang on a machine without sound. Tests use the
// file drivers "raw" or "wav" with a path as device, or "dummy".
struct TAudioOutput {
    std::string driver = "pulse,alsa";
    std::string device;  // empty: the driver's default
};

// One stretch of a book's time line. The sources are the book's files in
// order; their audio frames form one time line in units of 100 ns, each frame
// lasting its header's duration (truncated, as the analysis counts it), tags
// and the VBR information frame taking no time. The clip holds every frame
// whose start lies in [from, to).
struct TClip {
    std::vector<std::wstring> sources;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
};

// Plays clips of the source files on a thread of its own: the original frames
// are decoded at full quality (the source rate and channels, 16-bit) by
// libmpg123 and handed to libout123. Decoding starts up to
// kPrimingFrames frames before the clip, whose sound is dropped, so that a
// Layer III frame finds the bit reservoir and the synthesis history it needs;
// each source file is decoded as a stream of its own.
//
// Owned and called by one thread (the GUI thread); `finished` is called once
// per Play on the player's own thread, also after Stop, so a window must pass
// it on to its event loop (wxEvtHandler::CallAfter).
class CClipPlayer {
public:
    // result: an EPlayResult.
    using TFinished = std::function<void(int result)>;

    static constexpr std::uint32_t kPrimingFrames = 16;

    explicit CClipPlayer(TAudioOutput output = {});
    // Stops a clip that is playing and waits for the thread.
    ~CClipPlayer();

    CClipPlayer(const CClipPlayer&) = delete;
    CClipPlayer& operator=(const CClipPlayer&) = delete;

    // Whether the output can be opened and started (44.1 kHz stereo, 16-bit);
    // closes it again. A file driver creates its file.
    static bool ProbeOutput(const TAudioOutput& output);

    // Stops the clip that is playing, then plays this one.
    void Play(TClip clip, TFinished finished);
    // Ends the clip playing now, dropping what the output still holds, and
    // waits for the thread. Nothing happens when none plays.
    void Stop();
    bool IsPlaying() const { return playing; }
    // The time line position (100 ns) of the sound handed to the output
    // last; for a cursor that follows the playback.
    std::uint64_t GetPosition() const { return position; }

    // The whole clip on the calling thread; returns an EPlayResult. Play runs
    // this on the player's thread.
    int PlayNow(const TClip& clip);

private:
    TAudioOutput output;
    std::thread worker;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> playing{false};
    std::atomic<std::uint64_t> position{0};
};
