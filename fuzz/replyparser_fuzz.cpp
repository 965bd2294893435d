// Feeds arbitrary bytes from the processor through the receive side of both transports into
// the reply parser, with the window's handlers answering its messages as the application
// does. Input: byte 0 chooses the transport (bit 0: Wi-Fi), whether a firmware image is loaded
// (bit 1) and whether the USB link is up (bit 2); the rest is cut into receive slots exactly as
// the link threads deliver them: 65-byte USB reports, or 63-byte Wi-Fi slots (length, payload).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "link/frame.h"
#include "protocol/consolecore.h"

namespace {

using namespace vexo;

// Plays the window on the fuzzer's own thread: sent messages are handled at once.
class FuzzHost final : public ConsoleHost {
  public:
    ConsoleCore* core = nullptr;
    std::string imagePath;

    void post(ConsoleMessage message, int, int) override {
        if (message == ConsoleMessage::UpgradeReady && core) core->beginUpgrade();
    }
    bool send(ConsoleMessage message, int wParam, int, std::stop_token) override {
        if (core == nullptr) return false;
        switch (message) {
            case ConsoleMessage::EqUserRead:
                core->completeEqUserReadback(wParam);
                break;
            case ConsoleMessage::EqUser2Read:
                core->completeEqUser2Readback(wParam);
                break;
            case ConsoleMessage::DeviceInfoFirst:
                core->handleDeviceInfoFirst();
                break;
            default:
                break;
        }
        return true;
    }
    void showMessage(MessageKind, bool, std::stop_token) override {}
    void startTimer(TimerId) override {}
    void stopTimer(TimerId) override {}
    void openProgressWindow() override {}
    std::string chooseFirmwareFile() override { return imagePath; }
};

std::string writeImage() {
    std::vector<uint8_t> image(1000);
    for (size_t i = 0; i + 1 < image.size(); ++i) image[i] = uint8_t(i * 31 + 7);
    image.back() = frameChecksum(std::span(image).first(image.size() - 1));
    const std::string path = "/tmp/vexo_replyparser_fuzz_system_MW3S.img";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    return path;
}

void drain(ConsoleCore& core) {
    while (core.hidSendRing().front()) core.hidSendRing().pop();
    while (core.tcpSendRing().front()) core.tcpSendRing().pop();
    if (core.wifiFirmwareFrame().takePending()) core.wifiFirmwareFrame().finishSend(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string imagePath = writeImage();
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const Transport transport = (mode & 1) ? Transport::Wifi : Transport::Usb;

    ParameterModel model;
    resetToDefaults(model);
    FuzzHost host;
    ConsoleCore core(model, host, ConsoleCore::Options{(mode & 8) ? 2052 : 1033, kParserPace});
    host.core = &core;
    host.imagePath = imagePath;
    core.link().setUsbConnected((mode & 4) != 0);
    if (mode & 2) {
        model.deviceModel = 5;
        core.upgrade().acceptImageFile(imagePath);
        core.link().setUpgradeActive(true);
    }

    ReplyParser& parser = core.parser(transport);
    const size_t slotSize = transport == Transport::Usb ? kUsbReportSize : kTcpReceiveSlotSize;
    for (size_t at = 0; at < rest.size(); at += slotSize) {
        const auto chunk = rest.subspan(at, std::min(slotSize, rest.size() - at));
        if (transport == Transport::Usb) {
            UsbReport report{};
            std::copy(chunk.begin(), chunk.end(), report.begin());
            if (const auto payload = usbReportPayload(report)) parser.parse(*payload);
        } else {
            TcpReceiveSlot slot{};
            std::copy(chunk.begin(), chunk.end(), slot.begin());
            if (const auto payload = slotPayload(slot)) parser.parse(*payload);
        }
        drain(core);
        core.syncTick();
    }
    // What the windows show from the state the processor filled.
    core.statusTick();
    for (int i = 0; i < 12; ++i) core.channelName(i);
    for (int i = 0; i < 7; ++i) core.slotName(i);
    core.firmwareVersionText();
    core.mediaVersionText();
    return 0;
}
