#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Recognises spoken chapter headings (HeadingGrammar) in English with
// pocketsphinx. Loads the acoustic model and the pronunciations of the
// grammar's words once; decodes short stretches of 16 kHz mono speech. One
// thread at a time.
class CHeadingRecognizer {
public:
    // The model of Debian's pocketsphinx-en-us package.
    static constexpr const char* kDefaultModelDir = "/usr/share/pocketsphinx/model/en-us";

    // `modelDir` holds the acoustic model "en-us/" and "cmudict-en-us.dict".
    // When they are missing or fail to load, IsAvailable() is false (logged).
    explicit CHeadingRecognizer(const std::string& modelDir = kDefaultModelDir);
    ~CHeadingRecognizer();

    CHeadingRecognizer(const CHeadingRecognizer&) = delete;
    CHeadingRecognizer& operator=(const CHeadingRecognizer&) = delete;

    bool IsAvailable() const;

    // Whether the model's files are there (without loading them).
    static bool IsModelInstalled(const std::string& modelDir = kDefaultModelDir);

    // The words heard in `count` samples of 16 kHz mono speech, lower case
    // and separated by blanks; empty when nothing was recognised.
    std::string Recognize(const std::int16_t* samples, std::size_t count);

private:
    class impl;
    std::unique_ptr<impl> m_impl;
};
