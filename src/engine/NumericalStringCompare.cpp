/*
 * Orders names naturally. Both names are converted to UTF-16, and a shared suffix that starts with
 * a non-digit is dropped. Each remaining part is cut into alternating digit and non-digit tokens,
 * which SortsBefore walks in step. NumericalStringCompare asks SortsBefore both ways to get a
 * three-way result, and SortNumerically sorts by that result. A text token longer than its partner
 * is compared only on the shared length, and its remainder meets the other side's next token; so
 * "a2" sorts before "ab1", because the leftover "b" then faces the number 2.
 */
#include "engine/NumericalStringCompare.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/Log.h"
#include "engine/Utf16.h"

namespace {

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

struct TToken {
    std::u16string_view text;
    bool number = false;
};

// Cuts s into maximal runs, each all digits or all non-digits, so the kinds alternate; an empty
// view gives no tokens. The views point into s, which must outlive them.
std::vector<TToken> Tokenize(std::u16string_view s)
{
    std::vector<TToken> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        const bool number = IsDigit(s[i]);
        std::size_t j = i + 1;
        while (j < s.size() && IsDigit(s[j]) == number) {
            ++j;
        }
        tokens.push_back({s.substr(i, j - i), number});
        i = j;
    }
    return tokens;
}

// Three-way comparison of two digit runs by value: as if both were left-padded
// with '0' to the longer length.
int CompareNumbers(std::u16string_view a, std::u16string_view b)
{
    const std::size_t width = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < width; ++i) {
        // Positions before the shorter run's start read as '0': for "7" against "007", width is 3
        // and "7" reads as 0, 0, 7, so the two are equal. No value is parsed, so runs of any
        // length compare without overflow.
        const char16_t ca = i < width - a.size() ? u'0' : a[i - (width - a.size())];
        const char16_t cb = i < width - b.size() ? u'0' : b[i - (width - b.size())];
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return 0;
}

// Whether a sorts before b.
bool SortsBefore(std::u16string_view a, std::u16string_view b)
{
    // Ignore the longest common suffix that begins with a non-digit; digits
    // are walked over but never end it, so no number is cut in two.
    std::size_t matched = 0;
    // strip moves only at a non-digit. For "x1.mp3" and "y21.mp3" it stays at 4 when the '1'
    // matches next, so "x1" is compared with "y21".
    std::size_t strip = 0;
    while (matched < a.size() && matched < b.size()
           && a[a.size() - 1 - matched] == b[b.size() - 1 - matched]) {
        ++matched;
        if (!IsDigit(a[a.size() - matched])) {
            strip = matched;
        }
    }
    const std::vector<TToken> ta = Tokenize(a.substr(0, a.size() - strip));
    const std::vector<TToken> tb = Tokenize(b.substr(0, b.size() - strip));

    std::size_t ia = 0;
    std::size_t ib = 0;
    // The cut-off rest of the longer of two text tokens, compared next.
    std::u16string_view restA;
    std::u16string_view restB;
    for (;;) {
        TToken x;
        TToken y;
        const bool hasA = !restA.empty() || ia < ta.size();
        const bool hasB = !restB.empty() || ib < tb.size();
        // When both run out together, neither sorts before the other, so the result is false.
        if (!hasA) {
            return hasB;
        }
        if (!hasB) {
            return false;
        }
        if (!restA.empty()) {
            x = {restA, false};
            restA = {};
        } else {
            x = ta[ia++];
        }
        if (!restB.empty()) {
            y = {restB, false};
            restB = {};
        } else {
            y = tb[ib++];
        }

        if (x.number != y.number) {
            return x.number;
        }
        int order = 0;
        if (x.number) {
            order = CompareNumbers(x.text, y.text);
        } else {
            const std::size_t n = std::min(x.text.size(), y.text.size());
            if (x.text.size() > n) {
                restA = x.text.substr(n);
            }
            if (y.text.size() > n) {
                restB = y.text.substr(n);
            }
            // Code units compare by value. For "apple" against "ap", the first two units match and
            // "ple" waits in restA; b then has nothing left, so the result is false.
            const int c = x.text.substr(0, n).compare(y.text.substr(0, n));
            order = c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (order != 0) {
            return order < 0;
        }
    }
}

} // namespace

int NumericalStringCompare(std::wstring_view first, std::wstring_view second)
{
    const std::u16string a = ToUtf16(first);
    const std::u16string b = ToUtf16(second);
    if (SortsBefore(a, b)) {
        LogDebug(L"NumericalStringCompare: {} < {}", first, second);
        return -1;
    }
    if (SortsBefore(b, a)) {
        LogDebug(L"NumericalStringCompare: {} > {}", first, second);
        return 1;
    }
    LogDebug(L"NumericalStringCompare: {} == {}", first, second);
    return 0;
}

void SortNumerically(std::vector<std::wstring>& names)
{
    std::stable_sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return NumericalStringCompare(a, b) < 0;
    });
}
