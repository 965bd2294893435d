/*
 * Passes the core's requests to the main window over the Qt event loop. attach records the window
 * and a QObject whose thread counts as the user-interface thread. post queues the call on that
 * object and returns at once. send and a waiting showMessage go through runBlocking: on the
 * user-interface thread it runs the work directly, and from any other thread it queues the work
 * and waits on a shared handshake. The timer, progress-window and firmware-file calls go to the
 * window directly on the calling thread, with nothing queued.
 */
#include "mainwindow/windowhost.h"

#include <QMetaObject>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace vexo::ui {

void WindowHost::attach(QObject* context, ConsoleWindow* window) {
    // context_ is a QPointer, so it reads as null once the window object is destroyed, and post
    // and runBlocking then deliver nothing.
    context_ = context;
    window_ = window;
}

bool WindowHost::onUiThread() const {
    // False before attach or after the context is gone.
    return context_ && QThread::currentThread() == context_->thread();
}

void WindowHost::post(ConsoleMessage message, int wParam, int lParam) {
    if (!context_) return;
    // Copied into the lambda now. Because context_ is the invocation context, Qt drops the queued
    // call if that object is destroyed before the call runs.
    ConsoleWindow* window = window_;
    QMetaObject::invokeMethod(
        context_.data(),
        [window, message, wParam, lParam] {
            window->handleConsoleMessage(message, wParam, lParam);
        },
        Qt::QueuedConnection);
}

bool WindowHost::runBlocking(std::function<void()> work, std::stop_token stop) {
    if (!context_) return false;
    if (onUiThread()) {
        work();
        return true;
    }
    struct Handshake {
        std::mutex mutex;
        std::condition_variable_any changed;
        bool started = false;
        bool done = false;
        bool abandoned = false;
    };
    // Shared so that the handshake stays alive for a queued lambda that runs after this function
    // has returned false.
    auto handshake = std::make_shared<Handshake>();
    QMetaObject::invokeMethod(
        context_.data(),
        [handshake, work = std::move(work)] {
            {
                std::lock_guard lock(handshake->mutex);
                // The caller's stop fired first and it has already returned false, so the work is
                // skipped rather than run on data the caller no longer holds.
                if (handshake->abandoned) return;
                handshake->started = true;
            }
            work();
            {
                std::lock_guard lock(handshake->mutex);
                handshake->done = true;
            }
            // The notification comes after the lock is released, so the woken waiter does not
            // block on the mutex again.
            handshake->changed.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock lock(handshake->mutex);
    // The stop_token overload returns when done is set or a stop is requested, whichever comes
    // first.
    handshake->changed.wait(lock, stop, [&] { return handshake->done; });
    if (handshake->done) return true;
    // Setting abandoned under the same mutex the lambda checks guarantees the work never starts
    // after this returns false.
    if (!handshake->started) {
        handshake->abandoned = true;
        return false;
    }
    // The window is already handling it: the caller's data must stay valid until it ends.
    handshake->changed.wait(lock, [&] { return handshake->done; });
    return true;
}

bool WindowHost::send(ConsoleMessage message, int wParam, int lParam, std::stop_token stop) {
    ConsoleWindow* window = window_;
    return runBlocking([window, message, wParam,
                        lParam] { window->handleConsoleMessage(message, wParam, lParam); },
                       stop);
}

void WindowHost::showMessage(MessageKind kind, bool wait, std::stop_token stop) {
    ConsoleWindow* window = window_;
    if (wait) {
        // Whether the work ran is not reported here.
        runBlocking([window, kind] { window->showConsoleMessage(kind); }, stop);
        return;
    }
    // Shown once the current handler has returned, as a posted message box would be.
    if (!context_) return;
    QMetaObject::invokeMethod(
        context_.data(), [window, kind] { window->showConsoleMessage(kind); },
        Qt::QueuedConnection);
}

void WindowHost::startTimer(TimerId id) {
    // Called on the calling thread, unlike post and send.
    if (window_) window_->startConsoleTimer(id);
}

void WindowHost::stopTimer(TimerId id) {
    if (window_) window_->stopConsoleTimer(id);
}

void WindowHost::openProgressWindow() {
    if (window_) window_->openProgressWindow();
}

std::string WindowHost::chooseFirmwareFile() {
    return window_ ? window_->chooseFirmwareFile() : std::string();
}

}  // namespace vexo::ui
