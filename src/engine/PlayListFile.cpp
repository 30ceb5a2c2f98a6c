#include "engine/PlayListFile.h"

#include <exception>
#include <fstream>
#include <utility>

#include "base/Log.h"
#include "base/Utf8.h"

CPlayListFile::CPlayListFile(std::wstring directory, std::wstring baseName)
    : directory(std::move(directory)), baseName(std::move(baseName))
{
}

CPlayListFile::~CPlayListFile()
{
    // The owner drops the object at the end of a run, also while unwinding;
    // nothing may escape a destructor.
    try {
        Write();
    } catch (const std::exception& e) {
        LogError(L"PlayListFile: Could not write playlist ({})", FromUtf8(e.what()));
    }
}

void CPlayListFile::Add(const std::wstring& entry)
{
    entries.push_back(entry);
}

bool CPlayListFile::Write() const
{
    const std::wstring path = directory + baseName + L".m3u";
    std::string content;
    // M3U entries are file names relative to the playlist, as bytes: an
    // entry spells its track exactly as the file system does, also where
    // that is no UTF-8.
    for (const std::wstring& entry : entries) {
        content += PathFromWide(entry).native();
        content += '\n';
    }

    std::ofstream file(PathFromWide(path), std::ios::binary | std::ios::trunc);
    if (!file) {
        LogError(L"PlayListFile: Could not create file {}", path);
        return false;
    }
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    file.close();
    if (!file) {
        LogError(L"PlayListFile: Could not write file {}", path);
        return false;
    }
    return true;
}
