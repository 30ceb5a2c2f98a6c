// Feeds arbitrary bytes through CMp3Parser until the end of the stream.
// Besides the sanitizers' checks: every answer is a known code, every item
// lies inside the stream, a frame's size is its header's, and each call makes
// progress (a stream of n bytes ends within n + 1 calls). Inputs of odd size
// are read in tiny blocks (1 to 61 bytes), so the reader's buffer moves under
// the parser between nearly all of its peeks.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "base/Log.h"
#include "mp3/Mp3Parser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEnabled(false);
    return 0;
}

namespace {

int Parse(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    const std::size_t block = size % 2 == 0 ? StreamReader::kRefillSize : 1 + size % 61;
    CMp3Parser parser(in, block);
    std::size_t offset = 0;  // where the next item must start, at the least
    for (std::size_t calls = 0; calls <= size + 1; ++calls) {
        TMp3Item item;
        const int rc = parser.ReadFrame(item);
        if (rc < EFrame || rc > ESkippedBlock) {
            std::abort();
        }
        if (item.data != nullptr) {
            // Touch every byte of the item, so the sanitizer sees a bad range.
            volatile std::uint8_t sum = 0;
            for (std::uint32_t i = 0; i < item.size; ++i) {
                sum = static_cast<std::uint8_t>(sum + item.data[i]);
            }
            if (item.size == 0 || offset + item.size > size) {
                std::abort();
            }
        }
        // Items passed over unread (ID3v2 tags, skipped blocks) lie inside
        // the stream as well.
        if (rc != EEndOfFile && rc != EReadError && parser.ItemOffset() + item.size > size) {
            std::abort();
        }
        if ((rc == EFrame || rc == EVbrInfoFrame) != (item.header != nullptr)) {
            std::abort();
        }
        if (item.header != nullptr && item.header->frameSize != item.size) {
            std::abort();
        }
        if (rc == EEndOfFile || rc == EReadError) {
            return 0;
        }
        offset += rc == EInvalidFrame ? 1 : item.size;
    }
    std::abort();  // no progress
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return Parse(data, size);
}
