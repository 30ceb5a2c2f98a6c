#include "chapters/HeadingRecognizer.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "chapters/HeadingText.h"

namespace fs = std::filesystem;

namespace {

// The installed dictionary's lines for the grammar's words ("fifty F IH F T
// IY"), alternatives included, in its order.
std::vector<std::string> GrammarLines()
{
    const std::vector<std::string>& words = HeadingWords();
    std::ifstream in(fs::path(CHeadingRecognizer::kDefaultModelDir) / "cmudict-en-us.dict");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        const std::string word = line.substr(0, line.find_first_of(" ("));
        for (const std::string& w : words) {
            if (w == word) lines.push_back(line);
        }
    }
    return lines;
}

// Dictionary lines of words the grammar does not use, `bytes` long or a
// little more.
std::string OtherWords(std::size_t bytes)
{
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        text += "zounds" + std::to_string(i) + " Z AW N D Z\n";
    }
    return text;
}

// A model folder of the installed acoustic model (linked) and the
// dictionary `dictionary`; removed with the object.
class CModelFolder {
public:
    CModelFolder(const std::string& name, const std::string& dictionary)
        : dir(fs::temp_directory_path() / ("korvane-heading-model-" + std::to_string(::getpid()) + "-" + name))
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::create_directory_symlink(fs::path(CHeadingRecognizer::kDefaultModelDir) / "en-us", dir / "en-us");
        std::ofstream(dir / "cmudict-en-us.dict", std::ios::binary) << dictionary;
    }
    ~CModelFolder()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    CModelFolder(const CModelFolder&) = delete;
    CModelFolder& operator=(const CModelFolder&) = delete;

    std::string Path() const { return dir.string(); }

private:
    fs::path dir;
};

// The grammar's pronunciations are taken from the model's dictionary, which
// is read in blocks of 64 KB: every word must come through wherever its line
// lies, and a word missing leaves the recogniser unavailable (the grammar
// names a word without a pronunciation).
TEST(HeadingRecognizerTest, TakesTheGrammarsWordsFromTheDictionary)
{
    if (!CHeadingRecognizer::IsModelInstalled()) {
        GTEST_SKIP() << "no speech model in " << CHeadingRecognizer::kDefaultModelDir;
    }
    const std::vector<std::string> lines = GrammarLines();
    ASSERT_GE(lines.size(), HeadingWords().size());

    std::string only;
    std::string longLines;
    std::string withoutFifty;
    for (const std::string& line : lines) {
        only += line + "\n";
        // Blanks after the phones, so that the ends of the blocks fall
        // inside these lines.
        longLines += line + std::string(40'000, ' ') + "\n";
        if (line.rfind("fifty", 0) != 0) withoutFifty += line + "\n";
    }
    // A line longer than a block comes first; the last line has no end.
    const std::string longFirst = std::string(200'000, 'x') + " X\n" + only.substr(0, only.size() - 1);

    struct TCase {
        const char* name;
        std::string dictionary;
        bool available;
    };
    const std::vector<TCase> cases = {
        {"only", only, true},
        {"longLines", longLines, true},
        {"longFirst", longFirst, true},
        {"withoutFifty", withoutFifty, false},
        {"otherWordsOnly", OtherWords(10'000), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CModelFolder folder(c.name, c.dictionary);
        CHeadingRecognizer recognizer(folder.Path());
        EXPECT_EQ(recognizer.IsAvailable(), c.available);
    }
}

TEST(HeadingRecognizerTest, WithoutAModelNothingIsHeard)
{
    const fs::path dir = fs::temp_directory_path() / ("korvane-no-model-" + std::to_string(::getpid()));
    EXPECT_FALSE(CHeadingRecognizer::IsModelInstalled(dir.string()));
    CHeadingRecognizer recognizer(dir.string());
    EXPECT_FALSE(recognizer.IsAvailable());
    const std::vector<std::int16_t> samples(16000, 0);
    EXPECT_EQ(recognizer.Recognize(samples.data(), samples.size()), "");
}

} // namespace
