// Descriptors 0 to 2 as the program's start leaves them.
#pragma once

// Puts /dev/null where stdin, stdout or stderr is closed, as some launchers
// leave them: else the next file opened, the X connection say, would take
// that number, and a line meant for stderr would be written into it. Call
// before anything opens a file.
void KeepStandardStreamsOpen();
