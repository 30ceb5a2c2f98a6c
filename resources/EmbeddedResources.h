#pragma once

#include <span>
#include <string_view>

// The program's pictures, compiled into it (our own art, generated from the
// files under resources/art at build time). This layer only hands out bytes;
// the GUI's resource layer (ui/Resources.h) turns them into bitmaps.

namespace res {

// One embedded picture.
struct TResource {
    std::string_view name;                 // file name without extension, lower case
    std::string_view type;                 // file extension, lower case: "svg", "png"
    std::span<const unsigned char> data;   // the file's bytes, never empty
};

// Every embedded picture, in no particular order.
std::span<const TResource> AllResources();

// The picture of that name, nullptr if there is none. Names match without
// regard to case ("TB_ADD" finds "tb_add"), as the windows name them freely.
const TResource* FindResourceEntry(std::string_view name);

// The bytes of the picture of that name; empty when there is none.
std::span<const unsigned char> FindResource(std::string_view name);

} // namespace res
