// What the SDL face tells the player on stderr when something stops it.
#pragma once

// One line on stderr, "zorblats: " and the formatted cause.
void ReportProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Silences stderr while SDL probes for devices: the Wayland, ALSA and GL
// libraries print their own complaints, and the player should read one line,
// ours. Only for start-up, when no other thread of ours writes.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
