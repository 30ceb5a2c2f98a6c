#include "ui/Settings.h"

#include <limits>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include "base/Utf8.h"

namespace settings {

namespace {

constexpr const wchar_t* kApplicationName = L"Korvane";
constexpr const wchar_t* kVendorName = L"Brelmark";

// Where the store stands in this run; decides what SetSaveSettings may do.
enum EStoreState {
    ENotOpened,       // before OpenStore
    EOpen,            // opened at start-up and kept
    ERemovedForRun,   // saving was off at start-up: no store
    EReopened,        // the user switched saving on after that: store again
    EClosed,          // after CloseStore: never comes back
};

EStoreState g_state = ENotOpened;

wxConfigBase* Store()
{
    return wxConfigBase::Get(false);
}

wxConfigBase* CreateStore()
{
    // Only the user's own file (no system-wide /etc/Korvane.conf). A
    // missing or unreadable file leaves every key absent; wx would report
    // that in a message box, which a settings file does not deserve.
    wxLogNull noMessageBoxes;
    wxConfigBase* store =
        new wxConfig(kApplicationName, kVendorName, wxEmptyString, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    // Values come back exactly as written: a directory or an artist named
    // "$HOME" or "${x}" is text, not a variable to expand.
    store->SetExpandEnvVars(false);
    return store;
}

void DeleteStore()
{
    // Deleting a wxFileConfig writes its changes; a failure is not reported
    // (no message box at exit either).
    wxLogNull noMessageBoxes;
    delete wxConfigBase::Set(nullptr);
}

void SelectFileLayout()
{
    // ~/.config/Korvane.conf rather than ~/.Korvane; honours $XDG_CONFIG_HOME.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
}

wxString StoreFileName()
{
    SelectFileLayout();
    return wxFileConfig::GetLocalFileName(kApplicationName);
}

wxString WxText(std::wstring_view text)
{
    return wxString(text.data(), text.size());
}

std::wstring ReadString(const wchar_t* key, std::wstring_view defaultValue)
{
    wxConfigBase* store = Store();
    wxString value;
    if (store == nullptr || !store->Read(key, &value)) {
        return std::wstring(defaultValue);
    }
    return value.ToStdWstring();
}

void WriteString(const wchar_t* key, std::wstring_view value)
{
    if (wxConfigBase* store = Store()) {
        store->Write(key, WxText(value));
    }
}

} // namespace

bool HasStore()
{
    return Store() != nullptr;
}

bool Read(const TBoolSetting& setting)
{
    return Read(setting, setting.defaultValue);
}

bool Read(const TBoolSetting& setting, bool defaultValue)
{
    wxConfigBase* store = Store();
    bool value = defaultValue;
    if (store == nullptr || !store->Read(setting.key, &value)) {
        return defaultValue;
    }
    return value;
}

int Read(const TIntSetting& setting)
{
    return Read(setting, setting.defaultValue);
}

int Read(const TIntSetting& setting, int defaultValue)
{
    wxConfigBase* store = Store();
    long value = 0;
    if (store == nullptr || !store->Read(setting.key, &value)) {
        return defaultValue;
    }
    // Stored as 32-bit numbers; anything wider was not written by us.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

std::wstring Read(const TStringSetting& setting)
{
    return ReadString(setting.key, setting.defaultValue);
}

std::wstring Read(const TStringSetting& setting, std::wstring_view defaultValue)
{
    return ReadString(setting.key, defaultValue);
}

std::wstring Read(const TResolvedStringSetting& setting, std::wstring_view defaultValue)
{
    return ReadString(setting.key, defaultValue);
}

void Write(const TBoolSetting& setting, bool value)
{
    if (wxConfigBase* store = Store()) {
        store->Write(setting.key, value);
    }
}

void Write(const TIntSetting& setting, int value)
{
    if (wxConfigBase* store = Store()) {
        store->Write(setting.key, static_cast<long>(value));
    }
}

void Write(const TStringSetting& setting, std::wstring_view value)
{
    WriteString(setting.key, value);
}

void Write(const TResolvedStringSetting& setting, std::wstring_view value)
{
    WriteString(setting.key, value);
}

void OpenStore()
{
    SelectFileLayout();
    DeleteStore();
    wxConfigBase::Set(CreateStore());
    wxConfigBase::DontCreateOnDemand();
    g_state = EOpen;
}

bool ApplySaveSettingsSwitch()
{
    if (g_state != EOpen) {
        return HasStore();
    }
    if (Read(kOptionsSaveSettings)) {
        return true;
    }
    DeleteStore();
    g_state = ERemovedForRun;
    return false;
}

void SetSaveSettings(bool save)
{
    if (save && g_state == ERemovedForRun) {
        // Read from the file again: it holds the last saved run, and every
        // window overwrites its keys at exit.
        wxConfigBase::Set(CreateStore());
        g_state = EReopened;
    } else if (!save && g_state == EReopened) {
        // Nothing has been written to it yet: windows write only while they
        // are destroyed.
        DeleteStore();
        g_state = ERemovedForRun;
    }
}

void CloseStore()
{
    if (HasStore()) {
        // wxFileConfig does not create the directory of its file, and a
        // fresh account may have no ~/.config yet. Made as the XDG base
        // directory rules ask: 0700, when about to write.
        const wxFileName file(StoreFileName());
        if (!file.DirExists()) {
            wxLogNull noMessageBoxes;
            wxFileName::Mkdir(file.GetPath(), 0700, wxPATH_MKDIR_FULL);
        }
    }
    DeleteStore();
    g_state = EClosed;
}

std::filesystem::path StoreFilePath()
{
    return PathFromWide(StoreFileName().ToStdWstring());
}

} // namespace settings
