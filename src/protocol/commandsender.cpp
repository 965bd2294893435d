/*
 * Builds each outgoing command as a fixed-size local byte array, fills it from the protocol state,
 * the parameter model or the EqUser images, and hands it to send. send is the single path to the
 * command queue: it returns whatever sendCommand reports and, for the two too-long results, also
 * asks the host to show the matching message. The chunk and name writers share private helpers;
 * the chunk helper and the name writers check their arguments first and return Refused without
 * queueing anything.
 */
#include "protocol/commandsender.h"

#include <algorithm>
#include <array>

namespace vexo {

SendResult CommandSender::send(std::span<const uint8_t> payload) {
    const SendResult result = queue_.sendCommand(payload);
    // Any other result, success included, passes through with no message.
    if (result == SendResult::TooLongForUsb) {
        host_.showMessage(MessageKind::UsbCommandTooLong, true);
    } else if (result == SendResult::TooLongForTcp) {
        host_.showMessage(MessageKind::TcpCommandTooLong, true);
    }
    return result;
}

SendResult CommandSender::SingleByteCommand(uint8_t code) {
    const std::array<uint8_t, 1> payload{code};
    return send(payload);
}

SendResult CommandSender::DeviceInfoRequest() {
    const std::array<uint8_t, 2> payload{cmd::kDeviceInfoRequest, 20};
    return send(payload);
}

SendResult CommandSender::StoreSlotCommand() {
    const std::array<uint8_t, 2> payload{cmd::kStoreSlotCommand,
                                         uint8_t(protocol_.currentSlot.load())};
    return send(payload);
}

SendResult CommandSender::ReadEqUserRequest(bool useCurrentSlot) {
    // 255 asks for the processor's present settings instead of a stored slot.
    const uint8_t slot =
        useCurrentSlot ? uint8_t(protocol_.currentSlot.load()) : kCurrentSettingsSlot;
    const std::array<uint8_t, 3> payload{cmd::kReadEqUserRequest, uint8_t(kReadEqUserPackets),
                                         slot};
    return send(payload);
}

SendResult CommandSender::SetSourceCommand() {
    const std::array<uint8_t, 2> payload{cmd::kSetSourceCommand,
                                         uint8_t(model_.inputSource.load())};
    return send(payload);
}

SendResult CommandSender::writeChunk(uint8_t code, std::span<const uint8_t> image, size_t offset,
                                     size_t n) {
    // offset is tested before image.size() - offset is computed, so the unsigned subtraction
    // cannot wrap. Example: a 100-byte image with offset 80 allows n up to 20, so n = 30 is
    // refused.
    if (n > kMaxChunk || offset > image.size() || n > image.size() - offset) {
        return SendResult::Refused;
    }
    std::array<uint8_t, 4 + kMaxChunk> payload{};
    payload[0] = code;
    // The offset goes high byte first; n fits one byte because it is at most 58.
    payload[1] = uint8_t(offset >> 8);
    payload[2] = uint8_t(offset);
    payload[3] = uint8_t(n);
    std::copy_n(image.begin() + ptrdiff_t(offset), n, payload.begin() + 4);
    // Only the header and n data bytes go out: n = 10 gives a 14-byte payload, not the whole
    // 62-byte buffer.
    return send(std::span<const uint8_t>(payload).first(4 + n));
}

SendResult CommandSender::WriteEqUserChunk(size_t offset, size_t n) {
    return writeChunk(cmd::kWriteEqUserChunk, images_.eqUser, offset, n);
}

SendResult CommandSender::WriteEqUser2Chunk(size_t offset, size_t n) {
    return writeChunk(cmd::kWriteEqUser2Chunk, images_.eqUser2, offset, n);
}

SendResult CommandSender::writeName(uint8_t code, int index, const NameText& name) {
    std::array<uint8_t, 2 + kNameSize> payload{};
    payload[0] = code;
    payload[1] = uint8_t(index);
    // Bytes the name does not cover stay zero from the buffer's value-initialisation.
    name.load(std::span<uint8_t>(payload).subspan(2));
    return send(payload);
}

SendResult CommandSender::SlotNameWrite() {
    const int slot = protocol_.currentSlot.load();
    // An out-of-range slot returns Refused before slotNames is indexed.
    if (slot < 0 || slot >= kSlots) return SendResult::Refused;
    return writeName(cmd::kSlotNameWrite, slot, protocol_.slotNames[size_t(slot)]);
}

SendResult CommandSender::ChannelNameWrite(int channel) {
    if (channel < 0 || channel >= int(protocol_.channelNames.size())) return SendResult::Refused;
    return writeName(cmd::kChannelNameWrite, channel, protocol_.channelNames[size_t(channel)]);
}

SendResult CommandSender::SetConfigurationCommand() {
    uint8_t flags = protocol_.configurationByte.load();
    // Bit 0 is the inverse of noSignalMute and the other bits pass through: 0x06 with noSignalMute
    // off becomes 0x07.
    flags = protocol_.noSignalMute.load() ? uint8_t(flags & ~1u) : uint8_t(flags | 1u);
    // Stored before sending, so configurationByte holds the new flags whatever send reports.
    protocol_.configurationByte.store(flags);
    const std::array<uint8_t, 2> payload{cmd::kSetConfigurationCommand, flags};
    return send(payload);
}

SendResult CommandSender::ReadEqUser2Request() {
    return SingleByteCommand(cmd::kReadEqUser2Request);
}
SendResult CommandSender::EnterUpgradeCommand() {
    return SingleByteCommand(cmd::kEnterUpgradeCommand);
}
SendResult CommandSender::FactoryResetCommand() {
    return SingleByteCommand(cmd::kFactoryResetCommand);
}
SendResult CommandSender::FollowUpRequest() { return SingleByteCommand(cmd::kFollowUpRequest); }
SendResult CommandSender::UpgradeStart() { return SingleByteCommand(cmd::kUpgradeStart); }
SendResult CommandSender::UpgradeEndAck() { return SingleByteCommand(cmd::kUpgradeEndAck); }

SendResult CommandSender::FirmwareBlock(uint8_t blockHigh, uint8_t blockLow,
                                        std::span<const uint8_t, kUsbFirmwareBlock> data) {
    // Three header bytes plus exactly 56 data bytes, a length the fixed-extent span enforces at
    // compile time.
    std::array<uint8_t, 3 + kUsbFirmwareBlock> payload{};
    payload[0] = cmd::kFirmwareBlock;
    payload[1] = blockHigh;
    payload[2] = blockLow;
    std::copy(data.begin(), data.end(), payload.begin() + 3);
    return send(payload);
}

SendResult CommandSender::FirmwareChecksum(uint8_t checksum) {
    const std::array<uint8_t, 2> payload{cmd::kFirmwareChecksum, checksum};
    return send(payload);
}

}  // namespace vexo
