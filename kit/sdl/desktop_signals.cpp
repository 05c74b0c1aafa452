/*
 * Reroutes signal handling in two scoped ways. PassHangUpOnAsTerminate puts a SIGHUP handler in
 * place that sends SIGTERM to this process, and UndoPassHangUpOn puts back the saved hangUpBefore.
 * While a SignalsEndTheBox lives, SIGTERM, SIGINT and SIGHUP take their default action at once;
 * the actions they had before are kept in endingBefore and restored by the destructor. A fork
 * handler, registered once, reads boxShowing so that a child forked while the box shows dies with
 * its parent.
 */
#include "kit/sdl/desktop_signals.h"

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <iterator>

namespace {

// What SIGHUP did before; hangUpPassed stops a second call from saving this file's own handler
// over it.
struct sigaction hangUpBefore {};
bool hangUpPassed = false;

// kill is allowed inside a handler, and the SIGTERM it sends goes through whatever SIGTERM handler
// is in place, so a hang-up ends the game the way a terminate does.
extern "C" void SendTerminate(int) { kill(getpid(), SIGTERM); }

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
// endingBefore[i] belongs to kEndingSignals[i], so the two arrays share one length and one order.
struct sigaction endingBefore[3] {};
volatile sig_atomic_t boxShowing = 0;
pid_t boxOwner = 0;

extern "C" void EndNow(int signal)
{
    // Back to the default before raising, so the raised signal ends the process instead of coming
    // back into this handler.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, nullptr);
    raise(signal);  // delivered on return from here: the process ends by it
}

// Runs in every forked child; the box's is the one forked while it shows.
extern "C" void ChildOfTheBoxEndsWithIt()
{
    if (boxShowing == 0) return;
    // The kernel sends the child SIGKILL when the thread that forked it ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl ran, the child was already handed to another parent and no
    // death signal will ever come.
    if (getppid() != boxOwner) _exit(1);  // the game ended before the line above
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    // Handlers carry over a fork, so the child would otherwise run EndNow.
    for (const int signal : kEndingSignals) sigaction(signal, &plain, nullptr);
}

}  // namespace

void PassHangUpOnAsTerminate()
{
    if (hangUpPassed || sigaction(SIGHUP, nullptr, &hangUpBefore) != 0) return;
    // A SIGHUP that already has a handler, or is ignored, is left as it is.
    if (hangUpBefore.sa_handler != SIG_DFL || (hangUpBefore.sa_flags & SA_SIGINFO) != 0) return;
    struct sigaction passOn {};
    passOn.sa_handler = SendTerminate;
    passOn.sa_flags = SA_RESTART;
    sigemptyset(&passOn.sa_mask);
    hangUpPassed = sigaction(SIGHUP, &passOn, nullptr) == 0;
}

void UndoPassHangUpOn()
{
    if (!hangUpPassed) return;
    sigaction(SIGHUP, &hangUpBefore, nullptr);
    hangUpPassed = false;
}

SignalsEndTheBox::SignalsEndTheBox()
{
    // Static so that the fork handler is registered only once per process, however many boxes are
    // shown.
    static const bool registered = pthread_atfork(nullptr, nullptr, ChildOfTheBoxEndsWithIt) == 0;
    (void)registered;
    boxOwner = getpid();
    struct sigaction endNow {};
    endNow.sa_handler = EndNow;
    sigemptyset(&endNow.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        // Read before it is replaced, so the destructor can restore each signal's own action.
        sigaction(kEndingSignals[i], nullptr, &endingBefore[i]);
        // One the player's launcher told us to ignore stays ignored.
        if (endingBefore[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &endNow, nullptr);
    }
    boxShowing = 1;
}

SignalsEndTheBox::~SignalsEndTheBox()
{
    // Cleared first, so a fork that happens while the old actions are being restored finds no box.
    boxShowing = 0;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &endingBefore[i], nullptr);
}
