#pragma once

#include <filesystem>
#include <string>

// Helpers shared by the GUI-side tests: a private temporary directory and
// keeping wx, GTK and the settings store away from the user's own files.

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Points $XDG_CONFIG_HOME, $XDG_DATA_HOME and $XDG_CACHE_HOME at
// subdirectories of root (not created: whoever writes there creates them),
// so the settings file, GTK's recent files and caches stay in the test's
// own directory.
void IsolateUserDirectories(const std::filesystem::path& root);

// Sets an environment variable (unsets it for nullptr) for the scope and
// restores the old state after.
class CScopedEnv {
public:
    CScopedEnv(const char* name, const char* value);
    ~CScopedEnv();
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_name;
    bool m_had;
    std::string m_old;
};

std::string ReadTextFile(const std::filesystem::path& path);
void WriteTextFile(const std::filesystem::path& path, const std::string& text);

// Turns a failed wxASSERT/wxCHECK in the code under test into a test
// failure (instead of a message box or an abort).
void InstallWxAssertHandler();
