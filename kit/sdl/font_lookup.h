// Finding a font file by face name through fontconfig.
#pragma once

#include <string>
#include <thread>

struct FontFile {
    std::string path;
    long index = 0;  // the face within a collection
};

// The file for that face; when this machine lacks the face (the game asks for
// Meiryo), the best sans-serif of the same weight. False with error set when
// fontconfig finds nothing at all.
bool FindFontFile(const char* face, bool bold, FontFile& out, std::string& error);

// fontconfig reads its configuration and font cache on first use, which
// takes about as long as opening the window: the face has it read on a
// thread of its own meanwhile, and the first lookup waits for it.
class FontConfigLoad {
public:
    FontConfigLoad() = default;
    ~FontConfigLoad() { Wait(); }
    FontConfigLoad(const FontConfigLoad&) = delete;
    FontConfigLoad& operator=(const FontConfigLoad&) = delete;

    // Where no thread can start, the first lookup reads it instead.
    void Start();
    void Wait();

private:
    std::thread thread_;
};
