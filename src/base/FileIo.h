#pragma once

#include <cstddef>
#include <cstdint>

// Whole transfers through a descriptor: read(2) and write(2) may move fewer
// bytes than asked, and a signal may interrupt them (EINTR); these go on
// until every byte has moved. Each returns 0 or the errno of the failure;
// a call that moved nothing and reported no error counts as EIO (a read
// past the end of the file, a device that takes nothing).

// Writes `count` bytes at the descriptor's file position, which advances.
int WriteFully(int fd, const void* data, std::size_t count);
// Writes `count` bytes at `offset`; the file position stays.
int WriteFullyAt(int fd, std::uint64_t offset, const void* data, std::size_t count);
// Reads `count` bytes from `offset`; the file position stays.
int ReadFullyAt(int fd, std::uint64_t offset, void* data, std::size_t count);
