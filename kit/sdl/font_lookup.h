// Finding a font file by face name through fontconfig.
#pragma once

#include <string>

struct FontFile {
    std::string path;
    long index = 0;  // the face within a collection
};

// The file for that face; when this machine lacks the face (the game asks for
// Meiryo), the best sans-serif of the same weight. False with error set when
// fontconfig finds nothing at all.
bool FindFontFile(const char* face, bool bold, FontFile& out, std::string& error);
