#include "resources/EmbeddedResources.h"

#include <algorithm>

namespace res {

namespace {

// ASCII only: resource names are a-z, 0-9 and '_' (the generator checks).
char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

} // namespace

const TResource* FindResourceEntry(std::string_view name)
{
    // A few dozen entries, looked up a few dozen times at start-up: a linear
    // search is all it takes.
    for (const TResource& resource : AllResources()) {
        if (EqualNoCase(resource.name, name)) {
            return &resource;
        }
    }
    return nullptr;
}

std::span<const unsigned char> FindResource(std::string_view name)
{
    const TResource* resource = FindResourceEntry(name);
    return resource != nullptr ? resource->data : std::span<const unsigned char>();
}

} // namespace res
