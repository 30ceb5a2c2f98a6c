/*
 * FindLibraryBooks walks the tree from the root, depth first. Each folder holding .mp3 files
 * becomes one book, and its sub-folders are visited afterwards in natural order. TWalk carries the
 * output lists and the folder to leave out to every recursive call. Paths are joined with forward
 * slashes, which BookName and BookDestination rely on.
 */
#include "library/LibraryScan.h"

#include <filesystem>
#include <system_error>

#include "base/Utf8.h"
#include "engine/NumericalStringCompare.h"

namespace fs = std::filesystem;

namespace {

// An empty side gives the other unchanged, so the root's relative path stays empty, and no slash
// is doubled.
std::wstring JoinPath(const std::wstring& head, const std::wstring& tail)
{
    if (head.empty()) {
        return tail;
    }
    if (tail.empty()) {
        return head;
    }
    return head.back() == L'/' ? head + tail : head + L'/' + tail;
}

struct TWalk {
    fs::path exclude;
    std::vector<TLibraryBook>* books = nullptr;
    std::vector<std::wstring>* unreadable = nullptr;
};

// Depth first, each folder before its sub-folders, names in natural order.
void Walk(const TWalk& walk, const std::wstring& folder, const std::wstring& relativePath)
{
    std::error_code ec;
    // The root itself is never excluded. equivalent compares the actual files, and if it reports
    // an error the folder is walked.
    if (!relativePath.empty() && !walk.exclude.empty() && fs::equivalent(PathFromWide(folder), walk.exclude, ec)) {
        return;
    }
    std::vector<std::wstring> files;
    std::vector<std::wstring> folders;
    fs::directory_iterator it(PathFromWide(folder), ec);
    if (ec) {
        if (walk.unreadable != nullptr) {
            walk.unreadable->push_back(folder);
        }
        return;
    }
    // increment(ec) reports a failed step through ec instead of throwing. The check after the loop
    // then lists the folder as unreadable, and the files already found still form a book.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        const std::wstring name = WideFromPath(it->path().filename());
        // Names that start with a dot are skipped, files and folders alike.
        if (name.empty() || name.front() == L'.') {
            continue;
        }
        std::error_code typeError;
        // symlink_status: a link to a folder is not walked into.
        const fs::file_status own = it->symlink_status(typeError);
        if (fs::is_directory(own)) {
            folders.push_back(name);
        } else if (HasMp3Extension(name) && fs::is_regular_file(it->status(typeError))) {
            files.push_back(name);
        }
    }
    if (ec && walk.unreadable != nullptr) {
        walk.unreadable->push_back(folder);
    }
    if (!files.empty()) {
        SortNumerically(files);
        TLibraryBook book;
        book.relativePath = relativePath;
        book.folder = folder;
        for (const std::wstring& name : files) {
            book.files.push_back(JoinPath(folder, name));
        }
        walk.books->push_back(std::move(book));
    }
    SortNumerically(folders);
    for (const std::wstring& name : folders) {
        Walk(walk, JoinPath(folder, name), JoinPath(relativePath, name));
    }
}

}  // namespace

std::wstring BookName(const TLibraryBook& book)
{
    std::wstring path = book.relativePath.empty() ? book.folder : book.relativePath;
    // Trailing slashes are dropped but a lone '/' is kept, so the root names itself.
    while (path.size() > 1 && path.back() == L'/') {
        path.pop_back();
    }
    const std::size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

bool HasMp3Extension(const std::wstring& name)
{
    // At least one character must come before '.mp3'. Lowering only ASCII letters lets 'A.MP3'
    // match.
    if (name.size() <= 4) {
        return false;
    }
    const std::wstring_view tail = std::wstring_view(name).substr(name.size() - 4);
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    return lower(tail[0]) == L'.' && lower(tail[1]) == L'm' && lower(tail[2]) == L'p' && lower(tail[3]) == L'3';
}

std::vector<TLibraryBook> FindLibraryBooks(const std::wstring& root, const std::wstring& exclude,
                                           std::vector<std::wstring>* unreadable)
{
    std::vector<TLibraryBook> books;
    TWalk walk;
    if (!exclude.empty()) {
        std::error_code ec;
        // A destination not made yet holds nothing to leave out.
        if (fs::exists(PathFromWide(exclude), ec)) {
            walk.exclude = PathFromWide(exclude);
        }
    }
    walk.books = &books;
    walk.unreadable = unreadable;
    Walk(walk, root, L"");
    return books;
}

std::wstring BookDestination(const std::wstring& destinationRoot, const TLibraryBook& book)
{
    // The root book goes straight into destinationRoot.
    return JoinPath(destinationRoot, book.relativePath);
}
