#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "decoding/Mp3Decoder.h"
#include "engine/Mp3FileSplitter.h"
#include "mp3/MpegAudioHeader.h"

// A decoder that plays a script instead of decoding: "65 s loud, 2 s
// quiet, a read error". Each audio frame is a real MPEG-1 Layer III header
// (44.1 kHz, joint stereo, 26.12 ms) followed by the frame's serial number,
// so a test can tell which frames went into which track. `frameBytes`
// chooses between compact frames (8 bytes, enough for the splitter) and
// frames of their real length (for inserted silence and the reservoir).

constexpr std::uint32_t kFakeFrameDuration = 261'224;  // 1152 / 44,100 s in 100 ns
constexpr std::uint32_t kFakeFrameMs = 26;              // as the detectors count it
constexpr std::uint32_t kLoud = 2000;
constexpr std::uint32_t kQuiet = 0;

struct TFakeItem {
    int result = EDecodeOk;
    std::uint32_t level = 0;
    std::uint32_t bitrateIndex = 9;  // 128 kbit/s
    std::uint32_t mainDataBegin = 0;
    std::uint32_t bytes = 0;         // for other results: bytes consumed
    bool garbage = false;            // EDecodeInvalidFrame with no item: garbage searched through
};

class CFakeScript {
public:
    // Frames for about `ms` milliseconds (rounded up to whole frames).
    CFakeScript& Audio(std::uint32_t ms, std::uint32_t level, std::uint32_t bitrateIndex = 9)
    {
        return Frames((ms * 10'000 + kFakeFrameDuration - 1) / kFakeFrameDuration, level, bitrateIndex);
    }
    CFakeScript& Frames(std::uint32_t count, std::uint32_t level, std::uint32_t bitrateIndex = 9)
    {
        items.insert(items.end(), count, TFakeItem{EDecodeOk, level, bitrateIndex, 0, 0});
        return *this;
    }
    // A non-audio result (EDecodeInvalidFrame, EDecodeReadError, ...).
    CFakeScript& Result(int result, std::uint32_t count = 1, std::uint32_t bytes = 128)
    {
        items.insert(items.end(), count, TFakeItem{result, 0, 9, 0, bytes});
        return *this;
    }
    // Garbage searched through without an item (EDecodeInvalidFrame, size 0).
    CFakeScript& Garbage(std::uint32_t count, std::uint32_t bytes)
    {
        items.insert(items.end(), count, TFakeItem{EDecodeInvalidFrame, 0, 9, 0, bytes, true});
        return *this;
    }
    // Sets main_data_begin of audio frame `serial` (full-length frames).
    CFakeScript& MainDataBegin(std::uint32_t serial, std::uint32_t value)
    {
        std::uint32_t n = 0;
        for (TFakeItem& item : items) {
            if (item.result == EDecodeOk && n++ == serial) {
                item.mainDataBegin = value;
            }
        }
        return *this;
    }
    std::uint32_t AudioFrames() const
    {
        std::uint32_t n = 0;
        for (const TFakeItem& item : items) {
            n += item.result == EDecodeOk ? 1 : 0;
        }
        return n;
    }

    std::vector<TFakeItem> items;
};

// The bytes of audio frame `serial`.
inline std::vector<std::uint8_t> MakeFakeFrame(std::uint32_t serial, const TFakeItem& item, bool fullLength)
{
    TMpegHeaderFields f;
    f.version = EMpeg1;
    f.layer = ELayer3;
    f.bitrateIndex = item.bitrateIndex;
    f.sampleRateIndex = 0;
    f.channelMode = 1;
    const std::uint32_t word = MakeMpegHeaderWord(f);
    TMpegAudioHeader header;
    ParseMpegAudioHeader(word, header);
    std::vector<std::uint8_t> frame(fullLength ? header.frameSize : 8, 0);
    for (int i = 0; i < 4; ++i) {
        frame[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(word >> (24 - 8 * i));
    }
    if (fullLength) {
        // main_data_begin: the first 9 bits of the side information.
        frame[4] = static_cast<std::uint8_t>(item.mainDataBegin >> 1);
        frame[5] = static_cast<std::uint8_t>((item.mainDataBegin & 1) << 7);
        // The data area: the serial, then a pattern that differs per frame.
        for (std::size_t i = 36; i < frame.size(); ++i) {
            frame[i] = static_cast<std::uint8_t>(serial * 7 + i);
        }
        frame[36] = static_cast<std::uint8_t>(serial >> 24);
        frame[37] = static_cast<std::uint8_t>(serial >> 16);
        frame[38] = static_cast<std::uint8_t>(serial >> 8);
        frame[39] = static_cast<std::uint8_t>(serial);
    } else {
        frame[4] = static_cast<std::uint8_t>(serial >> 24);
        frame[5] = static_cast<std::uint8_t>(serial >> 16);
        frame[6] = static_cast<std::uint8_t>(serial >> 8);
        frame[7] = static_cast<std::uint8_t>(serial);
    }
    return frame;
}

// All audio frames of a script, in order.
inline std::vector<std::vector<std::uint8_t>> FakeFrames(const CFakeScript& script, bool fullLength)
{
    std::vector<std::vector<std::uint8_t>> frames;
    std::uint32_t serial = 0;
    for (const TFakeItem& item : script.items) {
        if (item.result == EDecodeOk) {
            frames.push_back(MakeFakeFrame(serial++, item, fullLength));
        }
    }
    return frames;
}

// The source file's size the script stands for: the splitter's percent
// reaches 100 exactly at its end.
inline std::uint64_t FakeSourceSize(const CFakeScript& script, bool fullLength)
{
    std::uint64_t size = 0;
    std::uint32_t serial = 0;
    for (const TFakeItem& item : script.items) {
        size += item.result == EDecodeOk ? MakeFakeFrame(serial++, item, fullLength).size() : item.bytes;
    }
    return size;
}

class CFakeDecoder : public IMp3Decoder {
public:
    CFakeDecoder(CFakeScript script, bool fullLength) : script(std::move(script)), fullLength(fullLength) {}

    int Decode(TDecodedFrame& frame, std::uint32_t flags) override
    {
        frame = TDecodedFrame{};
        frame.flags = flags;
        if (next >= script.items.size()) {
            return EDecodeEndOfFile;
        }
        const TFakeItem& item = script.items[next++];
        if (item.result != EDecodeOk) {
            frame.bytesConsumed = item.bytes;
            if (item.result == EDecodeInvalidFrame && !item.garbage && item.bytes > 0) {
                // An unusable item: a tag, the VBR information frame, a broken frame.
                current.assign(item.bytes, 0);
                frame.data = current.data();
                frame.size = item.bytes;
            }
            return item.result;
        }
        current = MakeFakeFrame(serial++, item, fullLength);
        TMpegAudioHeader header;
        ParseMpegAudioHeader(ReadHeaderWord(current.data()), header);
        frame.data = current.data();
        frame.size = static_cast<std::uint32_t>(current.size());
        frame.bytesConsumed = frame.size;
        frame.duration = kFakeFrameDuration;
        frame.bitrate = header.bitrate;
        frame.level = static_cast<float>(item.level);
        return EDecodeOk;
    }

private:
    CFakeScript script;
    bool fullLength;
    std::size_t next = 0;
    std::uint32_t serial = 0;
    std::vector<std::uint8_t> current;
};

inline CMp3FileSplitter::TDecoderFactory FakeDecoderFactory(const CFakeScript& script, bool fullLength)
{
    return [script, fullLength](std::istream&) -> std::unique_ptr<IMp3Decoder> {
        return std::make_unique<CFakeDecoder>(script, fullLength);
    };
}
