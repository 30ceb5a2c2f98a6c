#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Texts travel as wide strings (UTF-32 on Linux); files, paths and terminals
// want UTF-8. Invalid input becomes U+FFFD rather than being dropped.
//
// Paths are bytes on Linux and need not be UTF-8 (a Latin-1 name from an old
// collection holds a lone 0xE9). A path keeps such bytes inside its wide
// string as U+DC80-U+DCFF (byte 0x80-0xFF, the "surrogateescape" form), which
// no valid UTF-8 decodes to, so the path reaches open() with its own bytes.
// A lone surrogate is no character: whatever shows or stores text turns
// these into readable characters first (ToUtf8, DisplayText).
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

// A native path (argv, a directory entry) in its wide form and back: valid
// UTF-8 decodes as usual, each other byte of 0x80-0xFF becomes its escape.
std::wstring WideFromNative(std::string_view bytes);
std::filesystem::path PathFromWide(std::wstring_view text);
std::wstring WideFromPath(const std::filesystem::path& path);

// A code point as shown to a person or stored in a tag: an escaped byte of
// 0xA0-0xFF reads as Latin-1 (0xE9 is "é"), an escaped C1 byte (0x80-0x9F,
// control characters that terminals act on) and any other surrogate or
// non-character become U+FFFD; every other character is itself.
char32_t DisplayCharacter(char32_t c);
std::wstring DisplayText(std::wstring_view text);
