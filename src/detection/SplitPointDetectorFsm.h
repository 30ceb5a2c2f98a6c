#pragma once

#include <cstdint>

// States of a split-point detector; the operations return them as int, and 0
// when they are called in a state in which they do not apply (nothing changes).
enum EDetectorState {
    ESearchAndIgnoreSignal = 1,   // the track is shorter than the track length
    ESearchAndAnalyseSignal = 2,  // the track length is exceeded; looking for a silence
    ESplitPointFound = 3,         // a cut is decided; GetSplitPoint tells where
};

// The driving side of a detector, as the split engine sees it. One cycle of the
// machine is one track; frame indexes count the frames since the last Reset,
// from 0, and are the chunk indexes of the track buffer (AudioChunks).
//
// Units: durations in 100 ns (the decoded frame's duration), levels as the
// decoded frame's loudness truncated to an integer (0 to 16,384).
//
// Per audio frame, in stream order, the engine calls ObserveLevel, then
// GetState and, in ESearchAndIgnoreSignal, ProcessFrameIgnoringSignal,
// otherwise ProcessFrameAnalysingSignal. On ESplitPointFound it asks
// GetSplitPoint and GetFrameCount, calls Reset and hands the frames after the
// cut back with ProcessFrameIgnoringSignal so they count towards the next track.
//
// Not thread-safe: configured on one thread before a run, then driven by the
// split worker only.
class ISplitPointDetectorFsm {
public:
    virtual int ProcessFrameIgnoringSignal(std::uint32_t duration, std::uint32_t& frameIndex) = 0;
    virtual int ProcessFrameAnalysingSignal(std::uint32_t duration, std::uint32_t level,
                                            std::uint32_t& frameIndex) = 0;
    // The index of the first frame of the next track.
    virtual int GetSplitPoint(std::uint32_t& frameIndex) const = 0;
    // Always works; answers ESearchAndIgnoreSignal.
    virtual int Reset() = 0;
    virtual int GetState() const = 0;
    // The number of frames processed since the last Reset.
    virtual int GetFrameCount(std::uint32_t& frameCount) const = 0;
    // Shows the detector one decoded audio frame's duration and level, whatever
    // the state: call it exactly once for every decoded audio frame, in stream
    // order, before that frame's process call, also in ESearchAndIgnoreSignal
    // (when the level is otherwise not handed over) and across the files of a
    // merged run. Do not call it again for the frames handed back after a cut:
    // they were observed already. It never changes the state, the frame count
    // or a pending cut; a detector with a fixed threshold ignores it, the
    // adaptive one derives its silence threshold from the levels it observed.
    virtual void ObserveLevel(std::uint32_t duration, std::uint32_t level) = 0;
    // In ESplitPointFound: the length in ms of the pause that took the cut,
    // including the short signal runs it absorbed; 0 for a cut by time.
    virtual int GetPauseDuration(std::uint32_t& milliseconds) const = 0;
    // The silence threshold in force: a frame whose level is strictly below
    // it counts as silent. The adaptive detector's moves with the recording.
    virtual std::uint32_t GetSilenceThreshold() const = 0;
    // Whether the level of the next frame can change any decision of the
    // detector (a cut, or the threshold it will compare with). When false,
    // the engine may skip decoding that frame and pass level 0 for it; the
    // cuts stay those of a run that decoded every frame. The default (always
    // true) suits a detector that cannot tell.
    virtual bool NeedsLevel() const { return true; }
    // The lowest frame index a cut can still take, whatever frames come: the
    // frames before it stay in the track being built, so the engine may write
    // them out before the cut is known. The default (0) suits a detector
    // that cannot tell: every frame then waits for the cut.
    virtual std::uint32_t GetEarliestSplitPoint() const { return 0; }
    virtual ~ISplitPointDetectorFsm() = default;
};
