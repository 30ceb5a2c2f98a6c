// Feeds arbitrary bytes to the readers of the sources' own metadata: the
// same bytes as an MP3 file image whose tags TagLib reads (our walk of the
// CHAP/CTOC frames, the cover choice) and as a CUE sheet. Besides the
// sanitizers' checks: chapter marks come out strictly ordered by start, and
// a cover is never above the copy limit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/Log.h"
#include "metadata/CueSheet.h"
#include "metadata/SourceTags.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEnabled(false);
    return 0;
}

namespace {

void CheckOrdered(const std::vector<TChapter>& chapters)
{
    for (std::size_t i = 1; i < chapters.size(); ++i) {
        if (chapters[i - 1].startMs >= chapters[i].startMs) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TSourceTags tags = ReadSourceTagsFromMemory(data, size);
    CheckOrdered(tags.chapters);
    if (tags.cover && tags.cover->data.size() > kMaxCoverBytes) {
        std::abort();
    }

    TCueSheet sheet = ParseCueSheet(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::wstring> problems;
    NormalizeChapters(sheet.chapters, problems);
    CheckOrdered(sheet.chapters);
    return 0;
}
