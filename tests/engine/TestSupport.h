#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "mp3/FrameBytes.h"

// Byte fixtures for the engine tests, laid out field by field:
//   Concat({Text("TIT2"), Be32(23), {0, 0}, ...})
// TBytes, Concat, Text and Be32 come with the stream fixtures.

inline TBytes Zeros(std::size_t count)
{
    return TBytes(count, 0);
}

// UTF-16 little-endian code units, from a u"" literal (the compiler makes
// the surrogate pairs).
inline TBytes Utf16Le(std::u16string_view text)
{
    TBytes out;
    for (char16_t u : text) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return out;
}

// A text field of a fixed size: the bytes, then zeros.
inline TBytes Field(const TBytes& bytes, std::size_t size)
{
    TBytes out(bytes.begin(), bytes.end());
    out.resize(size, 0);
    return out;
}

inline TBytes ToBytes(const std::string& s)
{
    return TBytes(s.begin(), s.end());
}

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// Runs a shell command; returns its exit status and fills `output` with what
// it printed on standard output and standard error.
int RunCommand(const std::string& command, std::string& output);

// Reads a whole file.
TBytes ReadFileBytes(const std::filesystem::path& path);
