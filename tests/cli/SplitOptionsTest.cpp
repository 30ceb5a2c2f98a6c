// The split options turned into a run's settings, as the desktop program's
// split options page would set them up.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CommandLine.h"
#include "cli/SplitCommand.h"
#include "localization/LocalStrings.h"

namespace {

// Result of one parse: an empty `error` means `settings` were filled; otherwise `settings` keep
// their defaults.
struct TMade {
    std::string error;
    TSplitRunSettings settings;
};

// Takes `args` by value, so putting the program name in front as argv[0], which `Parse` expects,
// leaves the caller's list untouched. A parse failure returns at once with the parser's message;
// otherwise the message, if any, comes from `MakeSplitRunSettings`.
TMade Make(std::vector<const char*> args)
{
    TSplitCommandOptions options;
    CCommandLine commandLine;
    DeclareSplitOptions(commandLine, options);
    args.insert(args.begin(), "korvane-split");
    TMade made;
    if (!commandLine.Parse(static_cast<int>(args.size()), args.data())) {
        made.error = commandLine.Error();
        return made;
    }
    // English strings, so the messages checked below carry the option names as written.
    const loc::CLocalStrings strings("en");
    made.error = MakeSplitRunSettings(options, commandLine, commandLine.Operands(), strings, made.settings);
    return made;
}

} // namespace

TEST(SplitOptionsTest, PresetsAndOptionsGiveTheRunsSettings)
{
    struct TCase {
        const char* name;
        std::vector<const char*> args;
        int noise;
        std::uint32_t minimumSilence;  // 0: cut by time
        std::uint32_t trackLength;
        bool insertSilence;
    };
    // Each later option overrides what the preset set. For example, podcast gives noise 3 and 800
    // ms, and `--noise high` then changes only the noise index, to 2.
    const std::vector<TCase> cases = {
        // The presets that seek pauses use the automatic noise level (3).
        {"default is the audiobook preset", {"a.mp3"}, 3, 1400, 600, false},
        {"podcast", {"--preset", "podcast", "a.mp3"}, 3, 800, 600, true},
        {"time", {"--preset=time", "a.mp3"}, 1, 0, 600, false},
        {"pause: the shortest tracks", {"--preset", "pause", "a.mp3"}, 3, 2500, 5, false},
        {"pause with a track length", {"--preset", "pause", "--track-length", "90", "a.mp3"}, 3, 2500, 90, false},
        {"a fixed noise level on top", {"--preset", "podcast", "--noise", "high", "a.mp3"}, 2, 800, 600, true},
        {"noise and minimum silence on top", {"--noise", "medium", "--min-silence", "900", "a.mp3"}, 1, 900, 600,
         false},
        {"no silence detection", {"--no-silence", "--noise", "low", "a.mp3"}, 0, 0, 600, false},
        {"a minimum silence turns detection on", {"--preset", "time", "--min-silence", "700", "a.mp3"}, 1, 700, 600,
         false},
        {"minimum silence 0 cuts by time", {"--min-silence", "0", "a.mp3"}, 3, 0, 600, false},
        {"insert silence", {"--insert-silence", "a.mp3"}, 3, 1400, 600, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TMade made = Make(c.args);
        ASSERT_EQ(made.error, "");
        EXPECT_EQ(made.settings.noiseLevelIndex, c.noise);
        EXPECT_EQ(made.settings.minimumSilenceMs, c.minimumSilence);
        EXPECT_EQ(made.settings.trackLengthSeconds, c.trackLength);
        EXPECT_EQ(made.settings.insertSilence, c.insertSilence);
        // No case sets the split position, so every run must get the same default.
        EXPECT_EQ(made.settings.splitPosition, 0.5f);
    }
}

TEST(SplitOptionsTest, TagsNamesAndOrder)
{
    // Operands are sorted by their numbers (1, 9, 10), not as text, where "Teil 10" would come
    // before "Teil 9".
    TMade made = Make({"Teil 10.mp3", "Teil 9.mp3", "Teil 1.mp3"});
    ASSERT_EQ(made.error, "");
    const TSplitRunSettings& s = made.settings;
    EXPECT_EQ(s.sourcePaths, (std::vector<std::wstring>{L"Teil 1.mp3", L"Teil 9.mp3", L"Teil 10.mp3"}));
    // Without `-o` the destination is the current directory, and the title defaults to the track
    // prefix.
    EXPECT_EQ(s.destinationDir, L".");
    EXPECT_EQ(s.trackPrefix, L"Track");
    EXPECT_TRUE(s.mergeBeforeSplit);
    EXPECT_FALSE(s.createPlaylist);
    EXPECT_TRUE(s.tagOptions.createTags);
    EXPECT_EQ(s.tagOptions.version, 1);
    EXPECT_EQ(s.tagOptions.trackNumberDigits, 3);
    EXPECT_EQ(s.tagOptions.title, L"Track");
    EXPECT_EQ(s.tagOptions.genre, L"Speech");
    EXPECT_EQ(s.tagOptions.trackNumberPosition, 1);

    // `--keep-order` keeps the given order and `--separate` turns merging off. An empty `--prefix`
    // and `--genre` are taken as empty values, not as errors, and non-ASCII titles and artists
    // reach the wide strings unchanged.
    made = Make({"--keep-order", "--separate", "--playlist", "--tags", "both", "--digits", "2", "--prefix", "",
                 "--title", "Kapitel 3 – Überfahrt", "--genre", "", "--artist", "Дорога", "-o", "out",
                 "Teil 10.mp3", "Teil 9.mp3"});
    ASSERT_EQ(made.error, "");
    EXPECT_EQ(made.settings.sourcePaths, (std::vector<std::wstring>{L"Teil 10.mp3", L"Teil 9.mp3"}));
    EXPECT_FALSE(made.settings.mergeBeforeSplit);
    EXPECT_TRUE(made.settings.createPlaylist);
    // `--tags` maps as shown here: `both` gives 2, the default gives 1 and `v1` gives 0.
    EXPECT_EQ(made.settings.tagOptions.version, 2);
    EXPECT_EQ(made.settings.tagOptions.trackNumberDigits, 2);
    EXPECT_EQ(made.settings.trackPrefix, L"");
    EXPECT_EQ(made.settings.tagOptions.title, L"Kapitel 3 – Überfahrt");
    EXPECT_EQ(made.settings.tagOptions.genre, L"");
    EXPECT_EQ(made.settings.tagOptions.artist, L"Дорога");
    EXPECT_EQ(made.settings.destinationDir, L"out");

    // Only the tag fields are checked here; the error of these calls is not asserted.
    made = Make({"--tags", "none", "a.mp3"});
    EXPECT_FALSE(made.settings.tagOptions.createTags);
    made = Make({"--tags", "v1", "a.mp3"});
    EXPECT_EQ(made.settings.tagOptions.version, 0);
}

// Each rejected command line must produce a message that names the offending option, or `FILE`
// when no operand is given.
TEST(SplitOptionsTest, UsageErrorsNameTheOption)
{
    struct TCase {
        std::vector<const char*> args;
        const char* option;
    };
    // These cases cover values just past a limit (0 and 86401 seconds, 4001 ms, 0 and 5 digits), a
    // unit suffix, a negative number, an unknown word, an empty output, an unknown option and an
    // option missing its value at the end.
    const std::vector<TCase> cases = {
        {{"--preset", "novel", "a.mp3"}, "--preset"},
        {{"--track-length", "0", "a.mp3"}, "--track-length"},
        {{"--track-length", "10m", "a.mp3"}, "--track-length"},
        {{"--track-length", "86401", "a.mp3"}, "--track-length"},
        {{"--noise", "loud", "a.mp3"}, "--noise"},
        {{"--min-silence", "4001", "a.mp3"}, "--min-silence"},
        {{"--min-silence", "-1", "a.mp3"}, "--min-silence"},
        {{"--tags", "v3", "a.mp3"}, "--tags"},
        {{"--digits", "5", "a.mp3"}, "--digits"},
        {{"--digits", "0", "a.mp3"}, "--digits"},
        {{"--output", "", "a.mp3"}, "--output"},
        {{"--silence", "a.mp3"}, "--silence"},
        {{"a.mp3", "--title"}, "--title"},
        {{}, "FILE"},
    };
    for (const TCase& c : cases) {
        const TMade made = Make(c.args);
        // The option and the full message are streamed into the failure, since no trace names the
        // case.
        EXPECT_NE(made.error.find(c.option), std::string::npos) << c.option << ": " << made.error;
    }
}
