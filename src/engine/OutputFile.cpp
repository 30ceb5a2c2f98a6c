#include "engine/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>
#include <utility>

#include <system_error>

#include <fmt/format.h>

#include "base/FileIo.h"
#include "base/Utf8.h"

namespace {

// The identity of the directory entry `name` itself (a link is not
// followed); none when there is no such entry.
TFileIdentity IdentityOfStat(const struct stat& st)
{
    return TFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                         static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec};
}

TFileIdentity IdentityOfEntry(int directory, const std::string& name)
{
    struct stat st = {};
    if (::fstatat(directory, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return {};
    }
    return IdentityOfStat(st);
}

}  // namespace

std::wstring DescribeFileError(int error)
{
    if (error == kFileReplaced) {
        return L"another file was put in its place while it was written";
    }
    return FromUtf8(std::generic_category().message(error));
}

TFileIdentity IdentityOfDescriptor(int fd)
{
    struct stat st = {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        return {};
    }
    return IdentityOfStat(st);
}

CWrittenFile::CWrittenFile(const std::wstring& path, const TFileIdentity& expected)
{
    fd = ::open(PathFromWide(path).c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ELOOP ? kFileReplaced : errno;
        return;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (expected.IsSet() && IdentityOfStat(st) != expected)) {
        error = kFileReplaced;
        ::close(fd);
        fd = -1;
    }
}

CWrittenFile::~CWrittenFile()
{
    if (fd >= 0) {
        ::close(fd);
    }
}

int CDirectoryHandle::Open(const std::string& path)
{
    Close();
    fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? errno : 0;
}

void CDirectoryHandle::Close()
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

void CDescriptorStreamBuf::Attach(int descriptor)
{
    fd = descriptor;
    error = 0;
    if (buffer.empty()) {
        buffer.resize(kBufferSize);
    }
    setp(buffer.data(), buffer.data() + buffer.size());
}

bool CDescriptorStreamBuf::WriteAll(const char* data, std::size_t count)
{
    if (error != 0) {
        return false;
    }
    error = fd < 0 ? EBADF : WriteFully(fd, data, count);
    return error == 0;
}

bool CDescriptorStreamBuf::Drain()
{
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    const bool ok = pending == 0 || WriteAll(pbase(), pending);
    setp(buffer.data(), buffer.data() + buffer.size());
    return ok;
}

CDescriptorStreamBuf::int_type CDescriptorStreamBuf::overflow(int_type c)
{
    if (!Drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize CDescriptorStreamBuf::xsputn(const char* data, std::streamsize count)
{
    const auto size = static_cast<std::size_t>(count);
    const auto room = static_cast<std::size_t>(epptr() - pptr());
    if (size <= room) {
        std::copy(data, data + size, pptr());
        pbump(static_cast<int>(size));
        return count;
    }
    // A large write (a track's frames) goes straight to the file, behind
    // what the buffer holds.
    if (!Drain()) {
        return 0;
    }
    if (size < buffer.size()) {
        std::copy(data, data + size, pptr());
        pbump(static_cast<int>(size));
        return count;
    }
    return WriteAll(data, size) ? count : 0;
}

int CDescriptorStreamBuf::sync()
{
    return Drain() ? 0 : -1;
}

COutputFile::COutputFile() : stream(&buffer) {}

COutputFile::~COutputFile()
{
    Discard();
}

int COutputFile::Create(int directoryFd)
{
    Discard();
    static std::atomic<unsigned> serial{0};
    std::random_device random;
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryName = fmt::format(".korvane-{:08x}{:x}.part", random(), serial++);
        fd = ::openat(directoryFd, temporaryName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        error = fd < 0 ? errno : 0;
        if (error != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        temporaryName.clear();
        return error;
    }
    directory = directoryFd;
    identity = IdentityOfDescriptor(fd);
    buffer.Attach(fd);
    stream.clear();
    return 0;
}

int COutputFile::Commit(const std::string& name)
{
    if (fd < 0) {
        return EBADF;
    }
    stream.flush();
    int error = buffer.Error();
    if (error == 0 && !stream) {
        error = EIO;
    }
    // On disk before it gets its name: a crash after the rename leaves a
    // whole file, never an empty one.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (error == 0 && ::close(std::exchange(fd, -1)) != 0 && errno != EINTR) {
        error = errno;
    }
    // Only our own file gets the name: a link or another file put in place
    // of the temporary name is not renamed (and goes with that name).
    if (error == 0 && !IdentityOfEntry(directory, temporaryName).SameInode(identity)) {
        error = kFileReplaced;
    }
    if (error == 0 && ::renameat(directory, temporaryName.c_str(), directory, name.c_str()) != 0) {
        error = errno;
    }
    if (error == 0) {
        // Renamed: the temporary name is gone. The identity is taken as the
        // final name has it now, status change time included (the rename
        // set it), for a later check that the name still stands for it.
        temporaryName.clear();
        const TFileIdentity renamed = IdentityOfEntry(directory, name);
        if (!renamed.SameInode(identity)) {
            Close();
            return kFileReplaced;
        }
        identity = renamed;
    }
    if (error != 0) {
        Discard();
        return error;
    }
    Close();
    return 0;
}

void COutputFile::Discard()
{
    Close();
    if (!temporaryName.empty()) {
        ::unlinkat(directory, temporaryName.c_str(), 0);
        temporaryName.clear();
    }
}

void COutputFile::Close()
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    // What the buffer still holds belongs to no file any more.
    buffer.Attach(-1);
    stream.clear();
}
