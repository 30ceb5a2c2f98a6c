// A whole split of arbitrary bytes into a temporary directory: the real
// decoder, a detector cutting 1-second tracks, tags, inserted silence and
// the carried bit reservoir. The first byte chooses the options, the rest is
// the source file. Besides the sanitizers' checks: exactly one final status
// with a known code, one existing, non-empty file per reported track, the
// track number advanced by the tracks written, the source unchanged, and on
// success no audio lost (the tracks hold at least every decoded frame).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Utf8.h"
#include "decoding/Mpg123Mp3Decoder.h"
#include "detection/AudioChunks.h"
#include "detection/DetectorFactory.h"
#include "engine/Mp3FileSplitter.h"

namespace fs = std::filesystem;

namespace {

fs::path directory;

// Counts the bytes of the audio frames the splitter was given.
class CCountingDecoder : public IMp3Decoder {
public:
    CCountingDecoder(std::istream& in, std::uint64_t& audioBytes) : inner(in), audioBytes(audioBytes) {}
    int Decode(TDecodedFrame& frame, std::uint32_t flags) override
    {
        const int rc = inner.Decode(frame, flags);
        if (rc == EDecodeOk) {
            audioBytes += frame.size;
        }
        return rc;
    }

private:
    CMpg123Mp3Decoder inner;
    std::uint64_t& audioBytes;
};

struct TOutcome {
    int finals = 0;
    TStatus status;
    std::vector<std::wstring> written;
};

TOutcome SplitFile(const fs::path& source, const std::shared_ptr<ISplitPointDetectorFsm>& detector,
                   AudioChunks& chunks, const std::shared_ptr<TReservoirCarry>& carry, bool finishAtEnd,
                   unsigned firstTrack, std::uint8_t options, std::uint64_t& audioBytes)
{
    TOutcome outcome;
    CMp3FileSplitter splitter(detector, chunks, finishAtEnd, WideFromPath(source), WideFromPath(directory) + L"/",
                              (options & 2) != 0 ? 500 : 0);
    TId3TagOptions tags;
    tags.createTags = (options & 4) != 0;
    tags.version = 2;
    tags.title = L"Fuzz – Дорога";
    splitter.SetId3TagOptions(tags);
    splitter.SetTrackPrefix(L"Track");
    splitter.SetTrackNumber(firstTrack);
    splitter.SetAdditionalSilenceDuration((options & 1) != 0 ? 1000 : 0);
    splitter.SetReservoirCarry(carry);
    splitter.SetDecoderFactory([&audioBytes](std::istream& in) -> std::unique_ptr<IMp3Decoder> {
        return std::make_unique<CCountingDecoder>(in, audioBytes);
    });
    splitter.SetFileWrittenNotifier([&](const wchar_t* path) { outcome.written.emplace_back(path); });
    splitter.SetStatusNotifier([&](TStatus s) {
        if (s.finished) {
            ++outcome.finals;
            outcome.status = s;
        } else if (s.percent < 0 || s.percent > 100 || s.code != ESplitOk) {
            std::abort();
        }
    });
    splitter.Split();
    if (outcome.finals != 1 || outcome.status.code < ESplitOk || outcome.status.code > ESplitNoSilenceFound ||
        outcome.status.percent < 0 || outcome.status.percent > 100 ||
        outcome.status.trackNumber != static_cast<int>(firstTrack + outcome.written.size())) {
        std::abort();
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEnabled(false);
    // Memory-backed where the system has it: every input writes and syncs
    // its tracks, which on a disk costs more than the split itself.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "korvane-fuzz-split-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    directory = pattern;
    // libFuzzer ends a run with exit(): the directory goes with it.
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::uint8_t options = data[0];
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    const fs::path source = directory / "source.mp3";
    const fs::path empty = directory / "empty.mp3";
    std::ofstream(source, std::ios::binary | std::ios::trunc) << content;
    std::ofstream(empty, std::ios::binary | std::ios::trunc).flush();

    TDetectorSettings settings;
    settings.trackLengthSeconds = 1;
    settings.minimumSilenceMs = (options & 8) != 0 ? 300 : 0;
    settings.noiseLevelIndex = (options >> 4) & 3;
    const auto detector = CreateDetector(settings).fsm;
    AudioChunks chunks;
    auto carry = std::make_shared<TReservoirCarry>();
    std::uint64_t audioBytes = 0;

    // Bit 6: files merged, the source followed by an empty last file.
    const bool merged = (options & 64) != 0;
    std::vector<std::wstring> written;
    TOutcome outcome = SplitFile(source, detector, chunks, carry, !merged, 1, options, audioBytes);
    written = outcome.written;
    if (merged && outcome.status.code == ESplitOk) {
        const unsigned next = static_cast<unsigned>(outcome.status.trackNumber);
        outcome = SplitFile(empty, detector, chunks, carry, true, next, options, audioBytes);
        written.insert(written.end(), outcome.written.begin(), outcome.written.end());
    }

    std::uint64_t trackBytes = 0;
    for (const std::wstring& track : written) {
        std::error_code ec;
        const auto bytes = fs::file_size(PathFromWide(track), ec);
        if (ec || bytes == 0) {
            std::abort();
        }
        trackBytes += bytes;
    }
    if (outcome.status.code == ESplitOk && trackBytes < audioBytes) {
        std::abort();  // audio was lost
    }
    std::ifstream check(source, std::ios::binary);
    if (std::string(std::istreambuf_iterator<char>(check), std::istreambuf_iterator<char>()) != content) {
        std::abort();
    }

    for (const auto& entry : fs::directory_iterator(directory)) {
        fs::remove(entry.path());
    }
    return 0;
}
