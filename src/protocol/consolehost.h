#pragma once

#include <chrono>
#include <stop_token>
#include <string>

namespace vexo {

// Messages from the core to the main window. The numbers are the window's message numbers.
enum class ConsoleMessage : int {
    Close = 16,           // end the program (the window's close path)
    UpgradeReady = 1125,  // the processor is in firmware-upgrade mode and ready: beginUpgrade
    EqUser2Read = 1135,   // EqUser2 read-back complete, wParam = Transport: completeEqUser2Readback
    ChannelName = 1138,   // a channel name arrived, wParam = lParam = channel: repaint its button
    EqUserRead = 1139,    // EqUser read-back complete, wParam = Transport: completeEqUserReadback
    UsbLost = 1140,       // the connection was lost: ask for the model again
    DeviceInfoFirst = 1142,  // first device information of a connection: handleDeviceInfoFirst
    UsbRemoved = 1200,       // the open USB device failed or went away, wParam = connection serial
    ForeignDevice = 1201,    // a device of the processor's vendor with an unknown product number
};

// Message boxes the core asks for. The user interface maps each kind to its text (string
// table, or the fixed text noted here), with caption appTitle and a single OK button.
enum class MessageKind {
    ImportFailed,          // string 143 "Import failed"
    SaveSucceeded,         // string 136 "Save the data successfully!"
    UsbCommandTooLong,     // "USB发送buff越界!"
    TcpCommandTooLong,     // "串口发送buff越界： 1234"
    ForeignDevice,         // "USBD_PID_FS"
    UpgradeFileMissing,    // string 156 "Please import the upgrade file."
    UpgradeFileWrongName,  // string 154 "Error file, upgrade failed!"
    UpgradeFileChecksum,   // string 155 "Error checksum, upgrade failed!"
};

// The main window's timers that the core starts and stops (the numbers are their ids).
enum class TimerId : int {
    Poll = 2,       // 10 ms: pollTick
    Graph = 7,      // 120 ms: graph refresh
    Sync = 10,      // 100 ms: syncTick, runs only after a complete read-back
    Status = 11,    // 300 ms: statusTick
    Watchdog = 13,  // 100 ms: readbackWatchdogTick while a read-back runs
};

// The period of each timer.
constexpr std::chrono::milliseconds timerPeriod(TimerId id) {
    switch (id) {
        case TimerId::Poll:
            return std::chrono::milliseconds(10);
        case TimerId::Graph:
            return std::chrono::milliseconds(120);
        case TimerId::Status:
            return std::chrono::milliseconds(300);
        case TimerId::Sync:
        case TimerId::Watchdog:
            break;
    }
    return std::chrono::milliseconds(100);
}

// The only way the core reaches the user interface. The application implements it on the Qt
// event loop; tests implement it with a host that plays the window on the test thread.
class ConsoleHost {
  public:
    virtual ~ConsoleHost() = default;

    // Queues `message` for the user-interface thread and returns at once. Any thread.
    virtual void post(ConsoleMessage message, int wParam = 0, int lParam = 0) = 0;

    // Has the user-interface thread handle `message` and returns once it has. Any thread; on
    // the user-interface thread itself the message is handled directly. When `stop` is
    // requested before the handler has started, the message is dropped and false returned;
    // a handler that has started always runs to its end before send returns (the caller's
    // data that it reads stays valid). Returns true when the message was handled.
    virtual bool send(ConsoleMessage message, int wParam, int lParam, std::stop_token stop) = 0;

    // Shows a message box. With `wait`, returns only when the user has closed it (or when
    // `stop` is requested before it was shown); otherwise returns at once. Any thread.
    virtual void showMessage(MessageKind kind, bool wait, std::stop_token stop = {}) = 0;

    // Timer control. User-interface thread only.
    virtual void startTimer(TimerId id) = 0;
    virtual void stopTimer(TimerId id) = 0;

    // Opens the progress window, which follows LinkState::transferProgress and closes itself
    // at 1000. In the application it is modal: the call returns when it has closed, while the
    // timers keep running. User-interface thread only.
    virtual void openProgressWindow() = 0;

    // Runs the file-open dialog for a firmware image ("*.img"); returns the chosen path, or
    // an empty string when the user cancelled. User-interface thread only.
    virtual std::string chooseFirmwareFile() = 0;
};

}  // namespace vexo
