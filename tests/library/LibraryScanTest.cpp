/*
 * Tests the library scan. FindLibraryBooks turns a folder tree into one book per folder that
 * directly holds MP3 files, with the files in natural order. BookName, BookDestination and
 * HasMp3Extension derive names, output paths and the MP3 test from a book or a name. Describe
 * reduces each book to one line and checks where its files sit. The cases cover what is skipped,
 * links, a destination inside the library, names that are not UTF-8, and which names count as MP3.
 */
#include "library/LibraryScan.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Utf8.h"
#include "engine/TestSupport.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path)
{
    // Parent folders are created first. The single byte only makes the file exist, since the scan
    // never reads contents.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// "relative path: file, file" per book, to compare in one line.
std::vector<std::string> Describe(const std::vector<TLibraryBook>& books, const fs::path& root)
{
    std::vector<std::string> lines;
    for (const TLibraryBook& book : books) {
        std::string line = ToUtf8(book.relativePath) + ":";
        for (const std::wstring& file : book.files) {
            const fs::path path = PathFromWide(file);
            // Each file must sit directly in its book's folder. The book's relative path must
            // match that folder's place under root, and the root itself has an empty relative
            // path, shown as ".".
            EXPECT_EQ(path.parent_path(), PathFromWide(book.folder));
            EXPECT_EQ(fs::relative(path.parent_path(), root).string(), book.relativePath.empty() ? "." : ToUtf8(book.relativePath));
            line += " " + path.filename().string();
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(LibraryScanTest, FindsEveryFolderHoldingMp3FilesInNaturalOrder)
{
    CTempDir dir;
    const fs::path root = dir.Path() / "lib";
    for (const char* file : {
             "intro.MP3",                          // the root is a book too
             "Author/Book 10/a.mp3",
             "Author/Book 2/Part 10.mp3", "Author/Book 2/Part 2.mp3", "Author/Book 2/Part 1.mp3",
             "Author/Book 2/cover.jpg",
             "Author/Book 2/Extras/bonus.mp3",     // a sub-folder is a book of its own
             "Author/notes.txt",                   // no MP3: no book
             "Empty/Deeper/readme.txt",
             ".hidden/x.mp3",                      // hidden folders are skipped
             "Book/.korvane-0a.part",              // so are temporary files
             "Book/track.mp3.txt",
             "out/Track 001.mp3",                  // the destination inside the library
         }) {
        Touch(root / file);
    }
    fs::create_directory(root / "Book/dir.mp3");  // a folder named like a file
    fs::create_directory_symlink(root / "Author", root / "Link");  // not walked into
    fs::create_symlink(root / "Author/Book 10/a.mp3", root / "Author/Book 10/b.mp3");  // a link to a file counts

    std::vector<std::wstring> unreadable;
    const auto books = FindLibraryBooks(WideFromPath(root), WideFromPath(root / "out"), &unreadable);
    // Part 10 comes after Part 2 and Book 10 after Book 2, because numbers compare by value. The
    // folders .hidden, Book, Link, out, Author and Empty yield no book.
    EXPECT_EQ(Describe(books, root), (std::vector<std::string>{
                                         ": intro.MP3",
                                         "Author/Book 2: Part 1.mp3 Part 2.mp3 Part 10.mp3",
                                         "Author/Book 2/Extras: bonus.mp3",
                                         "Author/Book 10: a.mp3 b.mp3",
                                     }));
    EXPECT_TRUE(unreadable.empty());
    EXPECT_EQ(BookName(books[1]), L"Book 2");
    // The root book has no relative path, so it takes the root folder's own name, lib.
    EXPECT_EQ(BookName(books[0]), L"lib");
    EXPECT_EQ(BookDestination(L"/dest/", books[2]), L"/dest/Author/Book 2/Extras");
    // A trailing slash on the destination is not doubled, and the root book maps to the
    // destination itself.
    EXPECT_EQ(BookDestination(L"/dest", books[0]), L"/dest");

    // The destination not made yet, or the root itself: nothing is left out.
    EXPECT_EQ(FindLibraryBooks(WideFromPath(root), WideFromPath(root / "new")).size(), 5u);
    EXPECT_EQ(FindLibraryBooks(WideFromPath(root), WideFromPath(root)).size(), 5u);
}

TEST(LibraryScanTest, KeepsNamesThatAreNoUtf8ByteForByte)
{
    CTempDir dir;
    const fs::path root = dir.Path();
    // These bytes are not valid UTF-8. The relative path, the file path and the destination must
    // all give back exactly these bytes.
    const std::string latin1 = "Verne/\xe9t\xe9";  // ISO-8859-1
    Touch(root / latin1 / "Part \xe9.mp3");
    const auto books = FindLibraryBooks(WideFromPath(root));
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(PathFromWide(books[0].relativePath).string(), latin1);
    EXPECT_TRUE(fs::exists(PathFromWide(books[0].files[0])));
    EXPECT_EQ(PathFromWide(BookDestination(WideFromPath(root / "out"), books[0])), root / "out" / latin1);
}

TEST(LibraryScanTest, Mp3Extension)
{
    // The extension matches in any letter case but needs a name in front of it. A bare .mp3, a
    // later extension or an underscore in place of the dot does not count.
    for (const auto& [name, expected] : std::vector<std::pair<std::wstring, bool>>{
             {L"a.mp3", true}, {L"a.MP3", true}, {L"a.Mp3", true}, {L".mp3", false}, {L"mp3", false},
             {L"a.mp3.part", false}, {L"a.mp4", false}, {L"a_mp3", false}}) {
        SCOPED_TRACE(ToUtf8(name));
        EXPECT_EQ(HasMp3Extension(name), expected);
    }
}
