/*
 * Moves a whole buffer to or from a descriptor, retrying short transfers and interrupted calls,
 * and returns 0 or an errno value. WriteFully writes at the file position, while WriteFullyAt and
 * ReadFullyAt write or read at a given offset.
 */
#include "base/FileIo.h"

#include <cerrno>

#include <unistd.h>

namespace {

// One transfer loop for the three calls: `step` moves up to n bytes at the
// buffer position, `done` bytes past the start, like read/write/pread/pwrite.
template <typename TByte, typename TStep>
int TransferFully(TByte* data, std::size_t count, TStep step)
{
    std::size_t done = 0;
    while (done < count) {
        // `done` lets the positional calls advance: a 4096-byte pwrite at offset 100 that moves
        // 1000 bytes continues at offset 1100 with 3096 left.
        const ssize_t n = step(data + done, count - done, done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A zero-byte transfer, such as a read at end of file, would otherwise loop forever, so it
        // fails with EIO.
        if (n == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

int WriteFully(int fd, const void* data, std::size_t count)
{
    return TransferFully(static_cast<const char*>(data), count,
                         [fd](const char* at, std::size_t n, std::size_t) { return ::write(fd, at, n); });
}

int WriteFullyAt(int fd, std::uint64_t offset, const void* data, std::size_t count)
{
    return TransferFully(static_cast<const char*>(data), count, [fd, offset](const char* at, std::size_t n,
                                                                             std::size_t done) {
        return ::pwrite(fd, at, n, static_cast<off_t>(offset + done));
    });
}

int ReadFullyAt(int fd, std::uint64_t offset, void* data, std::size_t count)
{
    return TransferFully(static_cast<char*>(data), count, [fd, offset](char* at, std::size_t n, std::size_t done) {
        return ::pread(fd, at, n, static_cast<off_t>(offset + done));
    });
}
