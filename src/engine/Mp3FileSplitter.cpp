#include "engine/Mp3FileSplitter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "base/FileIo.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "decoding/Mp3Decoder.h"
#include "decoding/Mpg123Mp3Decoder.h"
#include "detection/SplitPointDetectorFsm.h"
#include "engine/Id3TagWriter.h"
#include "engine/SilentFrame.h"
#include "engine/ThreadPool.h"
#include "engine/XingHeaderWriter.h"
#include "mp3/MpegAudioHeader.h"

namespace {

// A reservoir tail shorter than the most a frame may borrow, completed in
// front with the end of `earlier`: the tail of the frames already in the
// track's file.
void PrependEarlierTail(std::vector<std::uint8_t>& tail, const std::vector<std::uint8_t>& earlier)
{
    if (tail.size() >= kMaxMainDataBegin) {
        return;
    }
    const std::size_t keep = std::min(earlier.size(), kMaxMainDataBegin - tail.size());
    tail.insert(tail.begin(), earlier.end() - static_cast<std::ptrdiff_t>(keep), earlier.end());
}

constexpr std::uint32_t kUnitsPerMs = 10'000;
// Ten unusable items in a row (tags, the VBR information frame, broken
// frames) end the file as garbage.
constexpr int kMaxInvalidRun = 10;
// Two hours in ms: the detector may analyse this much audio without a cut.
constexpr std::uint32_t kMaxAnalysedMs = 7'200'000;
// Characters of the title kept in front of the number in the 30-byte
// ID3v1 title field.
constexpr std::size_t kId3v1TitleChars = 26;

} // namespace

CMp3FileSplitter::CMp3FileSplitter(std::shared_ptr<ISplitPointDetectorFsm> detector, AudioChunks& chunks,
                                   bool finishAtEnd, std::wstring sourcePath, std::wstring destinationDir,
                                   std::uint32_t splitDelay)
    : detector(std::move(detector)),
      chunks(chunks),
      finishAtEnd(finishAtEnd),
      sourcePath(std::move(sourcePath)),
      destinationDir(std::move(destinationDir)),
      splitDelay(splitDelay),
      reservoir(std::make_shared<TReservoirCarry>())
{
}

CMp3FileSplitter::~CMp3FileSplitter() = default;

void CMp3FileSplitter::SetTrackPrefix(std::wstring prefix)
{
    trackPrefix = std::move(prefix);
}

void CMp3FileSplitter::SetId3TagOptions(const TId3TagOptions& options)
{
    tagOptions = options;
}

void CMp3FileSplitter::SetTrackNumber(unsigned number)
{
    trackNumber = number;
}

void CMp3FileSplitter::SetFileWrittenNotifier(TFileWrittenNotifier notifier)
{
    fileWrittenNotifier = std::move(notifier);
}

void CMp3FileSplitter::SetStatusNotifier(TStatusNotifier notifier)
{
    statusNotifier = std::move(notifier);
}

void CMp3FileSplitter::SetTrackNotifier(TTrackNotifier notifier)
{
    trackNotifier = std::move(notifier);
}

void CMp3FileSplitter::SetFrameObserver(TFrameObserver observer)
{
    frameObserver = std::move(observer);
}

void CMp3FileSplitter::SetDryRun(bool dry)
{
    dryRun = dry;
}

void CMp3FileSplitter::SetTrackTimeline(std::shared_ptr<TTrackTimeline> line)
{
    if (line) {
        timeline = std::move(line);
    }
}

void CMp3FileSplitter::SetAdditionalSilenceDuration(unsigned milliseconds)
{
    LogInfo(L"Mp3FileSplitter:SetAdditionalSilenceDuration {} ms", milliseconds);
    additionalSilence = milliseconds;
}

void CMp3FileSplitter::SetProtectedPaths(std::vector<std::wstring> paths)
{
    protectedPaths = std::move(paths);
}

void CMp3FileSplitter::SetReservoirCarry(std::shared_ptr<TReservoirCarry> carry)
{
    if (carry) {
        reservoir = std::move(carry);
    }
}

void CMp3FileSplitter::SetPartialTrack(std::shared_ptr<TPartialTrack> track)
{
    if (track) {
        partial = std::move(track);
    }
}

void CMp3FileSplitter::SetChapterFoundBy(std::vector<std::wstring> foundBy, std::wstring atStart)
{
    chapterFoundByList = std::move(foundBy);
    chapterFoundBy = std::move(atStart);
}

void CMp3FileSplitter::SetChapters(std::vector<TChapter> marks, std::wstring titleAtStart)
{
    chapters = std::move(marks);
    nextChapter = 0;
    chapterTitle = std::move(titleAtStart);
    chapterFoundByList.clear();
    chapterFoundBy.clear();
}

void CMp3FileSplitter::SetFrameTransform(TFrameTransform transform)
{
    frameTransform = std::move(transform);
}

void CMp3FileSplitter::SetTrackFinisher(TTrackFinisher finisher)
{
    trackFinisher = std::move(finisher);
}

void CMp3FileSplitter::SetDecoderFactory(TDecoderFactory factory)
{
    decoderFactory = std::move(factory);
}

void CMp3FileSplitter::SetFullAnalysis(bool full)
{
    fullAnalysis = full;
}

bool CMp3FileSplitter::Start(CThreadPool& pool)
{
    if (started) {
        return false;
    }
    started = pool.Schedule([this] { Split(); });
    return started;
}

void CMp3FileSplitter::Cancel()
{
    cancelled = true;
}

void CMp3FileSplitter::Split()
{
    LogDebug(L"Mp3FileSplitter: Start splitting {}", sourcePath);
    if (!statusNotifier) {
        LogWarn(L"Mp3FileSplitter: Status notifier is not setup");
    }
    const unsigned firstTrack = trackNumber;
    int percent = 0;
    int code = ESplitOk;
    try {
        code = RunSplit(firstTrack, percent);
    } catch (const std::bad_alloc&) {
        LogError(L"Mp3FileSplitter: Out of memory");
        code = kSplitUnexpectedError;
    } catch (const std::exception& e) {
        LogError(L"Mp3FileSplitter: Unexpected failure: {}", FromUtf8(e.what()));
        code = kSplitUnexpectedError;
    }
    // A track left partly written is finished by the next file of a merged
    // run; after a failure, or at the end of the run, it goes.
    if (code != ESplitOk || finishAtEnd) {
        partial->Discard();
    }

    // The notifier may destroy this object: everything it needs is copied
    // to the stack first, and nothing of the object is touched afterwards.
    const TStatus status{percent, static_cast<int>(trackNumber), true, code, failure};
    const TStatusNotifier notify = statusNotifier;
    if (notify) {
        notify(status);
    }
}

int CMp3FileSplitter::RunSplit(unsigned firstTrack, int& percent)
{
    std::ifstream source(PathFromWide(sourcePath), std::ios::binary);
    if (!source) {
        return ESplitReadError;
    }
    source.seekg(0, std::ios::end);
    const std::streamoff length = source.tellg();
    source.seekg(0, std::ios::beg);
    if (length < 0 || !source) {
        LogError(L"Mp3FileSplitter: Could not read file {}", sourcePath);
        return ESplitReadError;
    }
    if (length == 0) {
        source.close();
        // The last file of a merged run ends the run even when it is empty:
        // the frames carried over from the files before it are its last track.
        if (finishAtEnd && TrackFrames() != 0) {
            return FinishFile(firstTrack, percent);
        }
        percent = 100;
        return ESplitOk;
    }

    // The frames that wait for a cut go to the track's file once it is
    // sure they stay in it (WriteSettledFrames); those that still wait
    // beyond a few MB (a long pause, a best-pause window) spill to the
    // destination rather than staying in memory. A
    // dry run keeps only each frame's header (see ProcessFrame): it needs
    // no room anywhere.
    const std::string spillDirectory = dryRun ? std::string() : PathFromWide(destinationDir).string();
    chunks.SetSpillDirectory(spillDirectory);
    rest.SetSpillDirectory(spillDirectory);

    std::unique_ptr<IMp3Decoder> decoder =
        decoderFactory ? decoderFactory(source) : std::make_unique<CMpg123Mp3Decoder>(source);
    std::uint64_t bytesDone = 0;
    int invalidRun = 0;
    lastPercent = -1;
    int result = EDecodeOk;
    for (;;) {
        percent = static_cast<int>(static_cast<double>(bytesDone) * 100.0 / static_cast<double>(length));
        if (cancelled) {
            ClearBuffer();
            detector->Reset();
            return ESplitCancelled;
        }
        TDecodedFrame frame;
        // A frame whose level cannot matter to the detector is only read:
        // the decoder primes itself again before the next frame it decodes,
        // so every level it gives is the one a decode of every frame gives.
        // A frame observer is promised the level of every frame, unless it
        // asked for the sparse levels. Digital silence is passed without
        // decoding, with the level 0 a decode gives it, unless the full
        // analysis is asked for.
        const bool decode = fullAnalysis || (frameObserver && !sparseLevels) || detector->NeedsLevel();
        const std::uint32_t decodeFlags = fullAnalysis ? 0u : std::uint32_t{EDecodeSkipSilence};
        result = decoder->Decode(frame, decode ? decodeFlags : std::uint32_t{EDecodeCountOnly});
        bytesDone += frame.bytesConsumed;
        if (result == EDecodeOk) {
            invalidRun = 0;
            const int s = ProcessFrame(frame);
            if (s != ESplitOk) {
                return s;
            }
            SendProgress(percent);
            continue;
        }
        if (result == EDecodeInvalidFrame) {
            // Size 0: garbage searched through, however long, which is no
            // unusable item.
            if (frame.size == 0 || ++invalidRun < kMaxInvalidRun) {
                SendProgress(percent);
                continue;
            }
            break;
        }
        if (result == EDecodeEndOfFile) {
            for (std::size_t i = nextChapter; i < chapters.size(); ++i) {
                LogWarn(L"Mp3FileSplitter: Chapter \"{}\" at {} ms lies beyond the end of the audio ({} ms); no "
                        L"track starts there",
                        chapters[i].title, chapters[i].startMs, fileTime / kUnitsPerMs);
            }
            decoder.reset();
            source.close();
            return FinishFile(firstTrack, percent);
        }
        break;
    }

    // Error end: what was collected is saved as a track, then the decoder's
    // failure decides the status. A failing write is logged by WriteTrack;
    // the read failure stays the status the user is told.
    decoder.reset();
    source.close();
    WriteTrack(true, TCut{});
    detector->Reset();
    switch (result) {
    case EDecodeReadError:
        return ESplitReadError;
    case EDecodeNoSync:
        return ESplitCorruptInput;
    case EDecodeCodecError:
        return ESplitDecoderError;
    default:
        LogError(L"Mp3FileSplitter: Too many invalid frames in a row. Most probably the file contains garbage.");
        return ESplitCorruptInput;
    }
}

int CMp3FileSplitter::FinishFile(unsigned firstTrack, int& percent)
{
    percent = 100;
    if (!finishAtEnd) {
        // Merged files: the buffered frames and the detector's state carry
        // over; only a delayed cut is made now, so that buffer and detector
        // agree again for the next file.
        return pendingSplitIndex != 0 ? SplitAt(pendingSplitIndex, pendingCut) : ESplitOk;
    }
    const TCut lastCut = cutAtBufferEnd ? bufferEndCut : TCut{};
    cutAtBufferEnd = false;
    const int w = WriteTrack(true, lastCut);
    detector->Reset();
    if (w != ESplitOk) {
        LogError(L"Could not write data");
        percent = 99;
        return ESplitWriteError;
    }
    if (trackNumber > firstTrack) {
        if (trackNumber == firstTrack + 1) {
            LogWarn(L"Mp3FileSplitter: Track was not split");
        }
        return ESplitOk;
    }
    LogError(L"Mp3FileSplitter: No valid data was found in the source files: Invalid MP3 file");
    return ESplitCorruptInput;
}

void CMp3FileSplitter::SendProgress(int percent)
{
    if (percent == lastPercent) {
        return;
    }
    lastPercent = percent;
    if (statusNotifier) {
        statusNotifier(TStatus{percent, static_cast<int>(trackNumber), false, ESplitOk, {}});
    }
}

int CMp3FileSplitter::CutAtChapter(std::uint32_t duration)
{
    // The frame boundary nearest to a mark: this frame's start when the mark
    // lies before its middle (and, as no earlier boundary was taken, after
    // the middle of the frame before).
    const std::uint64_t middle = fileTime + duration / 2;
    bool reached = false;
    std::wstring title;
    int origin = EMarkFromTag;
    std::wstring foundBy;
    while (nextChapter < chapters.size() &&
           static_cast<std::uint64_t>(chapters[nextChapter].startMs) * kUnitsPerMs < middle) {
        if (reached) {
            LogWarn(L"Mp3FileSplitter: Chapters \"{}\" and \"{}\" meet at the same frame; the later title is kept",
                    title, chapters[nextChapter].title);
        }
        title = chapters[nextChapter].title;
        origin = chapters[nextChapter].origin;
        foundBy = nextChapter < chapterFoundByList.size() ? chapterFoundByList[nextChapter] : std::wstring();
        reached = true;
        ++nextChapter;
    }
    if (!reached) {
        return ESplitOk;
    }
    LogInfo(L"Mp3FileSplitter: Chapter \"{}\" starts at {} ms", title, fileTime / kUnitsPerMs);
    // The frame at hand follows the cut: the track before the mark is no
    // last track, so SplitAt must not wait for one (see cutAtBufferEnd).
    cutAtBufferEnd = true;
    const int s = SplitAt(TrackFrames(), TCut{CutKindOfMark(origin), 0});
    detector->Reset();
    analysedFrames = 0;
    chapterTitle = std::move(title);
    chapterFoundBy = std::move(foundBy);
    return s;
}

int CMp3FileSplitter::ProcessFrame(const TDecodedFrame& frame)
{
    if (cutAtBufferEnd) {
        // More audio follows the cut: the track before it is no last track
        // (SplitAt, seeing the flag, makes the cut and clears it).
        const int s = SplitAt(TrackFrames(), bufferEndCut);
        if (s != ESplitOk) {
            return s;
        }
    }
    if (nextChapter < chapters.size()) {
        const int s = CutAtChapter(frame.duration);
        if (s != ESplitOk) {
            return s;
        }
    }
    fileTime += frame.duration;
    const std::uint64_t frameStart = timeline->bufferStart + timeline->buffered;
    // A dry run writes no frame: the header is all it needs of one (it
    // tells the bitrate), and the buffer then keeps the chunks' count and
    // order without their bytes.
    if (dryRun) {
        chunks.Append(frame.data, std::min<std::size_t>(frame.size, 4));
    } else if (frameTransform && frame.size != 0) {
        transformed.assign(frame.data, frame.data + frame.size);
        frameTransform(transformed.data(), frame.size);
        chunks.Append(transformed.data(), frame.size);
    } else {
        chunks.Append(frame.data, frame.size);
    }
    timeline->Append(frame.duration);
    timeline->buffered += frame.duration;

    if (!vbr && lastBitrate != 0 && frame.bitrate != lastBitrate) {
        LogInfo(L"Mp3FileSplitter: VBR stream detected");
        vbr = true;
    }

    const auto level = static_cast<std::uint32_t>(frame.level);
    const std::uint32_t frameMs = frame.duration / kUnitsPerMs;
    detector->ObserveLevel(frame.duration, level);
    std::uint32_t index = 0;
    int r = 0;
    if (detector->GetState() == ESearchAndIgnoreSignal) {
        r = detector->ProcessFrameIgnoringSignal(frame.duration, index);
        analysedFrames = 0;
    } else {
        r = detector->ProcessFrameAnalysingSignal(frame.duration, level, index);
        ++analysedFrames;
        if (frameMs != 0 && analysedFrames > kMaxAnalysedMs / frameMs) {
            lastBitrate = frame.bitrate;
            return ESplitNoSilenceFound;
        }
    }
    lastBitrate = frame.bitrate;
    if (frameObserver) {
        const bool measured = (frame.flags & EDecodeCountOnly) == 0;
        frameObserver(TFrameLevel{0, frameStart, frame.duration, level, detector->GetSilenceThreshold(), measured});
    }

    if (r <= 0) {
        return ESplitEngineError;
    }
    if (r == ESearchAndIgnoreSignal || r == ESearchAndAnalyseSignal) {
        if (TrackFrames() > pendingSplitDeadline) {
            const int s = SplitAt(pendingSplitIndex, pendingCut);
            return s == ESplitOk ? WriteSettledFrames() : s;
        }
        return WriteSettledFrames();
    }
    if (r != ESplitPointFound) {
        return ESplitEngineError;
    }

    if (pendingSplitIndex != 0) {
        const int s = SplitAt(pendingSplitIndex, pendingCut);
        if (s != ESplitOk) {
            return s;
        }
    }
    analysedFrames = 0;
    std::uint32_t cut = 0;
    if (detector->GetSplitPoint(cut) != ESplitPointFound) {
        return ESplitEngineError;
    }
    TCut found{ECutTrackLength, 0};
    if (detector->GetPauseDuration(found.pauseMs) == ESplitPointFound && found.pauseMs > 0) {
        found.kind = ECutPause;
    }
    std::uint32_t count = 0;
    detector->GetFrameCount(count);
    if (detector->Reset() != ESearchAndIgnoreSignal) {
        return ESplitEngineError;
    }
    // The frames after the cut start the next track's length.
    for (std::uint32_t i = cut; i < count; ++i) {
        std::uint32_t ignored = 0;
        detector->ProcessFrameIgnoringSignal(frame.duration, ignored);
    }
    if (splitDelay == 0) {
        const int s = SplitAt(cut, found);
        return s == ESplitOk ? WriteSettledFrames() : s;
    }
    pendingSplitIndex = cut;
    pendingCut = found;
    pendingSplitDeadline = TrackFrames() + (frameMs != 0 ? splitDelay / frameMs : splitDelay);
    return WriteSettledFrames();
}

std::uint32_t CMp3FileSplitter::TrackFrames() const
{
    return partial->frames + static_cast<std::uint32_t>(chunks.GetChunkCount());
}

int CMp3FileSplitter::WriteSettledFrames()
{
    if (dryRun || cutAtBufferEnd) {
        return ESplitOk;
    }
    // A delayed cut is decided: the detector counts from it, and the frames
    // behind it may yet join this track (a short remainder at the end).
    const std::uint32_t limit = pendingSplitIndex != 0 ? pendingSplitIndex : detector->GetEarliestSplitPoint();
    if (limit <= partial->frames) {
        return ESplitOk;
    }
    const std::size_t settled = std::min<std::size_t>(limit - partial->frames, chunks.GetChunkCount());
    // Blocks of a megabyte keep the copies of the frames that wait small.
    constexpr std::size_t kSettledBlock = 1024 * 1024;
    if (settled == 0 || chunks.GetChunkEnd(settled - 1) < kSettledBlock) {
        return ESplitOk;
    }
    if (!partial->file.IsOpen()) {
        // The head is laid out for the track as it stands; when the track
        // ends, the head written then moves the frames if its size differs
        // (another title, a bitrate change that calls for a Xing frame).
        const std::wstring numberText = FormatTrackNumber(trackNumber, tagOptions.trackNumberDigits);
        const int c = CreateTrackFile(numberText);
        if (c != ESplitOk) {
            return c;
        }
        partial->firstFrame = chunks.GetChunk(0);
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
        trackVbr = chunks.HasMixedBitrates() || vbr;
        const std::string head = ComposeHead(false, numberText, before, after);
        partial->file.Stream().write(head.data(), static_cast<std::streamsize>(head.size()));
        partial->headSize = head.size();
    }
    // The data areas of the frames leaving the buffer end the reservoir tail
    // (see CollectReservoirTail): a cut right behind them takes it from here.
    std::vector<std::uint8_t> tail = CollectReservoirTail(chunks, settled, kMaxMainDataBegin);
    PrependEarlierTail(tail, partial->reservoirTail);
    partial->reservoirTail = std::move(tail);

    chunks.MoveTail(settled, rest);
    for (unsigned i = 0; i < partial->bitrateCounts.size(); ++i) {
        partial->bitrateCounts[i] += chunks.GetBitrateIndexCount(i);
    }
    partial->frames += static_cast<std::uint32_t>(chunks.GetChunkCount());
    partial->frameBytes += chunks.GetSize();
    std::ostream& out = partial->file.Stream();
    chunks.Flush(out);
    chunks.Set(rest);
    rest.Clear();
    if (!out) {
        // The destination is full or failing: the track cannot be finished.
        const int error = partial->file.Error();
        partial->Discard();
        NoteWriteFailure(trackPath, error != 0 ? error : EIO, false);
        return ESplitWriteError;
    }
    return ESplitOk;
}

int CMp3FileSplitter::SplitAt(std::uint32_t index, TCut cut)
{
    if (TrackFrames() < index || index < partial->frames) {
        LogError(L"Mp3FileSplitter: Chunk index out of range ({}, {}, {})", partial->frames, TrackFrames(), index);
        return ESplitEngineError;
    }
    const std::size_t chunkIndex = index - partial->frames;
    // The next track's first frame may borrow data bytes from the frames
    // before the cut; silent frames put in front of it must carry them.
    // That frame may not have been read yet (a cut by time follows the frame
    // that completes the track), so the most any frame can borrow is kept;
    // InsertSilence takes what the frame asks for.
    std::vector<std::uint8_t> nextReservoir =
        dryRun ? std::vector<std::uint8_t>{} : CollectReservoirTail(chunks, chunkIndex, kMaxMainDataBegin);
    if (!dryRun) {
        // The frames before those in the buffer are in the track's file.
        PrependEarlierTail(nextReservoir, partial->reservoirTail);
    }

    // A cut behind the last frame of the book would leave the book ending in
    // inserted silence: when nothing after the cut has been read yet, the
    // track waits for the next frame, or for the end of the source, which
    // makes it the last track.
    if (index == TrackFrames() && finishAtEnd && additionalSilence > 0 && !cutAtBufferEnd) {
        cutAtBufferEnd = true;
        bufferEndCut = cut;
        return ESplitOk;
    }
    cutAtBufferEnd = false;

    // Not the last track: frames follow the cut, or, for a file whose frames
    // carry over to the next file of the run, may follow it.
    chunks.MoveTail(chunkIndex, rest);
    const int s = WriteTrack(false, cut);
    if (s != ESplitOk) {
        return s;
    }
    reservoir->bytes = std::move(nextReservoir);
    chunks.Set(rest);
    rest.Clear();
    return ESplitOk;
}

int CMp3FileSplitter::WriteTrack(bool isLast, TCut cut)
{
    int s = ESplitOk;
    if (TrackFrames() != 0) {
        TakeTrackTime(TrackFrames(), cut);
        const std::wstring numberText = FormatTrackNumber(trackNumber, tagOptions.trackNumberDigits);
        s = CreateTrackFile(numberText);
        if (s == ESplitOk && dryRun) {
            chunks.Clear();
            ReportTrack();
        } else if (s == ESplitOk) {
            s = WriteTrackBody(isLast, numberText);
        }
    }
    // The reservoir bytes belonged to this track's first frame.
    reservoir->bytes.clear();
    pendingSplitIndex = 0;
    pendingSplitDeadline = 0xFFFFFFFF;
    pendingCut = TCut{};
    return s;
}

void CMp3FileSplitter::TakeTrackTime(std::size_t frames, TCut cut)
{
    std::uint64_t length = 0;
    frames = static_cast<std::size_t>(timeline->TakeFront(frames, length));
    track = TTrackReport{};
    track.trackNumber = trackNumber;
    track.start = timeline->bufferStart;
    track.length = length;
    track.frames = static_cast<std::uint32_t>(frames);
    track.cutKind = cut.kind;
    track.pauseMs = cut.kind == ECutPause ? cut.pauseMs : 0;
    track.title = chapterTitle.empty() ? tagOptions.title : chapterTitle;
    track.chapterFoundBy = chapterFoundBy;
    timeline->bufferStart += length;
    timeline->buffered -= length;
}

void CMp3FileSplitter::ClearBuffer()
{
    chunks.Clear();
    partial->Discard();
    timeline->bufferStart += timeline->buffered;
    timeline->buffered = 0;
    timeline->ClearFrames();
}

void CMp3FileSplitter::ReportTrack()
{
    track.path = trackPath;
    track.file = dryRun ? TFileIdentity{} : partial->file.Identity();
    if (trackNotifier) {
        trackNotifier(track);
    }
    if (fileWrittenNotifier) {
        fileWrittenNotifier(trackPath.c_str());
    }
    ++trackNumber;
}

int CMp3FileSplitter::WriteTrackBody(bool isLast, const std::wstring& numberText)
{
    // Frames of different bitrates make a variable-bitrate track, wherever
    // they come from: with files merged, a track may hold the end of one
    // file and the start of another, each of its own constant bitrate.
    trackVbr = TrackHasMixedBitrates();
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    const std::string head = ComposeHead(isLast, numberText, before, after);

    std::ostream& out = partial->file.Stream();
    if (partial->HasFrames()) {
        if (const int error = PlaceHead(head); error != 0) {
            partial->Discard();
            NoteWriteFailure(trackPath, error, false);
            return ESplitWriteError;
        }
    } else {
        out.write(head.data(), static_cast<std::streamsize>(head.size()));
    }
    if (out) {
        chunks.Flush(out);
    } else {
        chunks.Clear();
    }
    if (!after.empty() && out) {
        out.write(reinterpret_cast<const char*>(after.data()), static_cast<std::streamsize>(after.size()));
    }
    const bool v1 = tagOptions.createTags && (tagOptions.version == 0 || tagOptions.version == 2);
    if (v1 && out) {
        const std::wstring& title = chapterTitle.empty() ? tagOptions.title : chapterTitle;
        const std::wstring titleV1 = ComposeTrackTitle(std::wstring_view(title).substr(0, kId3v1TitleChars),
                                                       numberText, tagOptions.trackNumberPosition);
        WriteId3v1Tag(out, titleV1, tagOptions.artist, tagOptions.album, tagOptions.comment, trackNumber);
    }
    return CloseTrackFile();
}

std::string CMp3FileSplitter::ComposeHead(bool isLast, const std::wstring& numberText,
                                          std::vector<std::uint8_t>& before, std::vector<std::uint8_t>& after)
{
    const bool v2 = tagOptions.createTags && (tagOptions.version == 1 || tagOptions.version == 2);
    const std::wstring& title = chapterTitle.empty() ? tagOptions.title : chapterTitle;
    std::ostringstream out;
    if (v2) {
        const std::wstring titleV2 = ComposeTrackTitle(title, numberText, tagOptions.trackNumberPosition);
        WriteId3v23Tag(out, titleV2, tagOptions.artist, tagOptions.album, tagOptions.genre, tagOptions.comment,
                       std::to_wstring(trackNumber), tagOptions.cover.get());
    }

    std::uint32_t prependedFrames = 0;
    std::uint32_t appendedFrames = 0;
    before = trackNumber >= 2 ? InsertSilence(false, prependedFrames) : std::vector<std::uint8_t>{};
    after = !isLast ? InsertSilence(true, appendedFrames) : std::vector<std::uint8_t>{};

    if (trackVbr) {
        // Counts and header word as the track's frames will stand, inserted
        // silence included.
        const std::vector<std::uint8_t> firstChunk = FirstChunk();
        const std::uint8_t* first = before.empty() ? firstChunk.data() : before.data();
        WriteVBRFRame(out, static_cast<std::uint32_t>(TrackFrames() + prependedFrames + appendedFrames),
                      static_cast<std::uint32_t>(partial->frameBytes + chunks.GetSize() + before.size() + after.size()),
                      ReadHeaderWord(first));
    }
    out.write(reinterpret_cast<const char*>(before.data()), static_cast<std::streamsize>(before.size()));
    return std::move(out).str();
}

int CMp3FileSplitter::PlaceHead(const std::string& head)
{
    std::ostream& out = partial->file.Stream();
    out.flush();
    if (!out) {
        return partial->file.Error() != 0 ? partial->file.Error() : EIO;
    }
    const int fd = partial->file.Descriptor();
    const std::uint64_t from = partial->headSize;
    const std::uint64_t to = head.size();
    const std::uint64_t size = partial->frameBytes;
    if (from != to) {
        // The frames move by the difference, block by block from the end
        // that keeps the bytes still to move intact.
        LogInfo(L"Mp3FileSplitter: The head of track {} changed from {} to {} bytes; its frames move", trackNumber,
                from, to);
        constexpr std::uint64_t kMoveBlock = 1024 * 1024;
        std::vector<char> block(static_cast<std::size_t>(std::min(kMoveBlock, std::max<std::uint64_t>(size, 1))));
        for (std::uint64_t done = 0; done < size;) {
            const std::uint64_t count = std::min<std::uint64_t>(block.size(), size - done);
            const std::uint64_t at = to > from ? size - done - count : done;
            int error = ReadFullyAt(fd, from + at, block.data(), static_cast<std::size_t>(count));
            if (error == 0) {
                error = WriteFullyAt(fd, to + at, block.data(), static_cast<std::size_t>(count));
            }
            if (error != 0) {
                return error;
            }
            done += count;
        }
        if (::ftruncate(fd, static_cast<off_t>(to + size)) != 0 ||
            ::lseek(fd, static_cast<off_t>(to + size), SEEK_SET) < 0) {
            return errno;
        }
        partial->headSize = head.size();
    }
    return WriteFullyAt(fd, 0, head.data(), head.size());
}

bool CMp3FileSplitter::TrackHasMixedBitrates() const
{
    unsigned kinds = 0;
    for (unsigned i = 0; i < partial->bitrateCounts.size(); ++i) {
        if (partial->bitrateCounts[i] != 0 || chunks.GetBitrateIndexCount(i) != 0) {
            ++kinds;
        }
    }
    return kinds > 1;
}

int CMp3FileSplitter::CloseTrackFile()
{
    // Commit syncs the track to disk and renames it, relative to the
    // destination's descriptor, to its name; rename replaces a symbolic
    // link named like the track, never the file it points to.
    if (trackFinisher && partial->file.Stream().flush()) {
        trackFinisher(partial->file.Descriptor(), trackPath);
    }
    const int error = partial->file.Commit(PathFromWide(trackPath).filename().native());
    partial->ClearFrames();
    if (error == 0) {
        ReportTrack();
        return ESplitOk;
    }
    // A truncated track would pass for a whole one: only its temporary file
    // existed, and it goes; the run ends with a write error. Tracks closed
    // before stay as they are.
    partial->Discard();
    NoteWriteFailure(trackPath, error, false);
    return ESplitWriteError;
}

void CMp3FileSplitter::NoteWriteFailure(const std::wstring& path, int error, bool creating)
{
    const std::wstring reason = DescribeFileError(error);
    if (creating) {
        LogError(L"Could not create file {}: {}", path, reason);
    } else {
        LogError(L"Mp3FileSplitter: Could not write file {}: {}", path, reason);
    }
    failure = path + L": " + reason;
}

int CMp3FileSplitter::CreateTrackFile(const std::wstring& numberText)
{
    trackPath = trackPrefix.empty() ? destinationDir + numberText + L".mp3"
                                    : destinationDir + trackPrefix + L" " + numberText + L".mp3";
    if (WouldReplaceProtectedFile(trackPath)) {
        failure = trackPath + L": it would replace a source file of the run";
        return ESplitWriteError;
    }
    if (dryRun || partial->file.IsOpen()) {
        return ESplitOk;  // a track begun before holds its file
    }
    // The track is written under a temporary name in its directory and
    // renamed when it is complete (CloseTrackFile): an interrupted run never
    // leaves a truncated track under a track's name.
    CDirectoryHandle& destination = partial->destination;
    int error = destination.Descriptor() < 0 ? destination.Open(PathFromWide(destinationDir).string()) : 0;
    if (error == 0) {
        error = partial->file.Create(destination.Descriptor());
    }
    if (error != 0) {
        NoteWriteFailure(trackPath, error, true);
        return ESplitWriteError;
    }
    return ESplitOk;
}

bool CMp3FileSplitter::WouldReplaceProtectedFile(const std::wstring& path) const
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = PathFromWide(path);
    if (!fs::exists(target, ec)) {
        return false;
    }
    auto collides = [&](const std::wstring& source) {
        std::error_code e;
        return fs::equivalent(target, PathFromWide(source), e);
    };
    const std::wstring* hit = nullptr;
    if (collides(sourcePath)) {
        hit = &sourcePath;
    }
    for (const std::wstring& p : protectedPaths) {
        if (hit == nullptr && collides(p)) {
            hit = &p;
        }
    }
    if (hit == nullptr) {
        return false;
    }
    LogError(L"Mp3FileSplitter: Track file {} would overwrite the source file {}; nothing was written to it",
             path, *hit);
    return true;
}

std::vector<std::uint8_t> CMp3FileSplitter::FirstChunk() const
{
    if (partial->HasFrames()) {
        return partial->firstFrame;
    }
    return chunks.IsEmpty() ? std::vector<std::uint8_t>{} : chunks.GetChunk(0);
}

std::vector<std::uint8_t> CMp3FileSplitter::InsertSilence(bool append, std::uint32_t& frameCount)
{
    frameCount = 0;
    const std::vector<std::uint8_t> firstChunk = FirstChunk();
    if (firstChunk.size() < 4) {
        return {};
    }
    std::uint32_t word = ReadHeaderWord(firstChunk.data());
    const std::uint32_t silentFrameDuration = GetFrameMilliseconds(word);

    // In front of a track whose first frame borrows bytes from the frames
    // before the cut, silent frames carry those bytes, also when no silence
    // was asked for: without them a decoder cannot decode that frame, drops
    // its audio and may report an error.
    std::size_t wanted = 0;
    if (!append) {
        wanted = GetMainDataBegin(firstChunk);
        if (wanted > reservoir->bytes.size()) {
            wanted = 0;  // the source itself did not hold them
        }
        // A variable-bitrate track (it gets a Xing frame) takes them in one
        // larger frame; a constant-bitrate one keeps its bitrate, or players
        // would misjudge its length from the first frame.
        while (trackVbr && wanted > GetDataAreaSize(word) && IncreaseBitrateIndex(word)) {
        }
    }
    const std::vector<std::uint8_t> silentFrame = MakeSilentFrame(word);
    if (silentFrame.empty() || silentFrameDuration == 0) {
        return {};
    }
    const std::uint32_t silenceFrames = additionalSilence / silentFrameDuration;
    frameCount = silenceFrames;
    std::span<const std::uint8_t> borrowed;
    const std::size_t area = GetDataAreaSize(ReadHeaderWord(silentFrame.data()));
    if (wanted > 0 && area > 0) {
        borrowed = std::span<const std::uint8_t>(reservoir->bytes).last(wanted);
        frameCount = std::max<std::uint32_t>(frameCount, static_cast<std::uint32_t>((wanted + area - 1) / area));
    }
    if (frameCount == 0) {
        return {};
    }
    std::vector<std::uint8_t> frames;
    frames.reserve(silentFrame.size() * frameCount);
    for (std::uint32_t i = 0; i < frameCount; ++i) {
        frames.insert(frames.end(), silentFrame.begin(), silentFrame.end());
    }
    if (append) {
        LogInfo(L"Mp3FileSplitter: Appended {} silent frames with total duration of {} ms", frameCount,
                frameCount * silentFrameDuration);
        return frames;
    }
    PlaceReservoirTail(frames, silentFrame.size(), borrowed);
    if (silenceFrames != 0) {
        LogInfo(L"Mp3FileSplitter: Prepended {} silent frames with total duration of {} ms", frameCount,
                frameCount * silentFrameDuration);
    } else {
        LogInfo(L"Mp3FileSplitter: Prepended {} silent frames carrying the {} bytes the first frame borrows",
                frameCount, borrowed.size());
    }
    return frames;
}
