#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "link/commandqueue.h"
#include "link/linkstate.h"
#include "link/rings.h"
#include "link/wififirmwareframe.h"
#include "model/modelchanges.h"
#include "model/parametermodel.h"
#include "protocol/commandsender.h"
#include "protocol/consolehost.h"
#include "protocol/firmwareupgrade.h"
#include "protocol/imageset.h"
#include "protocol/namecodec.h"
#include "protocol/parserthread.h"
#include "protocol/protocolstate.h"
#include "protocol/readback.h"
#include "protocol/replyparser.h"
#include "protocol/statusupdate.h"
#include "protocol/syncengine.h"

namespace vexo {

// The console's core: the link state, the four rings, the protocol state, the two parser
// threads, the synchronisation engine, the read-back and the firmware upgrade, behind the
// functions the main window calls from its timers and message handlers. The application and
// the tests drive the same code; the core reaches the window only through ConsoleHost.
//
// Link threads (USB search, HID reader and writer, TCP connect, receive and sender) are added
// from outside through the hooks below; construct them after the core and stop them before
// it is destroyed. Unless noted, functions are for the user-interface thread.
class ConsoleCore {
  public:
    struct Options {
        int uiLanguageId = 1033;  // chooses the code page of names and version texts
        std::chrono::microseconds parserPace = kParserPace;
    };

    ConsoleCore(ParameterModel& model, ConsoleHost& host, Options options);
    ConsoleCore(ParameterModel& model, ConsoleHost& host) : ConsoleCore(model, host, Options{}) {}
    ~ConsoleCore();
    ConsoleCore(const ConsoleCore&) = delete;
    ConsoleCore& operator=(const ConsoleCore&) = delete;

    // Starts the two parser threads (once). Stops them: any wait of theirs on the window is
    // abandoned; the destructor does it too.
    void start();
    void stop();

    // --- Timers --------------------------------------------------------------------------
    void pollTick() { sync_.pollTick(); }                      // timer 2, 10 ms
    void syncTick() { sync_.syncTick(); }                      // timer 10, 100 ms
    StatusUpdate statusTick() { return sync_.statusTick(); }   // timer 11, 300 ms
    void readbackWatchdogTick() { readback_.watchdogTick(); }  // timer 13, 100 ms

    // --- Message handlers ----------------------------------------------------------------

    // EqUserRead (1139) / EqUser2Read (1135) with the transport in wParam. Return what to
    // repaint; a wParam that names no transport changes nothing.
    ModelChanges completeEqUserReadback(int wParam);
    ModelChanges completeEqUser2Readback(int wParam);

    // DeviceInfoFirst (1142): returns the firmware version text to show (control 1275). The
    // parser has already set deviceModel; the window lays itself out again if the user had
    // chosen the model.
    std::string handleDeviceInfoFirst();

    // UsbRemoved with the connection serial in wParam: when it names the current connection,
    // clears usbConnected, sets the progress to 1000, closes the device (hook), forgets the
    // device information and the read-back (SyncEngine::forgetConnection) and stops the
    // synchronisation timer. Returns whether it did.
    bool handleUsbRemoved(uint32_t serial);

    // UpgradeReady (1125).
    void beginUpgrade() { upgrade_.beginUpgrade(); }
    // Menu "固件升级" > "导入文件" and the setup dialog's upgrade button.
    ImageCheck chooseFirmwareImage() { return upgrade_.chooseFirmwareImage(); }

    // --- User commands -------------------------------------------------------------------

    // Save to device slot `slot` (0..6) under `nameUtf8`: currentSlot, the slot's name,
    // SlotNameWrite now and StoreSlotCommand at the end of the next sync tick. Returns false
    // (doing nothing) for a slot out of range.
    bool saveToSlot(int slot, std::string_view nameUtf8);
    // Load device slot `slot` (0..7): stops the sync timer, currentSlot, ReadEqUserRequest(true).
    bool loadFromSlot(int slot);
    // Stores channel `channel`'s name (cut at 20 bytes) and queues ChannelNameWrite.
    bool setChannelName(int channel, std::string_view nameUtf8);
    // The setup dialog's no-signal-mute button.
    void toggleNoSignalMute() { commands_.SetConfigurationCommand(); }
    // The setup dialog's factory reset, after the user said Yes.
    void factoryReset() { commands_.FactoryResetCommand(); }
    // After the input source changed in the model.
    void sendInputSource() { commands_.SetSourceCommand(); }

    // --- Texts for the windows (UTF-8) ----------------------------------------------------
    std::string firmwareVersionText();
    std::string mediaVersionText();
    std::string slotName(int slot);        // empty for a slot out of range
    std::string channelName(int channel);  // empty for a channel out of range

    // --- Parts ---------------------------------------------------------------------------
    ParameterModel& model() { return model_; }
    ConsoleHost& host() { return host_; }
    LinkState& link() { return link_; }              // any thread
    ProtocolState& protocol() { return protocol_; }  // any thread
    CommandSender& commands() { return commands_; }
    SyncEngine& sync() { return sync_; }
    Readback& readback() { return readback_; }
    FirmwareUpgrade& upgrade() { return upgrade_; }
    ImageSet& images() { return images_; }
    ReplyParser& parser(Transport t) { return t == Transport::Usb ? usbParser_ : wifiParser_; }
    uint64_t parserWakeups() const { return usbThread_.wakeups() + wifiThread_.wakeups(); }

    // --- Hooks for the link threads (any thread) ------------------------------------------
    // USB: the HID writer consumes hidSendRing, the HID reader produces into hidReceiveRing
    // (waitForSpace before claiming, so no report is ever overwritten). When the search thread
    // opens a device in normal mode it calls link().beginUsbConnection(), requests a reset of
    // both USB rings, then sets usbConnected; in upgrade mode it posts UpgradeReady instead of
    // the reset. A failed device posts UsbRemoved with the serial; a device of the vendor with
    // another product shows MessageKind::ForeignDevice and then posts Close.
    // Wi-Fi: the TCP sender consumes tcpSendRing and sends wifiFirmwareFrame first; the
    // receive thread produces verified frames into tcpReceiveRing. Each consumer sleeps on
    // its ring's readable() bell, which also rings on every LinkState change.
    HidSendRing& hidSendRing() { return hidSend_; }
    HidReceiveRing& hidReceiveRing() { return hidReceive_; }
    TcpSendRing& tcpSendRing() { return tcpSend_; }
    TcpReceiveRing& tcpReceiveRing() { return tcpReceive_; }
    WifiFirmwareFrame& wifiFirmwareFrame() { return wifiFrame_; }
    // Called by handleUsbRemoved to close the open device (closeUsbDevice). Set it during
    // set-up, before start().
    void setCloseUsbDevice(std::function<void()> close) { closeUsbDevice_ = std::move(close); }

  private:
    ReplyParser* parserFor(int wParam);

    ParameterModel& model_;
    ConsoleHost& host_;
    LinkState link_;
    ProtocolState protocol_;
    HidSendRing hidSend_;
    HidReceiveRing hidReceive_;
    TcpSendRing tcpSend_;
    TcpReceiveRing tcpReceive_;
    WifiFirmwareFrame wifiFrame_;
    ImageSet images_;
    CommandQueue queue_;
    CommandSender commands_;
    FirmwareUpgrade upgrade_;
    Readback readback_;
    SyncEngine sync_;
    ReplyParser usbParser_;
    ReplyParser wifiParser_;
    NameCodec names_;  // user-interface thread only
    std::function<void()> closeUsbDevice_;
    UsbParserThread usbThread_;
    WifiParserThread wifiThread_;
};

}  // namespace vexo
