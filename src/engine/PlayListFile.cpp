#include "engine/PlayListFile.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/OutputFile.h"

CPlayListFile::CPlayListFile(std::wstring directory, std::wstring baseName)
    : directory(std::move(directory)), baseName(std::move(baseName))
{
}

CPlayListFile::~CPlayListFile()
{
    // The owner drops the object at the end of a run, also while unwinding;
    // nothing may escape a destructor.
    try {
        if (!written) {
            Write();
        }
    } catch (const std::exception& e) {
        LogError(L"PlayListFile: Could not write playlist ({})", FromUtf8(e.what()));
    }
}

void CPlayListFile::Add(const std::wstring& entry)
{
    entries.push_back(entry);
}

void CPlayListFile::SetProtectedPaths(std::vector<std::wstring> paths)
{
    protectedPaths = std::move(paths);
}

bool CPlayListFile::Fail(const wchar_t* what, const std::wstring& reason)
{
    const std::wstring path = GetPath();
    LogError(L"PlayListFile: Could not {} file {}: {}", what, path, reason);
    failure = path + L": " + reason;
    return false;
}

bool CPlayListFile::Write()
{
    written = true;
    failure.clear();
    namespace fs = std::filesystem;
    const fs::path target = PathFromWide(GetPath());
    std::error_code ec;
    if (fs::exists(target, ec)) {
        for (const std::wstring& source : protectedPaths) {
            std::error_code e;
            if (fs::equivalent(target, PathFromWide(source), e)) {
                return Fail(L"create", L"it would replace the source file " + source);
            }
        }
    }

    std::string content;
    // M3U entries are file names relative to the playlist, as bytes: an
    // entry spells its track exactly as the file system does, also where
    // that is no UTF-8.
    for (const std::wstring& entry : entries) {
        content += PathFromWide(entry).native();
        content += '\n';
    }

    CDirectoryHandle folder;
    COutputFile file;
    int error = folder.Open(PathFromWide(directory).string());
    if (error == 0) {
        error = file.Create(folder.Descriptor());
    }
    if (error != 0) {
        return Fail(L"create", DescribeFileError(error));
    }
    file.Stream().write(content.data(), static_cast<std::streamsize>(content.size()));
    error = file.Commit(target.filename().native());
    if (error != 0) {
        return Fail(L"write", DescribeFileError(error));
    }
    return true;
}
