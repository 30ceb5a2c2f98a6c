#include "mp3/StreamReader.h"

#include <algorithm>
#include <cstring>

StreamReader::StreamReader(std::istream& input)
    : input(input)
{
    input.clear();
    input.seekg(0);
}

int StreamReader::Peek(std::size_t n, const std::uint8_t*& bytes)
{
    bytes = nullptr;
    if (end - position >= n) {
        bytes = buffer.data() + position;
        return EOk;
    }
    if (input.eof()) {
        return EEndOfFile;
    }
    if (input.fail()) {
        return EReadError;
    }

    // Keep the unconsumed tail at the front and read behind it.
    const std::size_t remaining = end - position;
    if (remaining > 0 && position > 0) {
        std::memmove(buffer.data(), buffer.data() + position, remaining);
    }
    position = 0;
    end = remaining;

    // At least one refill block, more if the caller wants more. The buffer
    // grows a block at a time, so a huge size read from a damaged tag costs
    // no more memory than the stream really holds.
    const std::size_t target = std::max(n, remaining + kRefillSize);
    while (end < target) {
        const std::size_t chunk = std::min(target - end, kRefillSize);
        if (buffer.size() < end + chunk) {
            buffer.resize(std::max(end + chunk, std::min(target, 2 * buffer.size())));
        }
        input.read(reinterpret_cast<char*>(buffer.data() + end), static_cast<std::streamsize>(chunk));
        const auto delivered = static_cast<std::size_t>(input.gcount());
        end += delivered;
        if (delivered < chunk) {
            break;
        }
    }

    // The tail stays in the buffer even when nothing more came: a shorter
    // Peek afterwards (the last frame without its look-ahead) still succeeds.
    if (end >= n) {
        bytes = buffer.data();
        return EOk;
    }
    return input.eof() ? EEndOfFile : EReadError;
}

void StreamReader::Skip(std::size_t n)
{
    const std::uint8_t* bytes = nullptr;
    if (n != 0 && Peek(n, bytes) == EOk) {
        position += n;
    }
}

const std::uint8_t* StreamReader::Current() const
{
    return position < end ? buffer.data() + position : nullptr;
}
