// split_bench [--full-analysis] [korvane-split's split options] FILE...
//
// korvane-split's split mode, for bench/split-throughput.sh: the same options
// and the same run, plus --full-analysis, which decodes and measures every
// frame of the book however little of it the detector looks at (the run
// setting that the engine's own tests compare the fast analysis with). So the
// script times the reference analysis and the fast one with the same command
// line and can compare their tracks byte for byte.

#include <iostream>
#include <string>

#include <fmt/format.h>
#include <fmt/ostream.h>

#include "base/Log.h"
#include "cli/CommandLine.h"
#include "cli/SplitCommand.h"
#include "localization/LocalStrings.h"

int main(int argc, char** argv)
{
    TSplitCommandOptions options;
    bool fullAnalysis = false;
    CCommandLine commandLine;
    DeclareSplitOptions(commandLine, options);
    commandLine.AddFlag(0, "full-analysis", "decode and measure every frame (the reference analysis)",
                        fullAnalysis);
    if (!commandLine.Parse(argc, argv) || commandLine.Operands().empty()) {
        fmt::print(std::cerr, "split_bench: {}\nUsage: split_bench [--full-analysis] [OPTIONS] FILE...\n{}",
                   commandLine.Error(), commandLine.OptionHelp());
        return 2;
    }
    SetLogEcho(false);
    const loc::CLocalStrings strings("en");
    TSplitRunSettings settings;
    const std::string error =
        MakeSplitRunSettings(options, commandLine, commandLine.Operands(), strings, settings);
    if (!error.empty()) {
        fmt::print(std::cerr, "split_bench: {}\n", error);
        return 2;
    }
    settings.fullAnalysis = fullAnalysis;
    return RunSplitCommand(settings, strings, options.quiet, false, std::cout, std::cerr, options.overwrite);
}
