#include "engine/Id3TagWriter.h"

#include <array>
#include <cstdint>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/FileIo.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/OutputFile.h"
#include "engine/Utf16.h"
#include "metadata/SourceTags.h"

namespace {

// A body above this size is refused; such texts are never meant as tags.
constexpr std::size_t kMaxFrameBodySize = 104'857'600;
// The syncsafe size field holds 4 x 7 bits.
constexpr std::size_t kMaxTagSize = 0x0FFFFFFF;
constexpr std::size_t kPaddingSize = 200;
constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kFrameHeaderSize = 10;
constexpr unsigned char kId3v1GenreSpeech = 101;

enum EBodyKind {
    ETextBody,    // 0x01, BOM, UTF-16LE text, 0x0000
    ECommentBody, // 0x01, language, BOM + empty description, BOM, UTF-16LE text, 0x0000
    EGenreBody,   // a text body, or "(101)" in ISO-8859-1 for an empty genre
    EPictureBody, // encoding, MIME type, picture type, description, picture bytes
};

struct TFrame {
    const char* id;
    EBodyKind kind;
    std::wstring_view text;
    bool always;
    const wchar_t* error;
    const TCoverPicture* picture = nullptr;
};

void PutBe32(std::string& out, std::size_t value)
{
    out.push_back(static_cast<char>((value >> 24) & 0xFF));
    out.push_back(static_cast<char>((value >> 16) & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

// Byte order mark FF FE, then each code unit low byte first.
void PutUtf16Le(std::string& out, const std::u16string& units)
{
    out.push_back(static_cast<char>(0xFF));
    out.push_back(static_cast<char>(0xFE));
    const std::size_t start = out.size();
    out.resize(start + 2 * units.size() + 2, '\0'); // text and terminator
    char* at = out.data() + start;
    for (char16_t u : units) {
        *at++ = static_cast<char>(u & 0xFF);
        *at++ = static_cast<char>(u >> 8);
    }
}

// The body length of a text of `units` UTF-16 code units (for a picture,
// of its description).
std::size_t BodySize(EBodyKind kind, std::size_t units, const TCoverPicture* picture)
{
    const std::size_t textBytes = 2 + 2 * units + 2; // BOM, text, terminator
    switch (kind) {
    case ETextBody:
        return 1 + textBytes;
    case ECommentBody:
        return 1 + 3 + 4 + textBytes; // encoding, language, empty description
    case EGenreBody:
        return units == 0 ? 1 + 5 + 1 : 1 + textBytes;
    case EPictureBody:
        // An empty description goes as ISO-8859-1: one terminating zero.
        return 1 + picture->mimeType.size() + 1 + 1 + (units == 0 ? 1 : textBytes) + picture->data.size();
    }
    return 0;
}

void PutBody(std::string& out, EBodyKind kind, const std::u16string& units, const TCoverPicture* picture)
{
    switch (kind) {
    case ETextBody:
        out.push_back('\x01');
        PutUtf16Le(out, units);
        return;
    case ECommentBody:
        // Encoding UTF-16; language "   " (unknown); empty content
        // description. ID3v2.3 wants every UTF-16 string to open with a
        // byte order mark, the empty one too: without it FFmpeg-based
        // players refuse the frame and lose the comment.
        out.push_back('\x01');
        out.append("   ");
        out.append("\xFF\xFE", 2);
        out.append(2, '\0');
        PutUtf16Le(out, units);
        return;
    case EGenreBody:
        if (units.empty()) {
            // ISO-8859-1 "(101)": genre 101 of the extended list, Speech.
            out.push_back('\0');
            out.append("(101)");
            out.push_back('\0');
        } else {
            out.push_back('\x01');
            PutUtf16Le(out, units);
        }
        return;
    case EPictureBody:
        // ID3v2.3.0 section 4.15: text encoding, MIME type (ISO-8859-1,
        // terminated), picture type, description, the picture's bytes.
        out.push_back(units.empty() ? '\0' : '\x01');
        out.append(picture->mimeType);
        out.push_back('\0');
        out.push_back(static_cast<char>(picture->pictureType));
        if (units.empty()) {
            out.push_back('\0');
        } else {
            PutUtf16Le(out, units);
        }
        out.append(reinterpret_cast<const char*>(picture->data.data()), picture->data.size());
        return;
    }
}

// The first `size` bytes of a text in the ID3v1 way: the low byte of each
// UTF-16 code unit; the rest of the field stays zero.
void PutNarrow(char* field, std::size_t size, std::wstring_view text)
{
    const std::u16string units = ToUtf16(text);
    for (std::size_t i = 0; i < size && i < units.size(); ++i) {
        field[i] = static_cast<char>(units[i] & 0xFF);
    }
}

} // namespace

void WriteId3v23Tag(std::ostream& out, std::wstring_view title, std::wstring_view artist,
                    std::wstring_view album, std::wstring_view genre, std::wstring_view comment,
                    std::wstring_view trackNumberText, const TCoverPicture* cover)
{
    // ID3v2.3.0 section 3.3: frame id, 32-bit body size (not syncsafe in
    // this version), two zero flag bytes, body.
    const TFrame frames[] = {
        {"TIT2", ETextBody, title, false, L"WriteId3v23Tag: Error while creating title frame"},
        {"TPE1", ETextBody, artist, false, L"WriteId3v23Tag: Error while creating artist frame"},
        {"TALB", ETextBody, album, false, L"WriteId3v23Tag: Error while creating album frame"},
        {"COMM", ECommentBody, comment, false,
         L"WriteId3v23Tag: Error while creating comment frame"},
        {"APIC", EPictureBody, cover != nullptr ? std::wstring_view(cover->description) : std::wstring_view(),
         cover != nullptr, L"WriteId3v23Tag: Error while creating picture frame", cover},
        {"TCON", EGenreBody, genre, true, L"WriteId3v23Tag: Error while creating genre frame"},
        {"TRCK", ETextBody, trackNumberText, true,
         L"WriteId3v23Tag: Error while creating track number frame"},
    };

    // Sizes first: a refused tag writes nothing and builds nothing.
    std::size_t tagSize = kPaddingSize;
    for (const TFrame& frame : frames) {
        if (!frame.always && frame.text.empty()) {
            continue;
        }
        const std::size_t bodySize = BodySize(frame.kind, Utf16Length(frame.text), frame.picture);
        if (bodySize > kMaxFrameBodySize) {
            LogError(std::wstring_view(frame.error));
            return;
        }
        tagSize += kFrameHeaderSize + bodySize;
    }
    // Six frames of up to 100 MiB each could overflow the size field, and a
    // wrapped size would make the audio behind the tag part of it.
    if (tagSize > kMaxTagSize) {
        LogError(L"WriteId3v23Tag: Tag is too large ({} bytes)", tagSize);
        return;
    }

    std::string area;
    area.reserve(tagSize);
    for (const TFrame& frame : frames) {
        if (!frame.always && frame.text.empty()) {
            continue;
        }
        const std::u16string units = ToUtf16(frame.text);
        area.append(frame.id, 4);
        PutBe32(area, BodySize(frame.kind, units.size(), frame.picture));
        area.append(2, '\0');
        PutBody(area, frame.kind, units, frame.picture);
    }
    area.append(kPaddingSize, '\0');

    // ID3v2.3.0 section 3.1: "ID3", version 3.0, no flags, then the size of
    // everything after the header, 7 bits per byte, most significant first.
    const std::size_t size = area.size();
    const char header[kHeaderSize] = {
        'I', 'D', '3', 3, 0, 0,
        static_cast<char>((size >> 21) & 0x7F),
        static_cast<char>((size >> 14) & 0x7F),
        static_cast<char>((size >> 7) & 0x7F),
        static_cast<char>(size & 0x7F),
    };
    out.write(header, kHeaderSize);
    out.write(area.data(), static_cast<std::streamsize>(area.size()));
    LogDebug(L"Wrote ID3v2.x tag ({} bytes)", kHeaderSize + area.size());
}

void WriteId3v1Tag(std::ostream& out, std::wstring_view title, std::wstring_view artist,
                   std::wstring_view album, std::wstring_view comment, unsigned trackNumber)
{
    // ID3v1.1: "TAG", title 30, artist 30, album 30, year 4 (left zero),
    // comment 28, a zero byte marking v1.1, track, genre.
    std::array<char, 128> tag{};
    tag[0] = 'T';
    tag[1] = 'A';
    tag[2] = 'G';
    PutNarrow(tag.data() + 3, 30, title);
    PutNarrow(tag.data() + 33, 30, artist);
    PutNarrow(tag.data() + 63, 30, album);
    PutNarrow(tag.data() + 97, 28, comment);
    tag[125] = 0;
    tag[126] = static_cast<char>(trackNumber & 0xFF);
    tag[127] = static_cast<char>(kId3v1GenreSpeech);
    out.write(tag.data(), static_cast<std::streamsize>(tag.size()));
    LogDebug(L"Wrote ID3v1.1 tag (128 bytes)");
}

bool PatchTrackTotal(const std::wstring& path, unsigned total, const TFileIdentity& expected, std::wstring* reason)
{
    auto fail = [&](std::wstring why) {
        LogWarn(L"PatchTrackTotal: {}: {}", path, why);
        if (reason != nullptr) {
            *reason = std::move(why);
        }
        return false;
    };
    // The name is opened without following a link, and must still stand
    // for the file the split wrote: whatever was put in its place keeps its
    // bytes.
    const CWrittenFile file(path, expected);
    if (file.Error() != 0) {
        return fail(DescribeFileError(file.Error()));
    }
    const int fd = file.Fd();

    unsigned char header[kHeaderSize] = {};
    if (ReadFullyAt(fd, 0, header, kHeaderSize) != 0 || header[0] != 'I' || header[1] != 'D' || header[2] != '3' ||
        header[3] != 3) {
        return fail(L"it does not start with an ID3v2.3 tag");
    }
    const std::size_t tagSize = (static_cast<std::size_t>(header[6] & 0x7F) << 21) |
                                (static_cast<std::size_t>(header[7] & 0x7F) << 14) |
                                (static_cast<std::size_t>(header[8] & 0x7F) << 7) | (header[9] & 0x7F);
    const std::size_t tagEnd = kHeaderSize + tagSize;
    // Walk the frame headers to TRCK; bodies (a cover) are skipped, not read.
    std::size_t at = kHeaderSize;
    while (at + kFrameHeaderSize <= tagEnd) {
        unsigned char frame[kFrameHeaderSize] = {};
        if (ReadFullyAt(fd, at, frame, kFrameHeaderSize) != 0 || frame[0] == 0) {
            break;
        }
        const std::size_t body = (static_cast<std::size_t>(frame[4]) << 24) | (static_cast<std::size_t>(frame[5]) << 16) |
                                 (static_cast<std::size_t>(frame[6]) << 8) | frame[7];
        if (std::string_view(reinterpret_cast<const char*>(frame), 4) != "TRCK") {
            at += kFrameHeaderSize + body;
            continue;
        }
        // The frame and everything behind it up to the tag's end (padding)
        // is rewritten; only TRCK and zeros may stand there.
        std::string rest(tagEnd - at - kFrameHeaderSize, '\0');
        if (body > rest.size() || ReadFullyAt(fd, at + kFrameHeaderSize, rest.data(), rest.size()) != 0 ||
            rest.find_first_not_of('\0', body) != std::string::npos || body < 5) {
            break;
        }
        const std::string number(rest.data() + 3, body - 5);
        std::u16string units;
        for (std::size_t i = 0; i + 1 < number.size(); i += 2) {
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(number[i]) |
                                                  (static_cast<unsigned char>(number[i + 1]) << 8)));
        }
        units += ToUtf16(L"/" + std::to_wstring(total));
        std::string area("TRCK", 4);
        PutBe32(area, BodySize(ETextBody, units.size(), nullptr));
        area.append(2, '\0');
        PutBody(area, ETextBody, units, nullptr);
        if (area.size() > tagEnd - at) {
            return fail(L"no room for the total in its tag");
        }
        area.resize(tagEnd - at, '\0');
        if (const int error = WriteFullyAt(fd, at, area.data(), area.size()); error != 0) {
            return fail(DescribeFileError(error));
        }
        return true;
    }
    return fail(L"no track number frame followed by padding in its tag");
}
