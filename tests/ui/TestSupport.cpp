/*
 * Implements the shared test helpers. CTempDir creates a unique directory with mkdtemp and removes
 * it recursively on destruction. The environment helpers redirect the XDG directories or set one
 * variable for a scope, and the file helpers read and write whole files in binary mode. A wx
 * assertion handler reports wx assertion failures as non-fatal gtest failures.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

CTempDir::CTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why a writable string is passed.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    m_path = pattern;
}

CTempDir::~CTempDir()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

void IsolateUserDirectories(const std::filesystem::path& root)
{
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
}

CScopedEnv::CScopedEnv(const char* name, const char* value)
    : m_name(name)
{
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    if (m_had) {
        m_old = old;
    }
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

CScopedEnv::~CScopedEnv()
{
    if (m_had) {
        setenv(m_name.c_str(), m_old.c_str(), 1);
    } else {
        unsetenv(m_name.c_str());
    }
}

std::string ReadTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps bytes exact; a file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    // Creates missing parent directories, so tests can place a settings file before the program
    // ever ran.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void InstallWxAssertHandler()
{
    wxSetAssertHandler([](const wxString& file, int line, const wxString& function, const wxString& condition,
                           const wxString& message) {
        // ADD_FAILURE_AT records the failure at wx's file and line and lets the test continue.
        ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion failed in " << function.utf8_str() << ": "
                                              << condition.utf8_str() << " " << message.utf8_str();
    });
}
