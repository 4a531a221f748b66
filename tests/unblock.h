#pragma once
// For calls that must not wait on opening a FIFO. The call runs on a thread
// of its own; when it has not returned after 10 s (a fault detector, not a
// time limit), the FIFO at path gets a writer, which sets the call free, so
// that the test reports the fault instead of hanging.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>

// What call returned, or nothing when it waited on opening path.
template <class Call>
auto WithoutWaitingOn(const QString& path, Call call) -> std::optional<decltype(call())>
{
    auto running = std::async(std::launch::async, std::move(call));
    if (running.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return running.get();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    running.wait();
    if (fd >= 0)
        ::close(fd);
    return std::nullopt;
}
