#pragma once

#include <string>
#include <vector>

// The books of a library: every folder under the library's root, at any
// depth and the root itself included, that directly holds MP3 files is one
// book. Its files are split together, in natural order (NumericalStringCompare);
// sub-folders are books of their own. Folders without MP3 files are no books.

struct TLibraryBook {
    // The folder's path under the root as the file system spells it, with
    // '/' between names; empty for the root itself. The book's tracks go
    // into the same path under the destination.
    std::wstring relativePath;
    // The full path of the folder.
    std::wstring folder;
    // The book's MP3 files, full paths, in natural order of their names.
    std::vector<std::wstring> files;
};

// The folder's last name (the root's own name for the root): what the user
// calls the book.
std::wstring BookName(const TLibraryBook& book);

// Whether a file name ends in ".mp3", in any case.
bool HasMp3Extension(const std::wstring& name);

// Walks `root` and returns its books ordered by relativePath, natural order
// name by name. Symbolic links to folders are not followed (a link back up
// would never end), links to files are. Names starting with '.' are skipped:
// hidden folders, and the temporary files of a split. Folders that cannot be
// read are skipped and named in `unreadable` (may be null). `exclude` (may be
// empty) is a folder left out with everything under it: the destination when
// it lies inside the library, whose tracks are no new books (the root
// itself is always walked).
std::vector<TLibraryBook> FindLibraryBooks(const std::wstring& root, const std::wstring& exclude = {},
                                           std::vector<std::wstring>* unreadable = nullptr);

// The folder a book's tracks go to: `destinationRoot` joined with the book's
// relative path.
std::wstring BookDestination(const std::wstring& destinationRoot, const TLibraryBook& book);
