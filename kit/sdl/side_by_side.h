// Work split into parts that run side by side inside one kit operation: the
// game's thread does the first part and waits for the rest before it returns.
#pragma once

#include <system_error>
#include <thread>
#include <vector>

// Calls work(0) to work(parts - 1), each but the first on a thread of its
// own; a part whose thread cannot start runs on this one.
template <class Work>
void SideBySide(unsigned parts, const Work& work)
{
    std::vector<std::thread> workers;
    workers.reserve(parts);
    for (unsigned i = 1; i < parts; ++i) {
        try {
            workers.emplace_back([&work, i] { work(i); });
        } catch (const std::system_error&) {
            work(i);
        }
    }
    if (parts > 0) work(0u);
    for (std::thread& worker : workers) worker.join();
}
