/*
 * Decodes each payload by its first byte and routes it. Information replies fill ProtocolState and
 * the model, EqUser and EqUser2 packets go to this parser's ReadbackBuffer, names fill the name
 * arrays, and upgrade codes go to FirmwareUpgrade. Completing an image is a blocking send to the
 * window, whose handler takes the buffer while this thread waits. Each handler checks the payload
 * length before reading its fixed positions.
 */
#include "protocol/replyparser.h"

namespace vexo {

namespace {

constexpr uint8_t kInfoMarker = 20;  // byte 1 of the information replies
constexpr int kMaxReportedSlot = 7;

// Bytes each reply needs, by the fields it carries.
constexpr size_t kDeviceInfoSize = 20;  // 1, 20, save slot, version[14], source, slot, config
constexpr size_t kMediaVersionReplySize = 14;  // 2, 20, x, version[11]
constexpr size_t kNameReplySize = 22;          // code, index, name[20]
constexpr size_t kBlockRequestSize = 3;        // 255, high, low

}  // namespace

// Only characters 1 and 2 are read, and the span's fixed extent guarantees that both exist.
int modelFromVersion(std::span<const uint8_t, kFirmwareVersionSize> version) {
    switch (version[2]) {
        case 'A':
            return version[1] == '4' ? 5 : 3;
        case 'G':
            return 4;
        case '8':
            return 1;
        case '6':
            return 0;
        default:
            return 2;
    }
}

void ReplyParser::parse(std::span<const uint8_t> p, std::stop_token stop) {
    // An empty payload has no code, so it is dropped.
    if (p.empty()) return;
    switch (p[0]) {
        case reply::kDeviceInfoReply:
            deviceInfo(p, stop);
            break;
        case reply::kMediaVersionReply:
            mediaVersion(p);
            break;
        case reply::kEqUserPacket:
            eqUserPacket(p, stop);
            break;
        case reply::kSaveConfirmation:
            host_.showMessage(MessageKind::SaveSucceeded, true, stop);
            break;
        case reply::kSlotNameReply:
            name(p, false);
            break;
        case reply::kEqUser2Packet:
            eqUser2Packet(p, stop);
            break;
        case reply::kChannelNameReply:
            name(p, true);
            break;
        case reply::kUpgradeModeNotice:
            upgrade_.onUpgradeModeNotice(transport_);
            break;
        case reply::kBlockRequest:
            // A block request shorter than 3 bytes is dropped without reaching the upgrade.
            if (p.size() >= kBlockRequestSize) {
                upgrade_.onBlockRequest(transport_, p[1], p[2], stop);
            }
            break;
        default:
            break;
    }
}

void ReplyParser::deviceInfo(std::span<const uint8_t> p, std::stop_token stop) {
    // 20 bytes reach p[19], the last field read here.
    if (p.size() < kDeviceInfoSize || p[1] != kInfoMarker) return;
    // A slot above 7 is stored as 0, so a reported 9 shows as "SaveMode: 1".
    protocol_.reportedSaveSlot.store(p[2] > kMaxReportedSlot ? 0 : p[2]);
    // The version occupies bytes 3..16, which puts the source at 17.
    const auto version = p.subspan<3, kFirmwareVersionSize>();
    protocol_.firmwareVersion.store(version);
    model_.inputSource.store(p[17]);
    protocol_.currentSlot.store(p[18] > kMaxReportedSlot ? 0 : p[18]);
    protocol_.configurationByte.store(p[19]);
    // Only the first reply after the flag is cleared sets the model and notifies the window. The
    // flag is stored last, after every field, so a reader that sees it true also sees the fields.
    if (!protocol_.deviceInfoReceived.load()) {
        // The window shows the version and lays itself out for the model while we wait.
        model_.deviceModel.store(modelFromVersion(version));
        host_.send(ConsoleMessage::DeviceInfoFirst, 0, 0, stop);
    }
    // Unlike the model, the mute flag follows every reply.
    protocol_.noSignalMute.store((p[19] & 1u) != 0);
    protocol_.deviceInfoReceived.store(true);
}

void ReplyParser::mediaVersion(std::span<const uint8_t> p) {
    if (p.size() < kMediaVersionReplySize || p[1] != kInfoMarker) return;
    // The first media version is kept; later replies are ignored until the flag is cleared again.
    if (protocol_.mediaVersionReceived.load()) return;
    protocol_.mediaVersion.store(p.subspan(3, kMediaVersionSize));
    protocol_.mediaVersionReceived.store(true);
}

void ReplyParser::eqUserPacket(std::span<const uint8_t> p, std::stop_token stop) {
    if (p.size() < 2) return;
    // The index byte can be 0..255; store rejects anything from 75 up.
    const int index = p[1];
    if (!readback_.storeEqUserPacket(index, p.subspan(2))) return;
    // Completion fires when the last-indexed packet arrives, even if earlier ones were lost; their
    // bytes keep their previous values.
    if (index == kEqUserPackets - 1) {
        host_.send(ConsoleMessage::EqUserRead, int(transport_), 0, stop);
    }
    // Index 37 gives 38 * 1000 / 75 = 506, and the last packet gives 1000.
    link_.setTransferProgress(uint64_t(index + 1) * 1000 / kEqUserPackets);
    // Packets still flowing keep the watchdog from asking again.
    protocol_.readbackWatchdog.store(0);
}

void ReplyParser::eqUser2Packet(std::span<const uint8_t> p, std::stop_token stop) {
    if (p.size() < 2) return;
    const int index = p[1];
    if (!readback_.storeEqUser2Packet(index, p.subspan(2))) return;
    if (index == kEqUser2Packets - 1) {
        host_.send(ConsoleMessage::EqUser2Read, int(transport_), 0, stop);
    }
}

void ReplyParser::name(std::span<const uint8_t> p, bool channel) {
    if (p.size() < kNameReplySize) return;
    const size_t index = p[1];
    const auto text = p.subspan(2, kNameSize);
    if (channel) {
        // An out-of-range index is ignored; only channel names notify the window.
        if (index >= protocol_.channelNames.size()) return;
        protocol_.channelNames[index].store(text);
        host_.post(ConsoleMessage::ChannelName, int(index), int(index));
    } else {
        if (index >= protocol_.slotNames.size()) return;
        protocol_.slotNames[index].store(text);
    }
}

}  // namespace vexo
