/*
 * Resolves a face name to a font file through fontconfig. The requested family is matched at
 * regular or bold weight, and the match is kept only if one of its family names equals the
 * request, ignoring case; otherwise sans-serif at the same weight is matched. FontConfigLoad runs
 * FcInit on a thread of its own, and Wait, which the destructor also calls, joins that thread.
 */
#include "kit/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace {

FcPattern* MatchFace(const char* family, bool bold)
{
    FcPattern* wanted = FcPatternCreate();
    if (wanted == nullptr) return nullptr;
    // Built field by field, not parsed: a face name may hold ':' or '-'.
    FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(wanted, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // These substitutions fill in aliases and defaults, which FcFontMatch expects to find already
    // in the pattern.
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    // The caller owns the returned pattern and must destroy it; the query pattern is no longer
    // needed.
    FcPattern* match = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    return match;
}

// fontconfig always answers with some font; only a family of the same name is the face asked for.
bool IsFamily(FcPattern* match, const char* family)
{
    FcChar8* name = nullptr;
    // A font can list several family names, and any one of them counts as the face asked for.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    return false;
}

}  // namespace

bool FindFontFile(const char* face, bool bold, FontFile& out, std::string& error)
{
    FcPattern* match = nullptr;
    if (face != nullptr && *face != '\0') {
        match = MatchFace(face, bold);
        // Dropped so that the sans-serif fallback below runs in its place.
        if (match != nullptr && !IsFamily(match, face)) {
            FcPatternDestroy(match);
            match = nullptr;
        }
    }
    if (match == nullptr) match = MatchFace("sans-serif", bold);
    if (match == nullptr) {
        error = "fontconfig finds no font at all";
        return false;
    }
    FcChar8* file = nullptr;
    int index = 0;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        out.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // For example, an FC_INDEX of 0x10002 keeps only the face number, 2.
        out.index = index & 0xffff;  // the upper bits name a variable instance, which SDL_ttf cannot take
    } else {
        error = "fontconfig names no file for the font";
    }
    FcPatternDestroy(match);
    return found;
}

void FontConfigLoad::Start()
{
    if (thread_.joinable()) return;
    // std::thread throws system_error when no thread can start; Start then leaves thread_ empty,
    // and Wait has nothing to join.
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

void FontConfigLoad::Wait()
{
    if (thread_.joinable()) thread_.join();
}
