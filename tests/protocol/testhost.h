#pragma once

// A ConsoleHost that plays the main window on the test thread: posted and sent messages wait in
// a queue until the test thread pumps them, message boxes are "closed" as soon as they are
// pumped, timers and the progress window are recorded. Every event goes into an EventLog, in
// the order the window saw it, so tests can check the order of messages and commands.

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "protocol/consolehost.h"

namespace vexo::test {

// A thread-safe list of what happened, written by the host and by scripted devices.
class EventLog {
  public:
    void add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> snapshot() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // Position of the first event equal to `event` at or after `from`, or -1.
    int find(const std::string& event, int from = 0) const {
        std::lock_guard lock(mutex_);
        for (size_t i = size_t(std::max(from, 0)); i < events_.size(); ++i) {
            if (events_[i] == event) return int(i);
        }
        return -1;
    }
    int count(const std::string& event) const {
        std::lock_guard lock(mutex_);
        return int(std::count(events_.begin(), events_.end(), event));
    }
    int size() const {
        std::lock_guard lock(mutex_);
        return int(events_.size());
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

inline const char* kindName(MessageKind kind) {
    switch (kind) {
        case MessageKind::ImportFailed:
            return "ImportFailed";
        case MessageKind::SaveSucceeded:
            return "SaveSucceeded";
        case MessageKind::UsbCommandTooLong:
            return "UsbCommandTooLong";
        case MessageKind::TcpCommandTooLong:
            return "TcpCommandTooLong";
        case MessageKind::ForeignDevice:
            return "ForeignDevice";
        case MessageKind::UpgradeFileMissing:
            return "UpgradeFileMissing";
        case MessageKind::UpgradeFileWrongName:
            return "UpgradeFileWrongName";
        case MessageKind::UpgradeFileChecksum:
            return "UpgradeFileChecksum";
    }
    return "?";
}

inline std::string messageEvent(ConsoleMessage m, int w, int l) {
    return "msg " + std::to_string(int(m)) + " " + std::to_string(w) + " " + std::to_string(l);
}
inline std::string boxEvent(MessageKind kind) { return std::string("box ") + kindName(kind); }
inline std::string timerEvent(TimerId id, bool started) {
    return std::string(started ? "timer+ " : "timer- ") + std::to_string(int(id));
}

class TestHost final : public ConsoleHost {
  public:
    // The constructing thread plays the user-interface thread.
    explicit TestHost(EventLog& log) : log_(log), uiThread_(std::this_thread::get_id()) {}

    // The window's handlers (user-interface thread).
    std::function<void(ConsoleMessage, int, int)> onMessage;
    // Called when a message box is shown (user-interface thread), before it is closed.
    std::function<void(MessageKind)> onMessageBox;
    // Called when a timer starts or stops (user-interface thread).
    std::function<void(TimerId, bool)> onTimer;
    // The user's answer to the firmware file dialog.
    std::function<std::string()> onChooseFile;

    void post(ConsoleMessage message, int wParam, int lParam) override {
        enqueue(std::make_shared<Item>(Item{message, wParam, lParam}));
    }

    bool send(ConsoleMessage message, int wParam, int lParam, std::stop_token stop) override {
        if (onUiThread()) {
            handle(Item{message, wParam, lParam});
            return true;
        }
        return enqueueAndWait(std::make_shared<Item>(Item{message, wParam, lParam}), stop);
    }

    void showMessage(MessageKind kind, bool wait, std::stop_token stop) override {
        Item item{ConsoleMessage::Close, 0, 0, true, kind};
        if (onUiThread()) {
            handle(item);
        } else if (wait) {
            enqueueAndWait(std::make_shared<Item>(item), stop);
        } else {
            enqueue(std::make_shared<Item>(item));
        }
    }

    void startTimer(TimerId id) override { setTimer(id, true); }
    void stopTimer(TimerId id) override { setTimer(id, false); }

    void openProgressWindow() override {
        ++progressWindows_;
        log_.add("progress-window");
    }

    std::string chooseFirmwareFile() override {
        log_.add("file-dialog");
        return onChooseFile ? onChooseFile() : std::string();
    }

    // Handles every queued message in order. User-interface thread. Returns how many.
    int pump() {
        int handled = 0;
        for (;;) {
            std::shared_ptr<Item> item;
            {
                std::lock_guard lock(mutex_);
                while (!queue_.empty() && queue_.front()->cancelled) queue_.pop_front();
                if (queue_.empty()) break;
                item = queue_.front();
                queue_.pop_front();
                item->started = true;
            }
            handle(*item);
            {
                std::lock_guard lock(mutex_);
                item->done = true;
            }
            done_.notify_all();
            ++handled;
        }
        return handled;
    }

    // Messages and boxes waiting for the window. Any thread.
    int pendingCount() {
        std::lock_guard lock(mutex_);
        return int(std::count_if(queue_.begin(), queue_.end(),
                                 [](const auto& item) { return !item->cancelled; }));
    }

    bool timerRunning(TimerId id) const { return timers_.count(id) != 0; }
    int progressWindows() const { return progressWindows_; }
    const std::vector<MessageKind>& boxes() const { return boxes_; }
    EventLog& log() { return log_; }

  private:
    struct Item {
        ConsoleMessage message;
        int wParam = 0;
        int lParam = 0;
        bool isBox = false;
        MessageKind kind = MessageKind::ImportFailed;
        bool started = false;
        bool done = false;
        bool cancelled = false;
    };

    bool onUiThread() const { return std::this_thread::get_id() == uiThread_; }

    void enqueue(std::shared_ptr<Item> item) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(item));
    }

    bool enqueueAndWait(std::shared_ptr<Item> item, std::stop_token stop) {
        std::unique_lock lock(mutex_);
        queue_.push_back(item);
        done_.wait(lock, stop, [&] { return item->done; });
        if (item->done) return true;
        if (!item->started) {
            item->cancelled = true;
            return false;
        }
        // A handler that has started runs to its end before the caller goes on.
        done_.wait(lock, [&] { return item->done; });
        return true;
    }

    void handle(const Item& item) {
        if (item.isBox) {
            boxes_.push_back(item.kind);
            log_.add(boxEvent(item.kind));
            if (onMessageBox) onMessageBox(item.kind);
            return;
        }
        log_.add(messageEvent(item.message, item.wParam, item.lParam));
        if (onMessage) onMessage(item.message, item.wParam, item.lParam);
    }

    void setTimer(TimerId id, bool run) {
        if (run) {
            timers_.insert(id);
        } else {
            timers_.erase(id);
        }
        log_.add(timerEvent(id, run));
        if (onTimer) onTimer(id, run);
    }

    EventLog& log_;
    const std::thread::id uiThread_;
    std::mutex mutex_;
    std::condition_variable_any done_;
    std::deque<std::shared_ptr<Item>> queue_;
    // User-interface thread only.
    std::set<TimerId> timers_;
    std::vector<MessageKind> boxes_;
    int progressWindows_ = 0;
};

}  // namespace vexo::test
