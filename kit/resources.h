// The resources built into the program: the sprite sheet and the icon.
#pragma once

#include <cstddef>
#include <cstdint>

struct Resource {
    int id;
    const char* type;
    const std::uint8_t* bytes;
    std::size_t size;
};

// The resource of that id and type, or nullptr.
const Resource* FindResource(int id, const char* type);
