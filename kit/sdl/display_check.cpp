/*
 * Sorts SDL video driver names. A null name, "offscreen", "dummy" and "evdev" draw nowhere, and
 * such a driver shows windows only when the user named it.
 */
#include "kit/sdl/display_check.h"

#include <cstring>

bool DriverDrawsNowhere(const char* driver)
{
    if (driver == nullptr) return true;
    static const char* const kNowhere[] = {"offscreen", "dummy", "evdev"};
    for (const char* nowhere : kNowhere)
        if (std::strcmp(driver, nowhere) == 0) return true;
    return false;
}

bool DriverShowsWindows(const char* driver, bool namedByUser)
{
    if (driver == nullptr) return false;
    return namedByUser || !DriverDrawsNowhere(driver);
}
