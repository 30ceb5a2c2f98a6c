#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Texts travel as wide strings (UTF-32 on Linux); files, paths and terminals
// want UTF-8. Invalid input becomes U+FFFD rather than being dropped.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

// A path from a wide string and back, through UTF-8, independent of the
// process locale.
std::filesystem::path PathFromWide(std::wstring_view text);
std::wstring WideFromPath(const std::filesystem::path& path);
