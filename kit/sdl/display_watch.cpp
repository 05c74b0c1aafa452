#include "kit/sdl/display_watch.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <csignal>

namespace {

// Xlib calls its handlers without any way to reach an object.
Display* watchedDisplay = nullptr;
Window watchedWindow = 0;
XErrorHandler errorHandlerBefore = nullptr;
XIOErrorHandler ioErrorHandlerBefore = nullptr;
volatile sig_atomic_t connectionLost = 0;
volatile sig_atomic_t windowGone = 0;

// Xlib's own handler ends the process; returning instead lets Xlib go on to
// the exit handler below, then fail every later call on this connection.
extern "C" int ReportConnectionLost(Display* display)
{
    if (display != watchedDisplay) return ioErrorHandlerBefore != nullptr ? ioErrorHandlerBefore(display) : 0;
    connectionLost = 1;
    return 0;
}

extern "C" void RecordConnectionLost(Display*, void*) { connectionLost = 1; }

// Another client (xdotool windowclose, a session ending) destroyed the window:
// every later request on it fails, and SDL's handler would end the process.
extern "C" int RecordWindowGone(Display* display, XErrorEvent* error)
{
    if (display == watchedDisplay && error->resourceid == watchedWindow &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        windowGone = 1;
        return 0;
    }
    return errorHandlerBefore != nullptr ? errorHandlerBefore(display, error) : 0;
}

}  // namespace

void DisplayWatch::Start(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (watchedDisplay != nullptr || window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return;
    watchedDisplay = info.info.x11.display;
    watchedWindow = info.info.x11.window;
    connectionLost = 0;
    windowGone = 0;
    XSetIOErrorExitHandler(watchedDisplay, RecordConnectionLost, nullptr);
    ioErrorHandlerBefore = XSetIOErrorHandler(ReportConnectionLost);
    errorHandlerBefore = XSetErrorHandler(RecordWindowGone);
}

void DisplayWatch::Stop()
{
    if (watchedDisplay == nullptr) return;
    if (connectionLost == 0) {
        XSync(watchedDisplay, False);  // errors about a window destroyed meanwhile come in while still ours
        XSetErrorHandler(errorHandlerBefore);
        XSetIOErrorHandler(ioErrorHandlerBefore);
        XSetIOErrorExitHandler(watchedDisplay, nullptr, nullptr);
    }
    watchedDisplay = nullptr;
    watchedWindow = 0;
}

bool DisplayWatch::Lost() const { return connectionLost != 0 || windowGone != 0; }

bool DisplayWatch::ConnectionLost() const { return connectionLost != 0; }
