// Notices the desktop going away under a running game, so that it can save
// before it ends: Xlib's own answer is to end the process on the spot.
#pragma once

#include <SDL2/SDL.h>

class DisplayWatch {
public:
    // Watches the window's X connection, and the window itself against being
    // destroyed by another client; nothing on other video drivers.
    void Start(SDL_Window* window);
    // Before SDL closes the display. Nothing to do once the connection is lost.
    void Stop();

    // The window can no longer be shown: the connection or the window is gone.
    bool Lost() const;
    // The connection is gone: no X call may follow, SDL's own shutdown included.
    bool ConnectionLost() const;
};
