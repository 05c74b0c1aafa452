// How the signals that end a game reach it: SDL turns SIGTERM and SIGINT into
// a request to quit, which the main loop answers by saving and ending.
#pragma once

// SIGHUP (the desktop session ending, the terminal closing) sent on as
// SIGTERM, so that it saves as well. Not where SIGHUP was set to be ignored.
// Undo restores what was there before.
void PassHangUpOnAsTerminate();
void UndoPassHangUpOn();

// While a message box shows, SDL waits for it without handling its events:
// there SIGTERM, SIGINT and SIGHUP end the program at once (nothing is left
// to save while a box shows), and the box's own process, forked by SDL,
// ends with it instead of outliving it.
class SignalsEndTheBox {
public:
    SignalsEndTheBox();
    ~SignalsEndTheBox();
    SignalsEndTheBox(const SignalsEndTheBox&) = delete;
    SignalsEndTheBox& operator=(const SignalsEndTheBox&) = delete;
};
