#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "mp3/Mp3Parser.h"

// The audio frames of a fixture file, each as its bytes, for tests that
// splice books out of them.
using TFrame = std::vector<std::uint8_t>;

inline std::vector<TFrame> ReadFixtureFrames(const std::string& name)
{
    std::ifstream in(std::string(KORVANE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    CMp3Parser parser(in);
    std::vector<TFrame> frames;
    TMp3Item item;
    for (int answer = parser.ReadFrame(item); answer != EEndOfFile && answer != EReadError;
         answer = parser.ReadFrame(item)) {
        if (answer == EFrame) {
            frames.emplace_back(item.data, item.data + item.size);
        }
    }
    return frames;
}
