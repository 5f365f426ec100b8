#pragma once
// Waiting for the end of an exchange or a job without a window: runs the event loop until
// the object reports its end. knet7ctl drives every exchange and job this way; the window
// never waits, it listens to the same signals.

#include <QEventLoop>
#include <QObject>

#include <utility>

namespace knet7 {

// Calls `start` and runs the event loop until `sender` emits `finished`; returns what it
// carried. When `start` gives false and nothing was reported (the object was busy), the
// result is a default one (a failure).
template <typename Sender, typename Result, typename Start>
Result RunToEnd(Sender& sender, void (Sender::*finished)(const Result&), Start&& start) {
    QEventLoop loop;
    Result result{};
    bool ended = false;
    const QMetaObject::Connection connection =
        QObject::connect(&sender, finished, &loop, [&](const Result& r) {
            result = r;
            ended = true;
            loop.quit();
        });
    const bool started = std::forward<Start>(start)();
    if (started && !ended)
        loop.exec();
    QObject::disconnect(connection);
    return result;
}

// The same for a single request on a link, whose end goes to a callback: `start` gets the
// context and the callback to hand to the request (see LinkSession).
template <typename Result, typename Start>
Result RunRequestToEnd(Start&& start) {
    QEventLoop loop;
    QObject context;
    Result result{};
    bool ended = false;
    const bool started = std::forward<Start>(start)(&context, [&](const Result& r) {
        result = r;
        ended = true;
        loop.quit();
    });
    if (started && !ended)
        loop.exec();
    return result;
}

} // namespace knet7
