#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

// Which file a descriptor or a name stands for: device and inode number
// (both 0: none), and the time of the file's last change of status (ns
// since the epoch). A name that later stands for another identity was
// replaced, by a link or another file: the inode number of a file removed
// may come back with a new file, but its status change time is then new
// too, and no process can set it.
struct TFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changeTime = 0;

    bool IsSet() const { return device != 0 || inode != 0; }
    // The same inode, whatever happened to it since.
    bool SameInode(const TFileIdentity& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const TFileIdentity&) const = default;
};

// The identity of an open descriptor; none when fstat fails.
TFileIdentity IdentityOfDescriptor(int fd);

// The error of a file whose name came to stand for another file (a link or
// another file put in its place) while it was written; not an errno value.
constexpr int kFileReplaced = -1;

// The reason for an errno value or kFileReplaced, in English.
std::wstring DescribeFileError(int error);

// A finished file opened again to write into it, without following a link:
// it must still be a regular file and, when `expected` is set, the file of
// that identity; whatever was put in its place keeps its bytes. Owns its
// descriptor.
class CWrittenFile {
public:
    CWrittenFile(const std::wstring& path, const TFileIdentity& expected);
    ~CWrittenFile();
    CWrittenFile(const CWrittenFile&) = delete;
    CWrittenFile& operator=(const CWrittenFile&) = delete;

    int Fd() const { return fd; }
    // 0 when open, else an errno value or kFileReplaced.
    int Error() const { return error; }

private:
    int fd = -1;
    int error = 0;
};

// An open directory, for the *at calls (O_PATH: it needs no read right).
// Owns its descriptor.
class CDirectoryHandle {
public:
    CDirectoryHandle() = default;
    ~CDirectoryHandle() { Close(); }
    CDirectoryHandle(const CDirectoryHandle&) = delete;
    CDirectoryHandle& operator=(const CDirectoryHandle&) = delete;

    // Opens the directory at `path` (native bytes); 0 or the errno.
    int Open(const std::string& path);
    void Close();
    int Descriptor() const { return fd; }

private:
    int fd = -1;
};

// A stream buffer that writes to a file descriptor (not owned). Small writes
// are gathered in a buffer of its own; a write at least that large goes
// straight to the descriptor. A failed write keeps its errno (Error) and
// fails the stream, which then records it in its state.
class CDescriptorStreamBuf : public std::streambuf {
public:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    CDescriptorStreamBuf() = default;
    // A new descriptor to write to (-1: none); the buffer must be empty.
    void Attach(int fd);
    // The errno of the first failed write, 0 if none.
    int Error() const { return error; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

private:
    bool WriteAll(const char* data, std::size_t count);
    bool Drain();

    int fd = -1;
    int error = 0;
    std::vector<char> buffer;
};

// A file written under a temporary name in a directory and given its own
// name only when it is complete, all through descriptors: the temporary name
// is created exclusively and without following a link, the bytes go through
// the descriptor of that create, and the rename is made relative to the
// directory's descriptor. No name is opened twice, so nothing another
// process puts in the directory meanwhile (a link named like the file)
// receives the bytes; an interrupted write never leaves a truncated file
// under the final name.
//
// The temporary name is ".korvane-<random>.part". Not copyable; not
// thread-safe. Discards an uncommitted file when destroyed.
class COutputFile {
public:
    COutputFile();
    ~COutputFile();

    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // Creates the temporary file in the directory of directoryFd (not owned;
    // an O_PATH descriptor will do). Returns 0 or the errno of the failure.
    int Create(int directoryFd);
    bool IsOpen() const { return fd >= 0; }
    // The stream to write the file's bytes to.
    std::ostream& Stream() { return stream; }
    // The descriptor of the file (read and write), for positioned reads and
    // writes; flush the stream first.
    int Descriptor() const { return fd; }
    // The errno of the first failed write to the stream, 0 if none.
    int Error() const { return buffer.Error(); }
    // The file's identity; after Commit, as its final name found it.
    TFileIdentity Identity() const { return identity; }
    // Flushes the stream, syncs the file to disk and renames it to `name` in
    // the directory (replacing an entry of that name, a link itself rather
    // than what it points to). Returns 0, or the errno of the first failure
    // (a write, the sync or the rename), or kFileReplaced when the temporary
    // name no longer stands for the file written; the temporary name is then
    // removed. The file is closed either way.
    int Commit(const std::string& name);
    // Closes and removes the temporary file, if one is open.
    void Discard();

private:
    void Close();

    int directory = -1;
    int fd = -1;
    std::string temporaryName;
    TFileIdentity identity;
    CDescriptorStreamBuf buffer;
    std::ostream stream;
};
