/*
 * Tests CCommandLine's parsing of short and long flags, options with values and operands, its
 * error texts, and the layout of its option help. Parse registers the same three options for every
 * case. It runs the parser with a program name put first as argv[0] and gathers the bound flags,
 * the value, the operands and the error into one TParsed. The cases compare that whole through the
 * defaulted equality, so one mismatch shows every field.
 */
#include "cli/CommandLine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Everything a parse leaves behind. A default TParsed is a successful parse of no arguments.
struct TParsed {
    bool ok = true;
    bool scan = false;
    bool verbose = false;
    std::string length;
    std::vector<std::string> operands;
    std::string error;

    bool operator==(const TParsed&) const = default;
};

// Lets gtest print both sides of a failed EXPECT_EQ readably instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const TParsed& p)
{
    out << "ok=" << p.ok << " scan=" << p.scan << " verbose=" << p.verbose << " length='" << p.length
        << "' operands=[";
    for (const std::string& o : p.operands) {
        out << "'" << o << "' ";
    }
    return out << "] error='" << p.error << "'";
}

// Takes the arguments by value because the program name is inserted at their front.
TParsed Parse(std::vector<const char*> args)
{
    TParsed p;
    CCommandLine commandLine;
    commandLine.AddFlag('s', "scan", "scan", p.scan);
    commandLine.AddFlag('v', "verbose", "verbose", p.verbose);
    commandLine.AddValue('l', "length", "SECONDS", "track length", p.length);
    // The parser treats this first entry as the program name; the "nothing" case expects no
    // operands from it.
    args.insert(args.begin(), "korvane-split");
    p.ok = commandLine.Parse(static_cast<int>(args.size()), args.data());
    p.operands = commandLine.Operands();
    p.error = commandLine.Error();
    return p;
}

TEST(CommandLineTest, ParsesFlagsValuesAndOperands)
{
    struct TCase {
        const char* name;
        std::vector<const char*> args;
        TParsed expected;
    };
    // Fields in order: ok, scan, verbose, length, operands, error. "-vl30" sets verbose, then -l
    // takes the rest of the word, "30", as its value. "--length -5" takes the next argument as the
    // value even though it starts with a dash. After an error, parsing stops: the "x" after
    // "--scna" is not collected as an operand.
    const std::vector<TCase> cases = {
        {"nothing", {}, {}},
        {"long flag and files", {"--scan", "a.mp3", "b.mp3"}, {true, true, false, "", {"a.mp3", "b.mp3"}, ""}},
        {"options after files", {"a.mp3", "-v", "--scan"}, {true, true, true, "", {"a.mp3"}, ""}},
        {"grouped short flags", {"-vs", "x"}, {true, true, true, "", {"x"}, ""}},
        {"value as next argument", {"-l", "30", "x"}, {true, false, false, "30", {"x"}, ""}},
        {"value glued to the short name", {"-vl30"}, {true, false, true, "30", {}, ""}},
        {"long value with =", {"--length=45"}, {true, false, false, "45", {}, ""}},
        {"long value as next argument", {"--length", "-5"}, {true, false, false, "-5", {}, ""}},
        {"-- ends the options", {"--", "-v", "--scan"}, {true, false, false, "", {"-v", "--scan"}, ""}},
        {"a lone dash is an operand", {"-"}, {true, false, false, "", {"-"}, ""}},
        {"unknown long option", {"--scna", "x"}, {false, false, false, "", {}, "unknown option '--scna'"}},
        {"unknown short option", {"-x"}, {false, false, false, "", {}, "unknown option '-x'"}},
        {"missing value", {"--length"}, {false, false, false, "", {}, "option '--length' needs a value (SECONDS)"}},
        {"missing short value", {"-l"}, {false, false, false, "", {}, "option '-l' needs a value (SECONDS)"}},
        {"flag with a value", {"--scan=yes"}, {false, false, false, "", {}, "option '--scan' takes no value"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.args), c.expected);
    }
}

// The texts start in one column: the widest option, "-l, --length SECONDS" (20 characters), plus a
// 2-space indent and a 2-space gap puts it at column 24. A short name of 0 leaves its "-x, " place
// blank.
TEST(CommandLineTest, HelpAlignsTheOptionTexts)
{
    bool flag = false;
    std::string value;
    CCommandLine commandLine;
    commandLine.AddFlag('s', "scan", "list the files", flag);
    commandLine.AddValue('l', "length", "SECONDS", "track length", value);
    commandLine.AddFlag(0, "dry-run", "write nothing", flag);
    EXPECT_EQ(commandLine.OptionHelp(),
              "  -s, --scan            list the files\n"
              "  -l, --length SECONDS  track length\n"
              "      --dry-run         write nothing\n");
}

}  // namespace
