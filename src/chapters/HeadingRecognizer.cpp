#include "chapters/HeadingRecognizer.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include <pocketsphinx.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "chapters/HeadingText.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSearchName = "heading";

// One line of the pronunciation dictionary: "eleven(2)" and "IY L EH V AH N".
struct TPronunciation {
    std::string word;
    std::string phones;
};

// Calls `take(line)` for each line of a text file (without its '\n'). The
// file is read in blocks and its lines looked at in place: getline() takes
// three times as long over the 135,000 lines of the full dictionary.
template <class TTake>
void ForEachLine(const fs::path& path, TTake take)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return;
    }
    std::vector<char> buffer(64 * 1024);
    std::size_t kept = 0;  // the start of a line the block before ended in
    for (;;) {
        if (kept == buffer.size()) buffer.resize(2 * buffer.size());
        in.read(buffer.data() + kept, static_cast<std::streamsize>(buffer.size() - kept));
        const std::size_t filled = kept + static_cast<std::size_t>(in.gcount());
        const std::string_view text(buffer.data(), filled);
        std::size_t at = 0;
        for (std::size_t end; (end = text.find('\n', at)) != std::string_view::npos; at = end + 1) {
            take(text.substr(at, end - at));
        }
        if (!in) {
            if (at < filled) take(text.substr(at));
            return;
        }
        kept = filled - at;
        std::memmove(buffer.data(), buffer.data() + at, kept);
    }
}

// The pronunciations of the grammar's words (each word and its alternatives
// "word(2)", in the dictionary's order: a word before its alternatives) from
// the model's full dictionary, whose 3 MB would take the decoder most of a
// second to load.
std::vector<TPronunciation> PronunciationsOfGrammar(const fs::path& dictionary)
{
    // The words by their first letter: a line is compared with the few
    // that share its first letter.
    std::array<std::vector<std::string_view>, 256> wanted;
    for (const std::string& word : HeadingWords()) {
        wanted[static_cast<unsigned char>(word.front())].push_back(word);
    }
    std::vector<TPronunciation> found;
    ForEachLine(dictionary, [&](std::string_view line) {
        if (line.empty()) return;
        for (const std::string_view word : wanted[static_cast<unsigned char>(line.front())]) {
            if (line.size() > word.size() && line.compare(0, word.size(), word) == 0 &&
                std::string_view(" \t(").find(line[word.size()]) != std::string_view::npos) {
                const std::size_t blank = line.find_first_of(" \t");
                if (blank != std::string_view::npos) {
                    found.push_back(
                        TPronunciation{std::string(line.substr(0, blank)), std::string(line.substr(blank + 1))});
                }
                return;
            }
        }
    });
    return found;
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
        const std::vector<TPronunciation> pronunciations = PronunciationsOfGrammar(dictionary);
        if (pronunciations.empty()) {
            LogWarn(L"Chapters: No word of the headings in {}; headings are not recognised", WideFromPath(dictionary));
            return;
        }
        // The decoder starts with the model's filler words only (no -dict);
        // the grammar's words are added before the grammar is set.
        const std::string acousticText = acoustic.string();
        config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acousticText.c_str(), "-logfn", "/dev/null", nullptr);
        if (config != nullptr) {
            decoder = ps_init(config);
        }
        for (std::size_t i = 0; decoder != nullptr && i < pronunciations.size(); ++i) {
            if (ps_add_word(decoder, pronunciations[i].word.c_str(), pronunciations[i].phones.c_str(), FALSE) < 0) {
                LogWarn(L"Chapters: The pronunciation of \"{}\" was not accepted", FromUtf8(pronunciations[i].word));
            }
        }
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
