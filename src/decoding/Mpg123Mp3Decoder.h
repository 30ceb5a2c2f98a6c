#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "decoding/Mp3Decoder.h"

// The MP3 decoder on libmpg123. The MP3 parser finds the items of the stream;
// only its audio frames reach libmpg123, one whole frame at a time and in
// stream order, so the library keeps its state (the Layer III bit reservoir)
// from frame to frame but never sees a tag, the VBR information frame or
// junk, and never looks for frames itself. Each frame is decoded straight to
// the analysis format (libmpg123 synthesises at the half or quarter rate and
// mixes to mono), and its level comes from that frame's own PCM.
//
// The library is set up on the first audio frame that is to be decoded; if
// that fails, that frame and every later one give EDecodeCodecError. A change
// of sample rate, channel mode or layer inside the stream is decoded on.
// Nothing is allocated per frame. One decoder serves one source file, from
// its first byte; it is used by one thread at a time.
class CMpg123Mp3Decoder : public IMp3Decoder {
public:
    // `input`: the opened source file, read from offset 0; not owned, it must
    // outlive the decoder. `mpg123Decoder`: libmpg123's synthesis routine by
    // name ("generic", "x86-64", ... as mpg123_decoders() lists them); empty
    // for the library's choice, the fastest for this CPU.
    explicit CMpg123Mp3Decoder(std::istream& input, const std::string& mpg123Decoder = {});
    ~CMpg123Mp3Decoder() override;

    CMpg123Mp3Decoder(const CMpg123Mp3Decoder&) = delete;
    CMpg123Mp3Decoder& operator=(const CMpg123Mp3Decoder&) = delete;

    int Decode(TDecodedFrame& frame, std::uint32_t flags) override;

private:
    class impl;
    std::unique_ptr<impl> m_impl;
};

// Frames of the same format as far as the decoder's priming is concerned (MPEG
// version, layer, sample rate, mono or not): its state carries over between
// them unchanged. Past the first frame of another format, the decoder decodes
// every frame, whatever the flags ask.
bool IsSamePrimingFormat(std::uint32_t a, std::uint32_t b);
