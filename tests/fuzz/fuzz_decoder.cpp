// Feeds arbitrary bytes through CMpg123Mp3Decoder (parser and libmpg123)
// until a result that ends a caller's loop. Besides the sanitizers' checks:
// every result is a known code, every record keeps its contract (level
// 0..16384, figures only on success, bytes consumed at least the item's
// size, never more in total than the stream holds), and each call makes
// progress (a stream of n bytes ends within n + 1 calls).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "base/Log.h"
#include "decoding/Mpg123Mp3Decoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    CMpg123Mp3Decoder decoder(in);
    std::size_t consumed = 0;
    for (std::size_t calls = 0; calls <= size + 1; ++calls) {
        TDecodedFrame frame;
        const int rc = decoder.Decode(frame, 0);
        if (rc < EDecodeOk || rc > EDecodeCodecError) {
            std::abort();
        }
        if (frame.flags != 0 || frame.bytesConsumed < frame.size || (frame.data == nullptr) != (frame.size == 0)) {
            std::abort();
        }
        if (!(frame.level >= 0.0f && frame.level <= 16384.0f)) {
            std::abort();
        }
        if (rc == EDecodeOk) {
            if (frame.duration == 0 || frame.bitrate == 0 || frame.size < 24) {
                std::abort();
            }
        } else if (frame.duration != 0 || frame.bitrate != 0 || frame.level != 0.0f) {
            std::abort();
        }
        // Touch every byte of the item, so the sanitizer sees a bad range.
        volatile std::uint8_t sum = 0;
        for (std::uint32_t i = 0; i < frame.size; ++i) {
            sum = static_cast<std::uint8_t>(sum + frame.data[i]);
        }
        consumed += frame.bytesConsumed;
        if (consumed > size) {
            std::abort();
        }
        if (rc != EDecodeOk && rc != EDecodeInvalidFrame) {
            return 0;
        }
    }
    std::abort();  // no progress
}
