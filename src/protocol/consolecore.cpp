/*
 * Owns and wires the console's parts: the link state, the HID and TCP send and receive rings, the
 * command queue and sender, the upgrade, readback and sync handlers, one reply parser and one
 * thread per transport, and the name converter. User-interface calls enter here and are forwarded:
 * slot and name edits store into the protocol state and then queue commands, readback completion
 * goes to the parser for the transport given in wParam, and stored name texts are converted to
 * UTF-8 on request.
 */
#include "protocol/consolecore.h"

namespace vexo {

ConsoleCore::ConsoleCore(ParameterModel& model, ConsoleHost& host, Options options)
    : model_(model),
      host_(host),
      wifiFrame_(tcpSend_.readable()),
      queue_(link_, hidSend_, tcpSend_),
      commands_(queue_, protocol_, model_, images_, host_),
      upgrade_(link_, model_, commands_, wifiFrame_, host_),
      readback_(link_, protocol_, model_, images_, commands_, host_),
      sync_(model_, link_, protocol_, images_, commands_, readback_, host_),
      usbParser_(Transport::Usb, protocol_, link_, model_, host_, upgrade_),
      wifiParser_(Transport::Wifi, protocol_, link_, model_, host_, upgrade_),
      names_(options.uiLanguageId),
      usbThread_(hidReceive_, usbParser_, link_, options.parserPace),
      wifiThread_(tcpReceive_, wifiParser_, link_, options.parserPace) {
    // Every thread that sleeps on a ring also cares about the link state.
    for (Doorbell* bell : {&hidSend_.readable(), &hidSend_.writable(), &hidReceive_.readable(),
                           &hidReceive_.writable(), &tcpSend_.readable(), &tcpSend_.writable(),
                           &tcpReceive_.readable(), &tcpReceive_.writable()}) {
        // Subscribing each ring doorbell lets a link-state change wake any thread sleeping on a
        // ring.
        link_.subscribe(*bell);
    }
}

// The destructor body runs before any member is destroyed, so both threads stop while the parsers
// and rings they use still exist.
ConsoleCore::~ConsoleCore() { stop(); }

void ConsoleCore::start() {
    usbThread_.start();
    wifiThread_.start();
}

void ConsoleCore::stop() {
    usbThread_.stop();
    wifiThread_.stop();
}

ReplyParser* ConsoleCore::parserFor(int wParam) {
    if (wParam == int(Transport::Usb)) return &usbParser_;
    if (wParam == int(Transport::Wifi)) return &wifiParser_;
    // For any other wParam the completers get nullptr and return an empty ModelChanges, so nothing
    // repaints.
    return nullptr;
}

ModelChanges ConsoleCore::completeEqUserReadback(int wParam) {
    ReplyParser* parser = parserFor(wParam);
    return parser ? readback_.completeEqUserReadback(parser->readback()) : ModelChanges{};
}

ModelChanges ConsoleCore::completeEqUser2Readback(int wParam) {
    ReplyParser* parser = parserFor(wParam);
    return parser ? readback_.completeEqUser2Readback(parser->readback()) : ModelChanges{};
}

std::string ConsoleCore::handleDeviceInfoFirst() { return firmwareVersionText(); }

bool ConsoleCore::handleUsbRemoved(uint32_t serial) {
    // A removal notice for a different connection serial, or one arriving while USB is already
    // marked disconnected, is ignored and returns false.
    if (serial != link_.usbConnectionSerial() || !link_.usbConnected()) return false;
    link_.setUsbConnected(false);
    link_.setTransferProgress(1000);
    // The close callback is optional and runs only when one is set.
    if (closeUsbDevice_) closeUsbDevice_();
    sync_.forgetConnection();
    host_.stopTimer(TimerId::Sync);
    return true;
}

bool ConsoleCore::saveToSlot(int slot, std::string_view nameUtf8) {
    if (slot < 0 || slot >= kSlots) return false;
    // currentSlot and the slot name are stored first because SlotNameWrite reads both.
    protocol_.currentSlot.store(slot);
    protocol_.slotNames[size_t(slot)].store(names_.toField(nameUtf8));
    commands_.SlotNameWrite();
    sync_.requestStore();
    return true;
}

bool ConsoleCore::loadFromSlot(int slot) {
    // Returns true once the request is issued, whatever send reported.
    if (slot < 0 || slot > 7) return false;
    host_.stopTimer(TimerId::Sync);
    protocol_.currentSlot.store(slot);
    commands_.ReadEqUserRequest(true);
    return true;
}

bool ConsoleCore::setChannelName(int channel, std::string_view nameUtf8) {
    if (channel < 0 || channel >= int(protocol_.channelNames.size())) return false;
    protocol_.channelNames[size_t(channel)].store(names_.toField(nameUtf8));
    commands_.ChannelNameWrite(channel);
    return true;
}

std::string ConsoleCore::firmwareVersionText() {
    return names_.toUtf8(protocol_.firmwareVersion.snapshot());
}

std::string ConsoleCore::mediaVersionText() {
    return names_.toUtf8(protocol_.mediaVersion.snapshot());
}

std::string ConsoleCore::slotName(int slot) {
    // An out-of-range index gives an empty string instead of indexing the name arrays.
    if (slot < 0 || slot >= kSlots) return {};
    return names_.toUtf8(protocol_.slotNames[size_t(slot)].snapshot());
}

std::string ConsoleCore::channelName(int channel) {
    if (channel < 0 || channel >= int(protocol_.channelNames.size())) return {};
    return names_.toUtf8(protocol_.channelNames[size_t(channel)].snapshot());
}

}  // namespace vexo
