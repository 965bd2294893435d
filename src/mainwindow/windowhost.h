#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "protocol/consolehost.h"

namespace vexo::ui {

// What the main window does for the core. WindowHost calls these on the user-interface
// thread only.
class ConsoleWindow {
  public:
    virtual ~ConsoleWindow() = default;
    virtual void handleConsoleMessage(ConsoleMessage message, int wParam, int lParam) = 0;
    virtual void showConsoleMessage(MessageKind kind) = 0;
    virtual void startConsoleTimer(TimerId id) = 0;
    virtual void stopConsoleTimer(TimerId id) = 0;
    virtual void openProgressWindow() = 0;
    virtual std::string chooseFirmwareFile() = 0;
};

// ConsoleHost on the Qt event loop: post queues the message for the window, send and a waiting
// showMessage block the calling link thread until the window has handled it (or its stop token
// fires first, so that stopping the core never waits on a window that is itself waiting for
// the core to stop). Calls made on the user-interface thread are handled directly.
class WindowHost : public ConsoleHost {
  public:
    // `context` is the QObject whose thread is the user-interface thread and whose lifetime
    // bounds the delivery of queued messages (the main window).
    WindowHost() = default;
    void attach(QObject* context, ConsoleWindow* window);

    void post(ConsoleMessage message, int wParam, int lParam) override;
    bool send(ConsoleMessage message, int wParam, int lParam, std::stop_token stop) override;
    void showMessage(MessageKind kind, bool wait, std::stop_token stop) override;
    void startTimer(TimerId id) override;
    void stopTimer(TimerId id) override;
    void openProgressWindow() override;
    std::string chooseFirmwareFile() override;

  private:
    bool onUiThread() const;
    // Runs `work` on the user-interface thread and waits for it, unless `stop` fires before it
    // started. Returns whether it ran.
    bool runBlocking(std::function<void()> work, std::stop_token stop);

    QPointer<QObject> context_;
    ConsoleWindow* window_ = nullptr;
};

}  // namespace vexo::ui
