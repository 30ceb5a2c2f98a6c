#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>

// A buffered reader over a binary input stream that makes the next n bytes
// available without consuming them, so the parser can look ahead past a
// frame and still resynchronise byte by byte without touching the stream.
// The stream is read in blocks (1 MiB unless the owner asks for another
// size), never larger than what a seekable stream still holds plus the one
// byte that shows its end, so a short stream costs no more memory than its
// size; only the unconsumed tail is moved to the front of the buffer before a
// refill.
class StreamReader {
public:
    enum EResult {
        EOk = 0,          // the bytes are available
        EReadError = 1,   // the stream failed
        EEndOfFile = 2,   // the stream ended before n bytes were available
    };

    static constexpr std::size_t kRefillSize = 0x100000;

    // Clears the stream's error state and seeks it to offset 0. The stream is
    // not owned and must outlive the reader. `blockSize` (at least 1) is the
    // most a refill reads beyond what a Peek asks for.
    explicit StreamReader(std::istream& input, std::size_t blockSize = kRefillSize);

    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    // Makes the n bytes at the read position available and points `bytes` at
    // them; the position does not move. On failure `bytes` is null. Any
    // pointer handed out earlier is invalid after a Peek that refills.
    int Peek(std::size_t n, const std::uint8_t*& bytes);

    // Moves the read position n bytes on if n is not 0 and a Peek of n bytes
    // succeeds; otherwise nothing happens.
    void Skip(std::size_t n);

    // Moves the read position n bytes on without holding them: what is not
    // buffered yet is passed over in the stream, so a block of any size (a
    // tag with large pictures) costs no memory. EEndOfFile when the stream
    // ends first; the position is then at its end.
    int Discard(std::uint64_t n);

    // Bytes the stream has delivered so far, buffered ones included.
    std::uint64_t BytesDelivered() const { return delivered; }

    // The byte at the read position (null when the buffer is empty). Stays
    // valid, for the same byte, across a failed Peek.
    const std::uint8_t* Current() const;

private:
    std::istream& input;
    std::size_t blockSize;
    // The stream's size when the reader was made; kUnknownSize when it
    // cannot seek.
    static constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};
    std::uint64_t streamSize = kUnknownSize;
    // Grows the buffer to hold at least `size` bytes, keeping [0, end).
    void Reserve(std::size_t size, std::size_t limit);

    // Bytes read from the stream; [position, end) are not consumed yet. The
    // buffer only grows (to the largest request), so refills do not allocate
    // once it has its size; it is not zeroed, only what was read is used.
    std::unique_ptr<std::uint8_t[]> buffer;
    std::size_t capacity = 0;
    std::size_t position = 0;
    std::size_t end = 0;
    std::uint64_t delivered = 0;
};
