/*
 * Turns the options of a single-book split into TSplitRunSettings and drives one CSplitRun to its
 * end, printing as it goes. DeclareSplitOptions binds each option to a string or flag field.
 * MakeSplitOptionSettings validates those fields, applying the preset first and then each option
 * that was given. MakeSplitRunSettings adds the ordered source list and the first file's album and
 * artist. The caller then runs PreparePlan (CUE marks, snapping), RunSplitCommand (the split
 * itself, with events pumped on the calling thread until it finishes) and SavePlan (the resulting
 * tracks as a CUE sheet), in that order. The Describe, Summarize and warning functions build the
 * English lines those steps print.
 */
#include "cli/SplitCommand.h"

#include <array>
#include <charconv>
#include <cmath>
#include <chrono>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <fmt/ostream.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "cli/InterruptGuard.h"
#include "detection/DetectorFactory.h"
#include "engine/NumericalStringCompare.h"
#include "engine/ThreadPool.h"
#include "engine/WorkQueue.h"
#include "localization/LocalStrings.h"
#include "metadata/SourceTags.h"
#include "plan/PlanSheet.h"

namespace {

constexpr const char* kProgram = "korvane-split";

// Catalog texts of the defaults, as the tag page has them.
constexpr int kTextTrack = 22;
constexpr int kTextSpeech = 125;

// The presets of the split options page, by name.
struct TPreset {
    // The preset name, matched exactly against --preset.
    const char* name;
    bool silenceDetection;
    int noiseLevel;
    std::uint32_t minimumSilenceMs;
    // When set, the track length starts at kShortestTrackLength instead of kDefaultTrackLength.
    bool shortestTracks;  // the page moves its track-length slider to 0: 5 s
    bool insertSilence;
};

// Looked up by exact name. Each field seeds one setting, which a given option may then override.
// "time" has detection off, so its minimum silence ends up 0 either way.
constexpr std::array<TPreset, 4> kPresets = {{
    {"audiobook", true, kNoiseLevelAutomatic, 1400, false, false},
    {"podcast", true, kNoiseLevelAutomatic, 800, false, true},
    {"time", false, kNoiseLevelMedium, 0, false, false},
    {"pause", true, kNoiseLevelAutomatic, 2500, true, false},
}};

// The track length of the page's default slider position, and of position 0.
constexpr std::uint32_t kDefaultTrackLength = 600;
// The track length of a preset with shortestTracks: for "pause" it is 5 s, so nearly every pause
// over 2500 ms can take a cut.
constexpr std::uint32_t kShortestTrackLength = 5;
// A gain beyond this moves every granule to a limit of global_gain.
constexpr double kMaxGainDb = 60.0;
// Longer tracks than a day are no use; the detector counts in 32-bit ms.
constexpr std::uint32_t kMaxTrackLength = 86'400;
constexpr std::uint32_t kMaxMinimumSilence = 4000;
// Marks further off than ten minutes are no marks to snap.
constexpr std::uint32_t kMaxSnapSeconds = 600;
constexpr std::uint32_t kMaxBestPauseMinutes = 60;

// The position in this array becomes noiseLevelIndex: "low" is 0, "medium" 1, "high" 2, "auto" 3.
constexpr std::array<const char*, 4> kNoiseNames = {"low", "medium", "high", "auto"};

// from_chars rejects signs, blanks and values above 2^32-1, and the end check rejects trailing
// text. So "12s", " 5", "+5" and "-1" all give nullopt.
std::optional<std::uint32_t> ParseNumber(const std::string& text)
{
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseDecimal(const std::string& text)
{
    double value = 0;
    // A leading '+' is skipped by hand, since from_chars does not take it: "+1.5" gives 1.5 and
    // "-3" keeps its sign. Infinity and NaN are refused by the isfinite check.
    const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The progress bar on standard error, redrawn when the percent changes.
class CProgressBar {
public:
    CProgressBar(std::ostream& err, bool enabled) : err(err), enabled(enabled) {}

    // Redraws only when the percent or the file name changes, so repeated progress events with the
    // same value write nothing.
    void Show(int percent, const std::string& file)
    {
        if (!enabled || (percent == shown && file == shownFile)) {
            return;
        }
        shown = percent;
        shownFile = file;
        constexpr int kWidth = 30;
        // With 30 columns, 50% fills 15 with '#' and leaves 15 as '-'.
        const int filled = percent * kWidth / 100;
        // "\r\033[K" goes back to column 0 and erases the line, so each drawing replaces the one
        // before.
        fmt::print(err, "\r\033[K[{}{}] {:3}%  {}", std::string(static_cast<std::size_t>(filled), '#'),
                   std::string(static_cast<std::size_t>(kWidth - filled), '-'), percent, file);
        err.flush();
    }

    // Before any other output: the line is cleared and redrawn later.
    void Clear()
    {
        // A shown value of -1 means no bar is on screen. Resetting it also forces the next Show to
        // redraw, even with the same percent and file.
        if (enabled && shown >= 0) {
            fmt::print(err, "\r\033[K");
            err.flush();
            shown = -1;
        }
    }

private:
    std::ostream& err;
    bool enabled;
    int shown = -1;
    std::string shownFile;
};

} // namespace

// Builds one report line per track: start and length to the millisecond, why the track ended, and,
// for a found chapter, its title and how it was found.
std::string DescribeTrack(const TTrackReport& track)
{
    // Adds milliseconds to FormatTrackTime's text from 100 ns units: 12,345,678 units give ".234".
    auto time = [](std::uint64_t units) {
        return fmt::format("{}.{:03}", ToUtf8(FormatTrackTime(units)), units / 10'000 % 1000);
    };
    std::string cut;
    switch (static_cast<ECutKind>(track.cutKind)) {
    case ECutPause:
        // The pause is shown in tenths, truncated: 1875 ms gives "1.8 s".
        cut = fmt::format("cut in a pause of {}.{} s", track.pauseMs / 1000, track.pauseMs / 100 % 10);
        break;
    case ECutTrackLength:
        cut = "cut at the track length";
        break;
    case ECutEndOfInput:
        cut = "end of input";
        break;
    case ECutChapter:
        cut = "cut at a chapter mark";
        break;
    case ECutCueMark:
        cut = "cut at a CUE sheet mark";
        break;
    case ECutFoundMark:
        cut = "cut at a chapter break found in the speech";
        break;
    case ECutHandMark:
        cut = "cut placed by hand";
        break;
    }
    // A cutKind outside the listed kinds leaves the text empty; it is then shown as a plain "cut".
    if (cut.empty()) {
        cut = "cut";
    }
    std::string chapter;
    if (!track.chapterFoundBy.empty()) {
        chapter = fmt::format("; chapter \"{}\" ({})", ToUtf8(track.title), ToUtf8(track.chapterFoundBy));
    }
    return fmt::format("start {}, length {}, {}{}", time(track.start), time(track.length), cut, chapter);
}

// Builds the --even-loudness line for one source: its measured level and peak, and the gain chosen
// for it.
std::string DescribeLoudness(const std::wstring& fileName, const TSourceLoudness& loudness)
{
    if (!loudness.measured) {
        return fmt::format("Loudness of {}: could not be measured; gain 0.0 dB", ToUtf8(fileName));
    }
    // A level at or below -200 LUFS is shown as silent. The peak is converted from a linear value
    // with 20·log10, so 0.5 gives -6.0 dBFS, and a zero peak gives "none".
    const std::string level =
        loudness.lufs <= -200.0 ? std::string("silent") : fmt::format("{:.1f} LUFS", loudness.lufs);
    const std::string peak =
        loudness.peak > 0 ? fmt::format("{:.1f} dBFS", 20 * std::log10(loudness.peak)) : std::string("none");
    // The gain is steps × 1.5 dB, so 3 steps give "+4.5 dB (3 steps)". "step" stays singular only
    // for +1 and -1.
    return fmt::format("Loudness of {}: {}, peak {}; gain {:+.1f} dB ({} step{}){}", ToUtf8(fileName), level, peak,
                       loudness.gainSteps * 1.5, loudness.gainSteps,
                       std::abs(loudness.gainSteps) == 1 ? "" : "s",
                       loudness.heldBack ? ", held back to avoid clipping" : "");
}

// The chapter part is left out when no cut fell at a chapter mark. Track and pause-cut counts take
// an "s" unless they are 1.
std::string SummarizeTracks(const TCutSummary& summary)
{
    const std::string chapters =
        summary.cutsAtChapters == 0 ? "" : fmt::format(", {} at chapter marks", summary.cutsAtChapters);
    return fmt::format("{} track{}, shortest {}, longest {}; {} cut{} in pauses, {} at the track length{}.",
                       summary.tracks, summary.tracks == 1 ? "" : "s", ToUtf8(FormatTrackTime(summary.shortest)),
                       ToUtf8(FormatTrackTime(summary.longest)), summary.cutsInPauses,
                       summary.cutsInPauses == 1 ? "" : "s", summary.cutsAtTrackLength, chapters);
}

namespace {

// Joins the tracks picked by index as "file (length)", separated by commas.
std::string NamesWithLengths(const std::vector<TTrackReport>& tracks, const std::vector<std::size_t>& indexes)
{
    std::string names;
    for (const std::size_t i : indexes) {
        names += fmt::format("{}{} ({})", names.empty() ? "" : ", ", ToUtf8(FileNameOfPath(tracks[i].path)),
                             ToUtf8(FormatTrackTime(tracks[i].length)));
    }
    return names;
}

} // namespace

// Returns an empty string when every cut that was due found a pause. Otherwise it names the tracks
// the summary marked and the wanted length.
std::string NoPauseWarning(const std::vector<TTrackReport>& tracks, const TCutSummary& summary,
                           std::uint32_t trackLengthSeconds)
{
    if (summary.noPause.empty()) {
        return "";
    }
    // Seconds become 100 ns units, widened to 64 bits first: 86,400 s is 8.64×10^11 units, far
    // beyond 32 bits.
    const std::uint64_t wanted = std::uint64_t{trackLengthSeconds} * 10'000'000;
    return fmt::format("no pause found where a cut was due: {} {} much longer than the wanted {}; a shorter "
                       "--min-silence or another --noise level may find one",
                       NamesWithLengths(tracks, summary.noPause), summary.noPause.size() == 1 ? "is" : "are",
                       ToUtf8(FormatTrackTime(wanted)));
}

// Returns an empty string when the summary lists no long chapters. Otherwise it names those tracks
// and points to --split-long-chapters.
std::string LongChaptersNote(const std::vector<TTrackReport>& tracks, const TCutSummary& summary,
                             std::uint32_t trackLengthSeconds)
{
    if (summary.longChapters.empty()) {
        return "";
    }
    const std::uint64_t wanted = std::uint64_t{trackLengthSeconds} * 10'000'000;
    return fmt::format("chapters much longer than the wanted {}: {}; --split-long-chapters cuts them in pauses too",
                       ToUtf8(FormatTrackTime(wanted)), NamesWithLengths(tracks, summary.longChapters));
}

// Only binds option names to fields. Values stay text until MakeSplitOptionSettings checks them,
// so a bad number is reported there with its option name.
void DeclareSplitOptions(CCommandLine& commandLine, TSplitCommandOptions& o)
{
    commandLine.AddValue('o', "output", "DIR", "write the tracks into DIR (default: the current directory)", o.output);
    commandLine.AddValue(0, "preset", "NAME", "audiobook (default), podcast, time or pause; see below", o.preset);
    commandLine.AddValue(0, "track-length", "SECONDS", "wanted track length (default 600; pause preset 5)",
                         o.trackLength);
    commandLine.AddValue(0, "noise", "LEVEL", "what counts as silence: low, medium, high or auto", o.noise);
    commandLine.AddValue(0, "min-silence", "MS", "a pause must be longer than MS ms to take a cut (0 to 4000)",
                         o.minSilence);
    commandLine.AddFlag(0, "no-silence", "cut exactly at the track length, without looking for pauses",
                        o.noSilence);
    commandLine.AddFlag(0, "separate", "split each file on its own (default: tracks run on across files)",
                        o.separate);
    commandLine.AddFlag(0, "insert-silence", "put about a second of silence before and after each cut",
                        o.insertSilence);
    commandLine.AddFlag(0, "playlist",
                        "also write PREFIX.m3u listing the tracks (empty prefix: ALBUM.m3u or Playlist.m3u)",
                        o.playlist);
    commandLine.AddValue(0, "prefix", "TEXT", "first part of the track file names (default \"Track\")", o.prefix);
    commandLine.AddValue(0, "tags", "KIND", "ID3 tags to write: none, v1, v2 (default) or both", o.tags);
    commandLine.AddValue(0, "title", "TEXT", "title of the tracks, numbered (default \"Track\")", o.title);
    commandLine.AddValue(0, "album", "TEXT", "album of the tracks (default: the first file's album)", o.album);
    commandLine.AddValue(0, "artist", "TEXT", "artist (author) of the tracks (default: the first file's)",
                         o.artist);
    commandLine.AddValue(0, "genre", "TEXT", "genre of the ID3v2 tag (default \"Speech\")", o.genre);
    commandLine.AddValue(0, "comment", "TEXT", "comment of the tracks", o.comment);
    commandLine.AddFlag(0, "no-cover", "do not copy the first file's cover picture into the tracks", o.noCover);
    commandLine.AddFlag(0, "track-total", "track numbers with the total in the ID3v2 tag (\"3/12\")", o.trackTotal);
    commandLine.AddFlag(0, "chapters", "cut at the chapter marks (ID3v2 chapters or FILE.cue); titles from them",
                        o.chapters);
    commandLine.AddFlag(0, "split-long-chapters",
                        "with --chapters or --cue: cut chapters longer than the track length in pauses too",
                        o.splitLongChapters);
    commandLine.AddValue(0, "best-pause-within", "MINUTES",
                         "the longest pause within MINUTES after the track length takes the cut, not the first",
                         o.bestPauseWithin);
    commandLine.AddValue(0, "cue", "SHEET",
                         "cut at the marks of the CUE sheet SHEET (a saved plan) instead of the files' own chapters",
                         o.cue);
    commandLine.AddValue(0, "save-cue", "SHEET",
                         "write the tracks (planned, with --dry-run) as the CUE sheet SHEET; --cue splits so again",
                         o.saveCue);
    commandLine.AddValue(0, "snap", "SECONDS",
                         "with --chapters or --cue: move each mark into the nearest pause within SECONDS",
                         o.snap);
    commandLine.AddFlag(0, "find-chapters",
                        "cut at chapters found in the speech: a long pause, a short spoken heading, a pause; "
                        "English headings name the tracks",
                        o.findChapters);
    commandLine.AddFlag(0, "no-heading-recognition",
                        "with --find-chapters: from the pauses alone, numbered by place (books not in English)",
                        o.noHeadingRecognition);
    commandLine.AddFlag(0, "full-analysis",
                        "decode every frame to find the pauses (slower; to compare with the default, which "
                        "decodes as few as the cuts need)",
                        o.fullAnalysis);
    commandLine.AddValue(0, "gain", "DB",
                         "change the loudness of every track by DB (whole 1.5 dB steps, -60 to 60), "
                         "without re-encoding",
                         o.gain);
    commandLine.AddFlag(0, "even-loudness",
                        "bring each file near -18 LUFS in whole 1.5 dB steps, without re-encoding", o.evenLoudness);
    commandLine.AddFlag(0, "replaygain", "write ReplayGain track and album tags (ID3v2), measured on the tracks",
                        o.replayGain);
    commandLine.AddValue(0, "digits", "N", "digits of the track numbers, 1 to 4 (default 3)", o.digits);
    commandLine.AddFlag(0, "keep-order", "split the files in the order given (default: natural order of names)",
                        o.keepOrder);
    commandLine.AddFlag('q', "quiet", "print only errors", o.quiet);
    commandLine.AddFlag(0, "overwrite", "replace track files an earlier run left in DIR (default: refuse to start)",
                        o.overwrite);
    commandLine.AddFlag('n', "dry-run", "analyse as a split would and list the planned tracks; write nothing",
                        o.dryRun);
}

// One block of notes, inserted into the help text after the option list.
std::string SplitHelpNotes()
{
    return "Presets (options given after them change single values):\n"
           "  audiobook  pauses over 1400 ms, noise level auto\n"
           "  podcast    pauses over 800 ms, noise level auto, silence inserted at the cuts\n"
           "  time       cuts exactly at the track length\n"
           "  pause      cuts at each pause over 2500 ms, noise level auto, as short tracks\n"
           "             as possible (5 s)\n"
           "\n"
           "Chapters: with --chapters each chapter mark of the files (ID3v2 CHAP frames,\n"
           "else a CUE sheet of the same name, book.cue beside book.mp3) starts a track\n"
           "at the nearest frame, titled as the chapter; chapters of merged files are\n"
           "counted on across them. The track length then matters only with\n"
           "--split-long-chapters.\n"
           "With --find-chapters (for books without marks) the chapters are found in\n"
           "the speech: a pause long for this book, a short announcement, another\n"
           "pause. Each track starts in the pause before its heading; an English\n"
           "heading heard by pocketsphinx (pocketsphinx-en-us) names it (\"Chapter 7\"),\n"
           "else it is numbered by its place. --dry-run tells how each was found.\n"
           "\n"
           "Plans: --save-cue SHEET writes the tracks of a run (or of a --dry-run) as a\n"
           "CUE sheet, one FILE per source and INDEX 01 at each track's first frame;\n"
           "edit it, then --cue SHEET cuts at its marks alone and gives the same tracks,\n"
           "frame for frame. --snap SECONDS moves each chapter mark into the nearest\n"
           "pause within SECONDS (where a pause cut would go) and says which moved.\n"
           "\n"
           "Loudness: --gain and --even-loudness change the global_gain field of every\n"
           "MPEG Layer III granule (1.5 dB a step), as mp3gain does, and nothing else;\n"
           "the audio is not re-encoded. --even-loudness measures each FILE (EBU R128)\n"
           "first and gives it the steps that bring it nearest -18 LUFS, fewer where\n"
           "its peaks would clip. Layer I and II files keep their loudness.\n"
           "\n"
           "Noise levels: low, medium and high count fixed levels of background noise\n"
           "as silence. With auto (the presets' level), Korvane listens to the last minute\n"
           "of the recording and puts the line between silence and speech between its\n"
           "background noise and its voices, so it finds the pauses also in quiet or\n"
           "hissing recordings.\n"
           "\n"
           "Exit status: 0 when every file was split; 2 for a usage error; 3 if the\n"
           "destination does not exist, 4 if it cannot be read; 5 if a FILE does not\n"
           "exist, 6 if it cannot be opened or is no regular file; 7 if DIR holds a\n"
           "track file already (see --overwrite); 8 if the --cue sheet cannot be read or\n"
           "names a file that is not split, or the --save-cue sheet cannot be written;\n"
           "11 cancelled, 12 read error, 13 write\n"
           "error, 15 corrupt input or no track written, 16 split engine error,\n"
           "17 unexpected error, 18 decoder error, 19 no pause found within two hours.\n";
}

// Builds the complete settings of a single-book run from the options and the FILE operands. On an
// error it returns the message, and settings holds only what was filled before the failing check.
std::string MakeSplitRunSettings(const TSplitCommandOptions& o, const CCommandLine& commandLine,
                                 const std::vector<std::string>& files, const loc::CLocalStrings& strings,
                                 TSplitRunSettings& settings)
{
    // The settings are reset first so nothing from an earlier call survives.
    settings = TSplitRunSettings{};
    if (files.empty()) {
        return "no FILE given";
    }
    const std::string error = MakeSplitOptionSettings(o, commandLine, strings, settings);
    if (!error.empty()) {
        return error;
    }
    TId3TagOptions& tags = settings.tagOptions;
    for (const std::string& file : files) {
        settings.sourcePaths.push_back(WideFromNative(file));
    }
    // Natural order puts "Part 2" before "Part 10". With --keep-order the operands stay as typed.
    if (!o.keepOrder) {
        SortNumerically(settings.sourcePaths);
    }
    // The first source after ordering supplies the album and artist. It is read only if one of the
    // two was not given, and a given value wins even when empty.
    if (!commandLine.WasGiven("album") || !commandLine.WasGiven("artist")) {
        // Held through a pointer to const so the run reuses the same tags instead of reading the
        // file again.
        auto source = std::make_shared<const TSourceTags>(ReadSourceTags(settings.sourcePaths.front()));
        if (!commandLine.WasGiven("album")) {
            tags.album = source->album;
        }
        if (!commandLine.WasGiven("artist")) {
            tags.artist = source->artist;
        }
        // The run takes them from here: a tag is read once per run.
        settings.firstSourceTags = std::move(source);
    }
    return "";
}

// Validates every split option except the file list and fills the matching settings. The first
// problem found is returned as a usage message.
std::string MakeSplitOptionSettings(const TSplitCommandOptions& o, const CCommandLine& commandLine,
                                    const loc::CLocalStrings& strings, TSplitRunSettings& settings)
{
    const TPreset* preset = nullptr;
    // There is no break, but the preset names differ, so at most one matches.
    for (const TPreset& p : kPresets) {
        if (o.preset == p.name) {
            preset = &p;
        }
    }
    if (preset == nullptr) {
        return "invalid value '" + o.preset + "' for --preset (audiobook, podcast, time or pause)";
    }
    // The preset fills the starting values. Each option that was given then overrides its value
    // below.
    bool detection = preset->silenceDetection;
    settings.noiseLevelIndex = preset->noiseLevel;
    settings.minimumSilenceMs = preset->minimumSilenceMs;
    settings.trackLengthSeconds = preset->shortestTracks ? kShortestTrackLength : kDefaultTrackLength;
    settings.insertSilence = preset->insertSilence;

    if (commandLine.WasGiven("track-length")) {
        const auto value = ParseNumber(o.trackLength);
        if (!value || *value < 1 || *value > kMaxTrackLength) {
            return "invalid value '" + o.trackLength + "' for --track-length (seconds, 1 to 86400)";
        }
        settings.trackLengthSeconds = *value;
    }
    if (commandLine.WasGiven("noise")) {
        bool found = false;
        for (std::size_t i = 0; i < kNoiseNames.size(); ++i) {
            if (o.noise == kNoiseNames[i]) {
                settings.noiseLevelIndex = static_cast<int>(i);
                found = true;
            }
        }
        if (!found) {
            return "invalid value '" + o.noise + "' for --noise (low, medium, high or auto)";
        }
    }
    // --min-silence turns detection on, even under the time preset. --no-silence, tested next,
    // turns it off again, so --no-silence wins.
    if (commandLine.WasGiven("min-silence")) {
        const auto value = ParseNumber(o.minSilence);
        if (!value || *value > kMaxMinimumSilence) {
            return "invalid value '" + o.minSilence + "' for --min-silence (milliseconds, 0 to 4000)";
        }
        settings.minimumSilenceMs = *value;
        detection = true;
    }
    if (o.noSilence) {
        detection = false;
    }
    // Switching detection off reaches the settings only as a minimum silence of 0.
    if (!detection) {
        settings.minimumSilenceMs = 0;
    }
    // This flag can turn silence insertion on but never off, so the podcast preset always keeps
    // it.
    if (o.insertSilence) {
        settings.insertSilence = true;
    }
    settings.mergeBeforeSplit = !o.separate;
    settings.createPlaylist = o.playlist;
    settings.dryRun = o.dryRun;
    settings.fullAnalysis = o.fullAnalysis;

    // --digits is parsed even when not given, so its field's initial value must pass the 1 to 4
    // check.
    const auto digits = ParseNumber(o.digits);
    if (!digits || *digits < 1 || *digits > 4) {
        return "invalid value '" + o.digits + "' for --digits (1 to 4)";
    }
    TId3TagOptions& tags = settings.tagOptions;
    tags.trackNumberDigits = static_cast<int>(*digits);
    if (o.tags == "none") {
        tags.createTags = false;
    } else if (o.tags == "v1" || o.tags == "v2" || o.tags == "both") {
        tags.createTags = true;
        // v1 maps to 0, v2 to 1, both to 2.
        tags.version = o.tags == "v1" ? 0 : o.tags == "v2" ? 1 : 2;
    } else {
        return "invalid value '" + o.tags + "' for --tags (none, v1, v2 or both)";
    }
    tags.trackNumberPosition = 1;
    // The title and the file prefix both default to the same catalog text, kTextTrack.
    tags.title = commandLine.WasGiven("title") ? FromUtf8(o.title) : strings.Get(kTextTrack);
    tags.genre = commandLine.WasGiven("genre") ? FromUtf8(o.genre) : strings.Get(kTextSpeech);
    // The album and artist are set from the options here, possibly empty. MakeSplitRunSettings
    // replaces whichever was not given with the first file's tag.
    tags.album = FromUtf8(o.album);
    tags.artist = FromUtf8(o.artist);
    tags.comment = FromUtf8(o.comment);
    tags.copyCover = !o.noCover;
    tags.numberOfTotal = o.trackTotal;
    if (commandLine.WasGiven("best-pause-within")) {
        const auto minutes = ParseNumber(o.bestPauseWithin);
        if (!minutes || *minutes < 1 || *minutes > kMaxBestPauseMinutes) {
            return "invalid value '" + o.bestPauseWithin + "' for --best-pause-within (minutes, 1 to 60)";
        }
        // Minutes become seconds: 5 gives 300, and the maximum of 60 gives 3600.
        settings.bestPauseWindowSeconds = *minutes * 60;
    }
    // Marks come either from the files' own chapters (--chapters) or from a CUE sheet (--cue).
    // Both exclude --find-chapters, which finds chapters in the speech instead.
    const bool marks = o.chapters || commandLine.WasGiven("cue");
    if (o.splitLongChapters && !marks && !o.findChapters) {
        return "--split-long-chapters needs --chapters, --cue or --find-chapters";
    }
    if (marks && o.findChapters) {
        return "--find-chapters excludes --chapters and --cue: it cuts at chapters found in the speech, they at "
               "marks";
    }
    if (o.noHeadingRecognition && !o.findChapters) {
        return "--no-heading-recognition needs --find-chapters";
    }
    settings.findChapters = o.findChapters;
    settings.recognizeHeadings = !o.noHeadingRecognition;
    if (commandLine.WasGiven("snap")) {
        if (!marks) {
            return "--snap needs --chapters or --cue";
        }
        // The value is only checked here; PreparePlan parses o.snap again to do the snapping.
        const auto seconds = ParseNumber(o.snap);
        if (!seconds || *seconds < 1 || *seconds > kMaxSnapSeconds) {
            return "invalid value '" + o.snap + "' for --snap (seconds, 1 to 600)";
        }
    }
    if (commandLine.WasGiven("cue") && o.cue.empty()) {
        return "--cue needs a file";
    }
    if (commandLine.WasGiven("save-cue") && o.saveCue.empty()) {
        return "--save-cue needs a file";
    }
    settings.splitAtChapters = marks;
    if (commandLine.WasGiven("gain")) {
        const auto value = ParseDecimal(o.gain);
        if (!value || std::fabs(*value) > kMaxGainDb) {
            return "invalid value '" + o.gain + "' for --gain (dB, -60 to 60)";
        }
        // The conflict with --even-loudness is tested only when --gain was given.
        if (o.evenLoudness) {
            return "--gain and --even-loudness exclude each other";
        }
        settings.gainDb = *value;
    }
    settings.evenLoudness = o.evenLoudness;
    settings.replayGain = o.replayGain;
    settings.splitLongChapters = o.splitLongChapters;
    settings.trackPrefix = commandLine.WasGiven("prefix") ? FromUtf8(o.prefix) : strings.Get(kTextTrack);

    // An empty --output is refused rather than read as the current directory.
    if (o.output.empty()) {
        return "--output needs a directory";
    }
    // Paths keep their bytes, also those that are no UTF-8; options that
    // are texts (prefix, tags) are read as UTF-8.
    settings.destinationDir = WideFromNative(o.output);
    return "";
}

// Runs one split to its end and prints it: a line per track, loudness lines, notices, then a
// summary or the error. Returns 0, a usage or check status, EExitTrackExists, or kExitRunBase plus
// the run's status. Fills *finalResult when the run reaches its end.
int RunSplitCommand(const TSplitRunSettings& settings, const loc::CLocalStrings& strings, bool quiet,
                    bool progressBar, std::ostream& out, std::ostream& err, bool overwrite,
                    TSplitRunResult* finalResult)
{
    // The bar is drawn only when the caller allows it and --quiet is off.
    CProgressBar bar(err, progressBar && !quiet);
    std::string currentFile;
    // Stays empty until the finished event, and the loop below waits for it.
    std::optional<TSplitRunResult> result;

    TSplitRunEvents events;
    // Every callback captures locals by reference. The run is declared after the events, so it is
    // destroyed before them.
    events.text = [&strings](int id) { return strings.Get(id); };
    events.fileStarted = [&](int, const std::wstring& name, int percent) {
        currentFile = ToUtf8(name);
        bar.Show(percent, currentFile);
    };
    events.progress = [&](int percent) { bar.Show(percent, currentFile); };
    events.track = [&](const TTrackReport& track) {
        if (quiet) {
            return;
        }
        bar.Clear();
        // A dry run shows the bare file name. A real run shows the catalog's "wrote" text with the
        // full path.
        const std::string name = settings.dryRun ? ToUtf8(FileNameOfPath(track.path))
                                                 : ToUtf8(loc::FormatText(strings.Get(ETextWrote), track.path));
        fmt::print(out, "{}: {}\n", name, DescribeTrack(track));
        out.flush();
    };
    events.finished = [&](const TSplitRunResult& r) { result = r; };
    events.loudness = [&](int fileIndex, const TSourceLoudness& loudness) {
        if (quiet) {
            return;
        }
        bar.Clear();
        fmt::print(out, "{}\n",
                   DescribeLoudness(FileNameOfPath(settings.sourcePaths[static_cast<std::size_t>(fileIndex)]),
                                    loudness));
        out.flush();
    };
    events.notice = [&](int id, const std::wstring& path) {
        if (quiet) {
            return;
        }
        bar.Clear();
        fmt::print(err, "{}: {}\n", kProgram, ToUtf8(loc::FormatText(strings.Get(id), path)));
    };

    // Members are destroyed in reverse: the run (which waits for the
    // worker), then the queue, then the pool.
    CThreadPool pool(1);
    CWorkQueue queue;
    // The run hands work for this thread to queue.Post. RunOne in the loop below executes it.
    CSplitRun run(settings, pool, [&queue](std::function<void()> work) { queue.Post(std::move(work)); }, events);

    // A file listed twice only gets a warning; the run still goes ahead.
    const std::wstring repeated = FindRepeatedSource(settings.sourcePaths);
    if (!repeated.empty()) {
        fmt::print(err, "{}: warning: {}\n", kProgram, ToUtf8(loc::FormatText(strings.Get(ETextListedTwice), repeated)));
    }
    // Existing tracks are looked for only when the settings pass the run's own check. Otherwise
    // Start reports the real problem with its own status. --overwrite and a dry run skip this
    // test.
    if (!overwrite && !settings.dryRun && CheckSplitRun(settings).result == ERunCheckOk) {
        const std::wstring existing = FindExistingTrack(settings.destinationDir, run.GetTrackPrefix());
        if (!existing.empty()) {
            fmt::print(err, "{}: {} Use --overwrite to replace the tracks of an earlier run.\n", kProgram,
                       ToUtf8(loc::FormatText(strings.Get(ETextTrackExists), existing)));
            return EExitTrackExists;
        }
    }

    // The guard exists only while the run can still be cancelled, and it is reset on both ways
    // out.
    std::optional<CInterruptGuard> guard(std::in_place);
    const TRunCheck check = run.Start();
    if (check.result != ERunCheckOk) {
        guard.reset();
        fmt::print(err, "{}: {}\n", kProgram, ToUtf8(loc::FormatText(strings.Get(check.messageId), check.path)));
        switch (static_cast<ERunCheck>(check.result)) {
        // ERunCheckOk cannot occur here; it is listed only to cover every enumerator. A value
        // outside the enumeration gets the usage status after the switch.
        case ERunCheckOk:
        case ERunNoFiles:
            return EExitUsage;
        case ERunDestinationNotFound:
            return EExitDestinationNotFound;
        case ERunDestinationNotOpened:
            return EExitDestinationNotOpened;
        case ERunFileNotFound:
            return EExitFileNotFound;
        case ERunFileNotOpened:
        case ERunFileNotRegular:
            return EExitFileNotOpened;
        case ERunBadPrefix:
            return EExitUsage;
        }
        return EExitUsage;
    }
    bool cancelSent = false;
    // Waits in 100 ms slices, so a signal is noticed soon even when no work arrives. Cancel is
    // sent once, and the loop keeps pumping until the cancelled run reports its end.
    while (!result) {
        queue.RunOne(std::chrono::milliseconds(100));
        if (CInterruptGuard::Interrupted() && !cancelSent) {
            cancelSent = true;
            run.Cancel();
        }
    }
    // The guard is released and the bar cleared before the final lines are printed.
    guard.reset();
    bar.Clear();
    if (finalResult != nullptr) {
        *finalResult = *result;
    }

    // The desktop program's text names its split options page; here the
    // option is named.
    const int messageId = result->messageId == ETextSilenceDetectionFailed ? ETextSilenceDetectionFailedCli
                                                                            : result->messageId;
    const std::string message = ToUtf8(strings.Get(messageId));
    // A run that ends OK but wrote no track is reported as corrupt input, with kExitRunBase +
    // ETaskCorruptInput as its status.
    if (result->status == ETaskOk && result->messageId == ETextNoTrackWritten) {
        fmt::print(err, "{}: {}\n", kProgram, message);
        return kExitRunBase + static_cast<int>(ETaskCorruptInput);
    }
    if (result->status == ETaskOk) {
        if (!quiet) {
            // The summary, the no-pause warning and the long-chapter note appear only without
            // --quiet. The warning and the note go to the error stream.
            const TCutSummary summary = SummarizeCuts(result->tracks, CutPolicyOf(settings));
            fmt::print(out, "{}\n{}\n", SummarizeTracks(summary),
                       settings.dryRun ? std::string("Dry run: nothing was written.") : message);
            out.flush();
            const std::string warning = NoPauseWarning(result->tracks, summary, settings.trackLengthSeconds);
            if (!warning.empty()) {
                fmt::print(err, "{}: warning: {}\n", kProgram, warning);
            }
            const std::string note = LongChaptersNote(result->tracks, summary, settings.trackLengthSeconds);
            if (!note.empty()) {
                fmt::print(err, "{}: note: {}\n", kProgram, note);
            }
        }
        return EExitOk;
    }
    // A write error names the path and the system's reason.
    const std::string detail = result->detail.empty() ? "" : " " + ToUtf8(result->detail);
    fmt::print(err, "{}: {}{}\n", kProgram, message, detail);
    // Each failure of the run gets its own exit status: kExitRunBase plus the task status.
    return kExitRunBase + result->status;
}

namespace {

std::string TimeWithMs(std::uint64_t ms)
{
    // Milliseconds become 100 ns units for FormatTrackTime, and the millisecond part is appended:
    // 83,456 ms gives that text plus ".456".
    return fmt::format("{}.{:03}", ToUtf8(FormatTrackTime(ms * 10'000)), ms % 1000);
}

} // namespace

// Builds one line per chapter mark after --snap: either it stayed because no pause lay within the
// distance, or it moved, with the signed shift and the pause it landed in.
std::string DescribeSnappedMark(const TSnappedMark& mark, const std::vector<std::wstring>& sources,
                                std::uint32_t distanceMs)
{
    // A source index out of range gives an empty file name instead of indexing past the list.
    const std::string file = mark.source < sources.size() ? ToUtf8(FileNameOfPath(sources[mark.source])) : "";
    const std::string name = fmt::format("mark \"{}\" of {}", ToUtf8(mark.title), file);
    if (!mark.moved) {
        return fmt::format("{} at {} stays: no pause within {} s", name, TimeWithMs(mark.fromMs), distanceMs / 1000);
    }
    // The difference is taken as signed, and its size is printed with an explicit sign: moving
    // from 10,000 ms to 9,250 ms shows "-0.750 s".
    const std::int64_t shift = static_cast<std::int64_t>(mark.toMs) - static_cast<std::int64_t>(mark.fromMs);
    const std::uint64_t magnitude = static_cast<std::uint64_t>(shift < 0 ? -shift : shift);
    return fmt::format("{} moved from {} to {} ({}{}.{:03} s), into a pause of {}.{} s", name,
                       TimeWithMs(mark.fromMs), TimeWithMs(mark.toMs), shift < 0 ? "-" : "+", magnitude / 1000,
                       magnitude % 1000, mark.pauseMs / 1000, mark.pauseMs / 100 % 10);
}

// Prepares the marks before the split: reads a --cue sheet into settings.chapterMarks, then, with
// --snap, moves marks into pauses and prints where each went. A CUE sheet that cannot be used
// returns EExitPlanFile.
int PreparePlan(const TSplitCommandOptions& o, TSplitRunSettings& settings, bool quiet, std::ostream& out,
                std::ostream& err)
{
    // The sheet's marks replace settings.chapterMarks before any snapping, so --snap with --cue
    // moves the sheet's marks.
    if (!o.cue.empty()) {
        TCueSheet sheet;
        std::wstring reason;
        const std::wstring path = WideFromNative(o.cue);
        if (!ReadCueSheetFile(path, sheet, reason)) {
            fmt::print(err, "{}: the CUE sheet {} cannot be read: {}\n", kProgram, o.cue, ToUtf8(reason));
            return EExitPlanFile;
        }
        TPlanMarks marks = MarksOfCueSheet(sheet, settings.sourcePaths);
        if (!marks.error.empty()) {
            fmt::print(err, "{}: the CUE sheet {} names the file \"{}\", which is none of the files to split\n",
                       kProgram, o.cue, ToUtf8(marks.error));
            return EExitPlanFile;
        }
        // Problems in the sheet are not fatal: each is logged as a warning and the sheet is still
        // used.
        for (const std::wstring& problem : marks.problems) {
            LogWarn(L"{}: {}", path, problem);
        }
        settings.chapterMarks = std::move(marks.marks);
    }
    if (o.snap.empty()) {
        return EExitOk;
    }
    // Seconds become milliseconds: "--snap 30" gives 30,000 ms.
    const std::uint32_t distanceMs = static_cast<std::uint32_t>(std::stoul(o.snap)) * 1000;
    const TSnapResult snapped = SnapChapterMarks(settings, distanceMs);
    if (snapped.run.status != ETaskOk) {
        // The split fails the same way and says why.
        return EExitOk;
    }
    if (!quiet) {
        for (const TSnappedMark& mark : snapped.marks) {
            fmt::print(out, "{}\n", DescribeSnappedMark(mark, settings.sourcePaths, distanceMs));
        }
        out.flush();
    }
    return EExitOk;
}

// Writes the finished run's tracks as the --save-cue sheet. Returns EExitPlanFile if the file
// cannot be written, and 0 otherwise.
int SavePlan(const TSplitCommandOptions& o, const TSplitRunSettings& settings, const TSplitRunResult& result,
             std::ostream& err)
{
    // Nothing is saved without --save-cue, after a failed run, or when there are no tracks; each
    // of these returns 0.
    if (o.saveCue.empty() || result.status != ETaskOk || result.tracks.empty()) {
        return EExitOk;
    }
    // The run's fileStarts let each track's INDEX be placed within its own source file.
    const std::string text = FormatPlanCueSheet(result.tracks, settings.sourcePaths, result.fileStarts,
                                                settings.tagOptions.album, settings.tagOptions.artist);
    std::wstring reason;
    if (!WriteTextFile(WideFromNative(o.saveCue), text, reason)) {
        fmt::print(err, "{}: the CUE sheet {} cannot be written: {}\n", kProgram, o.saveCue, ToUtf8(reason));
        return EExitPlanFile;
    }
    return EExitOk;
}
