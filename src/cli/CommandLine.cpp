/*
 * Holds the declared options, each pointing at the caller's bool or string, and parses argv into
 * them. Parse walks the arguments once, looks names up with FindShort and FindLong, writes each
 * target as it meets its option, records the option's long name in `given` and collects operands,
 * stopping at the first error. OptionHelp formats the same declarations into aligned help lines.
 * Targets are kept by pointer, so they must outlive every Parse call.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <utility>

// Each TOption sets just one of flag and value, which Parse uses to tell a flag from a value
// option.
void CCommandLine::AddFlag(char shortName, std::string longName, std::string help, bool& target)
{
    TOption option;
    option.shortName = shortName;
    option.longName = std::move(longName);
    option.help = std::move(help);
    option.flag = &target;
    options.push_back(std::move(option));
}

void CCommandLine::AddValue(char shortName, std::string longName, std::string valueName, std::string help,
                            std::string& target)
{
    TOption option;
    option.shortName = shortName;
    option.longName = std::move(longName);
    option.valueName = std::move(valueName);
    option.help = std::move(help);
    option.value = &target;
    options.push_back(std::move(option));
}

const CCommandLine::TOption* CCommandLine::FindShort(char name) const
{
    for (const TOption& option : options) {
        // A shortName of 0 means no short form, so it never matches.
        if (option.shortName != 0 && option.shortName == name) {
            return &option;
        }
    }
    return nullptr;
}

const CCommandLine::TOption* CCommandLine::FindLong(const std::string& name) const
{
    // When long names repeat, the first declared option wins.
    for (const TOption& option : options) {
        if (option.longName == name) {
            return &option;
        }
    }
    return nullptr;
}

bool CCommandLine::Parse(int argc, const char* const* argv)
{
    // Results of an earlier Parse are cleared, but the targets keep whatever was written to them.
    operands.clear();
    given.clear();
    error.clear();
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-", any argument not starting with '-', and everything after "--" are operands;
        // e.g. "a -v - b" gives operands a, - and b and sets flag v.
        if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }

        if (arg[1] == '-') {
            const std::size_t equals = arg.find('=');
            // The name runs up to the first '=': "--length=30" gives name "length" and value "30",
            // while "--length==3" gives value "=3".
            const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const TOption* option = FindLong(name);
            if (option == nullptr) {
                error = "unknown option '--" + name + "'";
                return false;
            }
            given.insert(option->longName);
            // A flag must stand alone; a value option takes the text after '=', even when empty,
            // or else the next argument whatever it looks like, so "--length -v" sets length to
            // "-v".
            if (option->flag != nullptr) {
                if (equals != std::string::npos) {
                    error = "option '--" + name + "' takes no value";
                    return false;
                }
                *option->flag = true;
            } else if (equals != std::string::npos) {
                *option->value = arg.substr(equals + 1);
            } else if (i + 1 < argc) {
                *option->value = argv[++i];
            } else {
                error = "option '--" + name + "' needs a value (" + option->valueName + ")";
                return false;
            }
            continue;
        }

        // One or more short options; a value option takes the rest of the
        // argument, or the next argument.
        for (std::size_t k = 1; k < arg.size(); ++k) {
            // E.g. "-vl30" sets flag v, then l takes "30" from the rest of the argument; "-lv"
            // gives l the value "v".
            const TOption* option = FindShort(arg[k]);
            if (option == nullptr) {
                error = std::string("unknown option '-") + arg[k] + "'";
                return false;
            }
            given.insert(option->longName);
            if (option->flag != nullptr) {
                *option->flag = true;
                continue;
            }
            if (k + 1 < arg.size()) {
                *option->value = arg.substr(k + 1);
            } else if (i + 1 < argc) {
                *option->value = argv[++i];
            } else {
                error = std::string("option '-") + arg[k] + "' needs a value (" + option->valueName + ")";
                return false;
            }
            // A value option ends the group, since the rest of the argument was its value.
            break;
        }
    }
    return true;
}

std::string CCommandLine::OptionHelp() const
{
    std::vector<std::string> names;
    std::size_t width = 0;
    for (const TOption& option : options) {
        // Options without a short form are indented four spaces, so their long names line up with
        // those that have one.
        std::string name = option.shortName != 0 ? std::string("-") + option.shortName + ", " : "    ";
        name += "--" + option.longName;
        if (!option.valueName.empty()) {
            name += " " + option.valueName;
        }
        width = std::max(width, name.size());
        names.push_back(std::move(name));
    }
    std::string text;
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Each help text starts two spaces past the widest name; e.g. names of 10 and 16
        // characters both put their help at column 2 + 16 + 2.
        text += "  " + names[i] + std::string(width - names[i].size() + 2, ' ') + options[i].help + "\n";
    }
    return text;
}
