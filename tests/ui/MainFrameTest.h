#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "TestSupport.h"

class CKeyEventProcessor;
class CMainFrame;

namespace loc {
class CLocalStrings;
}

// A GUI test around the whole main window, as the preview and split-run
// tests drive it: user directories of its own with an empty settings store
// (every page shows its defaults), the frame in English, shown, and the
// input a user gives it.
class CMainFrameTest : public CGuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The files as the add-files dialog hands them over (sorted naturally
    // by the frame, then added one by one); returns once the list has
    // scanned them.
    void AddFiles(const std::filesystem::path& directory, const std::vector<std::string>& names);
    // The toolbar slider dragged to a position and let go; the split page
    // follows it.
    void SetTrackLength(int position);

    CTempDir m_dir;
    std::shared_ptr<loc::CLocalStrings> m_strings;
    std::shared_ptr<CKeyEventProcessor> m_keys;
    CMainFrame* m_frame = nullptr;
};
