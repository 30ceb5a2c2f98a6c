#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The per-user settings store: wxWidgets' process-wide configuration object
// (a wxFileConfig on Linux, $XDG_CONFIG_HOME/Korvane.conf, by default
// ~/.config/Korvane.conf), application "Korvane", vendor "Brelmark".
//
// Every window reads its own keys when it is built and writes them when it
// is destroyed, through Read and Write below. Both test for a store first:
// without one, Read returns the default and Write does nothing. The store is
// absent for the rest of a run that started with "/Options/SaveSettings"
// false (unless the user switches saving on, see SetSaveSettings) and after
// CloseStore. All of this runs on the GUI thread only.

namespace settings {

// A key with a fixed default, used when the key is absent or there is no
// store. The key is the full path "/Group/Name".
struct TBoolSetting {
    const wchar_t* key;
    bool defaultValue;
};

// Stored as a decimal number; 32-bit, like the original store's values.
struct TIntSetting {
    const wchar_t* key;
    int defaultValue;
};

struct TStringSetting {
    const wchar_t* key;
    const wchar_t* defaultValue;
};

// Where the default of a string key comes from when only its owner can know
// it at run time. Such a key has no Read without a default: the owner passes
// it (the catalog text, the documents directory, the system language).
enum class EDefault {
    DocumentsDirectory,  // wxStandardPaths::GetDocumentsDir()
    CatalogText,         // the catalog text numbered catalogId, current language
    SystemLanguage,      // GetSystemLanguage() (ui/SystemLanguage.h)
};

struct TResolvedStringSetting {
    const wchar_t* key;
    EDefault defaultFrom;
    int catalogId = -1;  // only for EDefault::CatalogText
};

// The complete key table. Owners, and the order in which each owner writes
// its keys, are those of the windows that hold the controls.

// Main frame. Writes Version, DestinationDirectory, SourceDirectory, then
// the toolbar's TrackLengthSlider.
inline constexpr TResolvedStringSetting kGeneralDestinationDirectory{
    L"/General/DestinationDirectory", EDefault::DocumentsDirectory};
inline constexpr TResolvedStringSetting kGeneralSourceDirectory{
    L"/General/SourceDirectory", EDefault::DocumentsDirectory};
// The preview: the folder of the CUE sheet saved or opened last.
inline constexpr TResolvedStringSetting kPreviewPlanDirectory{
    L"/Preview/PlanDirectory", EDefault::DocumentsDirectory};
// Written only (the full version string, catalog text 4); never read.
inline constexpr TStringSetting kGeneralVersion{L"/General/Version", L""};

// Split options page (the main frame writes TrackLengthSlider too, first).
// Slider position 0..97; 17 is 10 minutes.
inline constexpr TIntSetting kSplitOptionsTrackLengthSlider{L"/SplitOptions/TrackLengthSlider", 17};
// Preset index 0..5 (4 is "Custom Settings", 5 "Chapters").
inline constexpr TIntSetting kSplitOptionsPreset{L"/SplitOptions/Preset", 0};
inline constexpr TBoolSetting kSplitOptionsSilenceDetection{L"/SplitOptions/SilenceDetection", true};
// Index into the noise level choice; 3 ("automatic") as the default preset has it.
inline constexpr TIntSetting kSplitOptionsNoiseLevel{L"/SplitOptions/NoiseLevel", 3};
// Minimum silence duration in milliseconds, 0..4000.
inline constexpr TIntSetting kSplitOptionsSilenceDuration{L"/SplitOptions/SilenceDuration", 1400};
inline constexpr TBoolSetting kSplitOptionsInsertSilence{L"/SplitOptions/InsertSilence", false};
// With the Chapters preset: chapters longer than the track length are cut in pauses too.
inline constexpr TBoolSetting kSplitOptionsSplitLongChapters{L"/SplitOptions/SplitLongChapters", false};
// With the Chapters preset and a book that has chapter marks: find the
// chapters in the speech instead of cutting at the marks.
inline constexpr TBoolSetting kSplitOptionsFindChapters{L"/SplitOptions/FindChapters", false};
// Chapters found in the speech: English headings are recognised and title
// their tracks; off, the chapters are numbered by their place.
inline constexpr TBoolSetting kSplitOptionsRecognizeHeadings{L"/SplitOptions/RecognizeHeadings", true};
// With the Chapters preset and the book's marks: each mark moves into the
// nearest pause within SnapSeconds (1..600).
inline constexpr TBoolSetting kSplitOptionsSnapMarks{L"/SplitOptions/SnapMarks", false};
inline constexpr TIntSetting kSplitOptionsSnapSeconds{L"/SplitOptions/SnapSeconds", 5};
// Where pauses are sought: the longest pause within BestPauseMinutes
// (1..30) after the track length takes the cut, not the first one.
inline constexpr TBoolSetting kSplitOptionsBestPause{L"/SplitOptions/BestPause", false};
inline constexpr TIntSetting kSplitOptionsBestPauseMinutes{L"/SplitOptions/BestPauseMinutes", 1};

// ID3 tag page.
inline constexpr TBoolSetting kId3TagOptionsDefaultSettings{L"/Id3TagOptions/DefaultSettings", true};
// Catalog text 125 "Speech".
inline constexpr TResolvedStringSetting kId3TagOptionsGenre{
    L"/Id3TagOptions/Genre", EDefault::CatalogText, 125};
inline constexpr TStringSetting kId3TagOptionsArtist{L"/Id3TagOptions/Artist", L""};
inline constexpr TStringSetting kId3TagOptionsComment{L"/Id3TagOptions/Comment", L""};
inline constexpr TBoolSetting kId3TagOptionsCreateTag{L"/Id3TagOptions/CreateTag", true};
// 0 ID3v1.1, 1 ID3v2.3, 2 both.
inline constexpr TIntSetting kId3TagOptionsVersion{L"/Id3TagOptions/Version", 1};
// Catalog text 22 "Track".
inline constexpr TResolvedStringSetting kId3TagOptionsTitle{
    L"/Id3TagOptions/Title", EDefault::CatalogText, 22};
inline constexpr TBoolSetting kId3TagOptionsTitleProposal{L"/Id3TagOptions/TitleProposal", false};
// 0 no leading zeros .. 3 four digits.
inline constexpr TIntSetting kId3TagOptionsTrackNumberFormat{L"/Id3TagOptions/TrackNumberFormat", 2};
// 0 at the beginning, 1 at the end.
inline constexpr TIntSetting kId3TagOptionsTrackNumberPosition{L"/Id3TagOptions/TrackNumberPosition", 1};
inline constexpr TStringSetting kId3TagOptionsAlbum{L"/Id3TagOptions/Album", L""};
inline constexpr TBoolSetting kId3TagOptionsAlbumProposal{L"/Id3TagOptions/AlbumProposal", false};
inline constexpr TBoolSetting kId3TagOptionsCopyCover{L"/Id3TagOptions/CopyCover", true};
inline constexpr TBoolSetting kId3TagOptionsTrackTotal{L"/Id3TagOptions/TrackTotal", false};

// Options page. Writes the eight booleans in this order, then Language.
// SaveSettings is also read by the application at start-up.
inline constexpr TBoolSetting kOptionsSaveSettings{L"/Options/SaveSettings", false};
inline constexpr TBoolSetting kOptionsMergeBeforeSplit{L"/Options/MergeBeforeSplit", true};
inline constexpr TBoolSetting kOptionsSplitAllFilesSeparately{L"/Options/SplitAllFilesSeparately", false};
inline constexpr TBoolSetting kOptionsCreatePlayListFile{L"/Options/CreatePlayListFile", false};
inline constexpr TBoolSetting kOptionsCreateSplitSubDir{L"/Options/CreateSplitSubDir", false};
inline constexpr TBoolSetting kOptionsDefaultDstIsSrcDir{L"/Options/DefaultDstIsSrcDir", false};
inline constexpr TBoolSetting kOptionsEvenLoudness{L"/Options/EvenLoudness", false};
inline constexpr TBoolSetting kOptionsReplayGain{L"/Options/ReplayGain", false};
// Two-letter ISO 639 code.
inline constexpr TResolvedStringSetting kOptionsLanguage{L"/Options/Language", EDefault::SystemLanguage};

// ---- Reading and writing (every window) ----

// Whether a store exists. The main frame logs which case it met.
bool HasStore();

// The stored value, or the key's default (or the given one) when the key is
// absent, unreadable as the type, or there is no store. Values are not
// range-checked here: the owning control clamps what it cannot show.
bool Read(const TBoolSetting& setting);
bool Read(const TBoolSetting& setting, bool defaultValue);
int Read(const TIntSetting& setting);
int Read(const TIntSetting& setting, int defaultValue);
std::wstring Read(const TStringSetting& setting);
std::wstring Read(const TStringSetting& setting, std::wstring_view defaultValue);
std::wstring Read(const TResolvedStringSetting& setting, std::wstring_view defaultValue);

// Stores the value; nothing without a store. The file is written when the
// store is closed. Booleans are stored as 0 or 1.
void Write(const TBoolSetting& setting, bool value);
void Write(const TIntSetting& setting, int value);
void Write(const TStringSetting& setting, std::wstring_view value);
void Write(const TResolvedStringSetting& setting, std::wstring_view value);

// ---- Life of the store (the application object, and the options page) ----

// Start-up, before the main frame exists: creates the store, installs it as
// the process-wide wxConfigBase and switches off wx's on-demand creation, so
// that once the store is gone no later access brings one back behind our
// back. Selects the XDG file layout first, so the file is
// $XDG_CONFIG_HOME/Korvane.conf.
void OpenStore();

// After the main frame is shown: reads "/Options/SaveSettings" (false when
// absent) and, when false, removes the store for this run. Returns whether
// the store is kept.
bool ApplySaveSettingsSwitch();

// The options page calls this whenever the user changes "Save settings and
// remember directories" (not when it loads the value).
//
// Switching saving on in a run that started with it off brings the store
// back at once (read from the file again, so it holds the last saved run's
// values); the windows then write their keys at exit as in a run that
// started with saving on, "/Options/SaveSettings" = true included, and the
// next start keeps the store. Switching it off again in the same run
// removes that store once more before anything was written to it.
//
// Switching saving off in a run that started with it on changes nothing
// now: this run's values, "/Options/SaveSettings" = false among them, are
// written at exit, and the next start removes the store.
void SetSaveSettings(bool save);

// Exit: detaches the store and deletes it, which writes the file. Failures
// to write are not reported. Safe without a store.
void CloseStore();

// The file the store reads and writes ($XDG_CONFIG_HOME/Korvane.conf).
std::filesystem::path StoreFilePath();

} // namespace settings
