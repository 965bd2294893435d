#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/commandqueue.h"
#include "model/parametermodel.h"
#include "protocol/consolehost.h"
#include "protocol/imageset.h"
#include "protocol/protocolstate.h"

namespace vexo {

// Command codes towards the processor.
namespace cmd {
inline constexpr uint8_t kDeviceInfoRequest = 1;
inline constexpr uint8_t kStoreSlotCommand = 13;
inline constexpr uint8_t kReadEqUserRequest = 15;
inline constexpr uint8_t kSetSourceCommand = 16;
inline constexpr uint8_t kWriteEqUserChunk = 17;
inline constexpr uint8_t kSlotNameWrite = 18;
inline constexpr uint8_t kReadEqUser2Request = 19;
inline constexpr uint8_t kEnterUpgradeCommand = 20;
inline constexpr uint8_t kWriteEqUser2Chunk = 22;
inline constexpr uint8_t kFactoryResetCommand = 23;
inline constexpr uint8_t kChannelNameWrite = 25;
inline constexpr uint8_t kFollowUpRequest = 26;
inline constexpr uint8_t kSetConfigurationCommand = 27;
inline constexpr uint8_t kUpgradeStart = 252;
inline constexpr uint8_t kFirmwareBlock = 253;
inline constexpr uint8_t kFirmwareChecksum = 254;
inline constexpr uint8_t kUpgradeEndAck = 255;
}  // namespace cmd

inline constexpr size_t kMaxChunk = 58;          // a chunk write carries at most 58 bytes
inline constexpr size_t kUsbFirmwareBlock = 56;  // image bytes per USB firmware block
inline constexpr int kReadEqUserPackets = 75;    // the processor answers with 75 packets
inline constexpr uint8_t kCurrentSettingsSlot = 255;

// One builder per command the console sends. Each assembles its payload in a local buffer
// and queues it through sendCommand; none waits for an answer. Each returns what sendCommand
// did (or Refused when its arguments are out of range, having queued nothing). A payload too
// long for the transport also brings up the "buff越界" message box through the host.
//
// Threads: the builders run on the user-interface thread, except UpgradeStart, FirmwareBlock,
// FirmwareChecksum and UpgradeEndAck, which a parser thread may call during an upgrade.
class CommandSender {
  public:
    CommandSender(CommandQueue& queue, ProtocolState& protocol, const ParameterModel& model,
                  const ImageSet& images, ConsoleHost& host)
        : queue_(queue), protocol_(protocol), model_(model), images_(images), host_(host) {}

    // 1, 20.
    SendResult DeviceInfoRequest();
    // 13, currentSlot.
    SendResult StoreSlotCommand();
    // 15, 75, slot: currentSlot when useCurrentSlot, else 255 (the processor's present set).
    SendResult ReadEqUserRequest(bool useCurrentSlot);
    // 16, inputSource.
    SendResult SetSourceCommand();
    // 17, offset high, offset low, n, EqUser[offset .. offset + n - 1]. Refused when n > 58 or
    // the range leaves the image.
    SendResult WriteEqUserChunk(size_t offset, size_t n);
    // 18, currentSlot, slotNames[currentSlot]. Refused when currentSlot is 7 (no name slot).
    SendResult SlotNameWrite();
    // 19.
    SendResult ReadEqUser2Request();
    // 20.
    SendResult EnterUpgradeCommand();
    // 22, offset high, offset low, n, EqUser2[offset .. offset + n - 1]; as WriteEqUserChunk.
    SendResult WriteEqUser2Chunk(size_t offset, size_t n);
    // 23.
    SendResult FactoryResetCommand();
    // 25, channel, channelNames[channel]. Refused for a channel outside 0..11.
    SendResult ChannelNameWrite(int channel);
    // 26.
    SendResult FollowUpRequest();
    // 27, flags: configurationByte with bit 0 set when noSignalMute is off, cleared when on.
    // The flags become the stored configurationByte; noSignalMute follows the next report.
    SendResult SetConfigurationCommand();
    // 252.
    SendResult UpgradeStart();
    // 253, block high, block low, 56 image bytes.
    SendResult FirmwareBlock(uint8_t blockHigh, uint8_t blockLow,
                             std::span<const uint8_t, kUsbFirmwareBlock> data);
    // 254, image checksum.
    SendResult FirmwareChecksum(uint8_t checksum);
    // 255.
    SendResult UpgradeEndAck();
    // The one-byte commands 19, 20, 23, 26, 252 and 255.
    SendResult SingleByteCommand(uint8_t code);

    // Queues any payload through sendCommand, asking for the message box when it is too long.
    SendResult send(std::span<const uint8_t> payload);

  private:
    SendResult writeChunk(uint8_t code, std::span<const uint8_t> image, size_t offset, size_t n);
    SendResult writeName(uint8_t code, int index, const NameText& name);

    CommandQueue& queue_;
    ProtocolState& protocol_;
    const ParameterModel& model_;
    const ImageSet& images_;
    ConsoleHost& host_;
};

}  // namespace vexo
