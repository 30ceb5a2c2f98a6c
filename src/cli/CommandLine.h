#pragma once

#include <set>
#include <string>
#include <vector>

// A small GNU-style option parser for the headless command. The command
// declares each option with the variable it sets, then parses: flags
// ("-v", "--verbose", grouped "-vs"), options with a value ("-l 30",
// "-l30", "--length 30", "--length=30"), operands (everything else, and
// everything after "--"). Values stay text; the command converts and checks
// them, so each option's rules live next to its use.
class CCommandLine {
public:
    // shortName 0: no short form.
    void AddFlag(char shortName, std::string longName, std::string help, bool& target);
    void AddValue(char shortName, std::string longName, std::string valueName, std::string help,
                  std::string& target);

    // Parses argv[1..argc). False on an unknown option or a missing value,
    // with Error() saying which; the targets of options met before stay set.
    bool Parse(int argc, const char* const* argv);

    const std::vector<std::string>& Operands() const { return operands; }
    // Whether the option (long name) appeared in the last Parse, so that an
    // explicit value, even an empty one, can override a default.
    bool WasGiven(const std::string& longName) const { return given.count(longName) != 0; }
    const std::string& Error() const { return error; }

    // The option list for --help: one line per option, help texts aligned.
    std::string OptionHelp() const;

private:
    struct TOption {
        char shortName = 0;
        std::string longName;
        std::string valueName;  // empty for a flag
        std::string help;
        bool* flag = nullptr;
        std::string* value = nullptr;
    };

    const TOption* FindShort(char name) const;
    const TOption* FindLong(const std::string& name) const;

    std::vector<TOption> options;
    std::vector<std::string> operands;
    std::set<std::string> given;
    std::string error;
};
