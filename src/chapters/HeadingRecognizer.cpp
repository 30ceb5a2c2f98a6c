#include "chapters/HeadingRecognizer.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include <pocketsphinx.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "chapters/HeadingText.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSearchName = "heading";

// The lines of the full dictionary for the grammar's words (each word and its
// alternatives "word(2)"): a dictionary of a few hundred bytes loads in no
// time, the full one (3 MB) takes most of a second.
std::string PronunciationsOfGrammar(const fs::path& dictionary)
{
    const std::vector<std::string>& words = HeadingWords();
    const std::set<std::string, std::less<>> wanted(words.begin(), words.end());
    std::ifstream in(dictionary);
    std::string lines;
    for (std::string line; std::getline(in, line);) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        std::string_view word(line.data(), blank);
        word = word.substr(0, word.find('('));
        if (wanted.count(word) != 0) {
            lines += line;
            lines += '\n';
        }
    }
    return lines;
}

} // namespace

class CHeadingRecognizer::impl {
public:
    explicit impl(const std::string& modelDir)
    {
        const fs::path dir(modelDir);
        const fs::path acoustic = dir / "en-us";
        const fs::path dictionary = dir / "cmudict-en-us.dict";
        std::error_code ec;
        if (!fs::is_directory(acoustic, ec) || !fs::is_regular_file(dictionary, ec)) {
            LogInfo(L"Chapters: No English speech model in {}; headings are not recognised", FromUtf8(modelDir));
            return;
        }
        const std::string pronunciations = PronunciationsOfGrammar(dictionary);
        const fs::path small = fs::temp_directory_path(ec) / fs::path("korvane-headings-" +
                                                                    std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".dict");
        {
            std::ofstream out(small, std::ios::trunc);
            out << pronunciations;
            if (!out) {
                LogWarn(L"Chapters: Could not write the heading dictionary {}", WideFromPath(small));
                return;
            }
        }
        const std::string acousticText = acoustic.string();
        const std::string smallText = small.string();
        config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acousticText.c_str(), "-dict", smallText.c_str(),
                             "-logfn", "/dev/null", nullptr);
        if (config != nullptr) {
            decoder = ps_init(config);
        }
        fs::remove(small, ec);
        if (decoder == nullptr) {
            LogWarn(L"Chapters: The speech model in {} did not load; headings are not recognised",
                    FromUtf8(modelDir));
            return;
        }
        if (ps_set_jsgf_string(decoder, kSearchName, HeadingGrammar().c_str()) < 0 ||
            ps_set_search(decoder, kSearchName) < 0) {
            LogWarn(L"Chapters: The heading grammar was not accepted; headings are not recognised");
            ps_free(decoder);
            decoder = nullptr;
        }
    }

    ~impl()
    {
        if (decoder != nullptr) ps_free(decoder);
        if (config != nullptr) cmd_ln_free_r(config);
    }

    impl(const impl&) = delete;
    impl& operator=(const impl&) = delete;

    bool IsAvailable() const { return decoder != nullptr; }

    std::string Recognize(const std::int16_t* samples, std::size_t count)
    {
        if (decoder == nullptr || count == 0) return {};
        if (ps_start_utt(decoder) < 0) return {};
        ps_process_raw(decoder, samples, count, FALSE, TRUE);
        ps_end_utt(decoder);
        int score = 0;
        const char* hypothesis = ps_get_hyp(decoder, &score);
        return hypothesis != nullptr ? std::string(hypothesis) : std::string();
    }

private:
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;
};

CHeadingRecognizer::CHeadingRecognizer(const std::string& modelDir) : m_impl(std::make_unique<impl>(modelDir)) {}

CHeadingRecognizer::~CHeadingRecognizer() = default;

bool CHeadingRecognizer::IsModelInstalled(const std::string& modelDir)
{
    std::error_code ec;
    return fs::is_directory(fs::path(modelDir) / "en-us", ec) &&
           fs::is_regular_file(fs::path(modelDir) / "cmudict-en-us.dict", ec);
}

bool CHeadingRecognizer::IsAvailable() const
{
    return m_impl->IsAvailable();
}

std::string CHeadingRecognizer::Recognize(const std::int16_t* samples, std::size_t count)
{
    return m_impl->Recognize(samples, count);
}
