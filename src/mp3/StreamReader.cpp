#include "mp3/StreamReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

StreamReader::StreamReader(std::istream& input, std::size_t blockSize)
    : input(input), blockSize(std::max<std::size_t>(blockSize, 1))
{
    input.clear();
    input.seekg(0, std::ios::end);
    const std::streamoff size = input.tellg();
    if (input && size > 0) {
        streamSize = static_cast<std::uint64_t>(size);
    }
    input.clear();
    input.seekg(0);
}

int StreamReader::Peek(std::size_t n, const std::uint8_t*& bytes)
{
    bytes = nullptr;
    if (end - position >= n) {
        bytes = buffer.get() + position;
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
        std::memmove(buffer.get(), buffer.get() + position, remaining);
    }
    position = 0;
    end = remaining;

    // At least one refill block, more if the caller wants more. The buffer
    // grows a block at a time, so a huge size read from a damaged tag costs
    // no more memory than the stream really holds. Near a known end the
    // block shrinks to what is left and one byte more, which makes the read
    // meet the end (a stream that grew meanwhile is read on in whole blocks).
    std::size_t block = blockSize;
    if (streamSize != kUnknownSize && delivered <= streamSize) {
        block = static_cast<std::size_t>(std::min<std::uint64_t>(block, streamSize - delivered + 1));
    }
    const std::size_t target = std::max(n, remaining + block);
    while (end < target) {
        const std::size_t chunk = std::min(target - end, blockSize);
        Reserve(end + chunk, target);
        input.read(reinterpret_cast<char*>(buffer.get() + end), static_cast<std::streamsize>(chunk));
        const auto got = static_cast<std::size_t>(input.gcount());
        end += got;
        delivered += got;
        if (got < chunk) {
            break;
        }
    }

    // The tail stays in the buffer even when nothing more came: a shorter
    // Peek afterwards (the last frame without its look-ahead) still succeeds.
    if (end >= n) {
        bytes = buffer.get();
        return EOk;
    }
    return input.eof() ? EEndOfFile : EReadError;
}

void StreamReader::Reserve(std::size_t size, std::size_t limit)
{
    if (capacity >= size) {
        return;
    }
    // Doubling keeps a long run of growing peeks (a large tag read block by
    // block) linear, without passing what the caller asked for.
    const std::size_t grown = std::max(size, std::min(limit, 2 * capacity));
    auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(grown);
    if (end > 0) {
        std::memcpy(larger.get(), buffer.get(), end);
    }
    buffer = std::move(larger);
    capacity = grown;
}

void StreamReader::Skip(std::size_t n)
{
    const std::uint8_t* bytes = nullptr;
    if (n != 0 && Peek(n, bytes) == EOk) {
        position += n;
    }
}

int StreamReader::Discard(std::uint64_t n)
{
    const std::size_t buffered = end - position;
    if (n <= buffered) {
        position += static_cast<std::size_t>(n);
        return EOk;
    }
    n -= buffered;
    position = end = 0;
    if (input.eof()) {
        return EEndOfFile;
    }
    if (input.fail()) {
        return EReadError;
    }
    // ignore() in steps that fit a streamsize on every platform.
    constexpr std::uint64_t kStep = 0x40000000;
    while (n > 0) {
        const std::uint64_t step = std::min(n, kStep);
        input.ignore(static_cast<std::streamsize>(step));
        const auto got = static_cast<std::uint64_t>(input.gcount());
        delivered += got;
        n -= got;
        if (got < step) {
            return input.eof() ? EEndOfFile : EReadError;
        }
    }
    return EOk;
}

const std::uint8_t* StreamReader::Current() const
{
    return position < end ? buffer.get() + position : nullptr;
}
