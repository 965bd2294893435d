#pragma once

#include <cstdint>
#include <span>
#include <stop_token>

#include "link/linkstate.h"
#include "model/parametermodel.h"
#include "protocol/consolehost.h"
#include "protocol/firmwareupgrade.h"
#include "protocol/protocolstate.h"
#include "protocol/readbackbuffer.h"

namespace vexo {

// Codes of the processor's replies and messages.
namespace reply {
inline constexpr uint8_t kDeviceInfoReply = 1;
inline constexpr uint8_t kMediaVersionReply = 2;
inline constexpr uint8_t kEqUserPacket = 4;
inline constexpr uint8_t kSaveConfirmation = 10;
inline constexpr uint8_t kSlotNameReply = 13;
inline constexpr uint8_t kEqUser2Packet = 14;
inline constexpr uint8_t kChannelNameReply = 15;
inline constexpr uint8_t kUpgradeModeNotice = 254;
inline constexpr uint8_t kBlockRequest = 255;
}  // namespace reply

// The processor model named by a firmware version text (characters counted from 0): character
// 2 'A' gives 5 when character 1 is '4', else 3; otherwise 'G' gives 4, '8' gives 1, '6'
// gives 0, and anything else 2.
int modelFromVersion(std::span<const uint8_t, kFirmwareVersionSize> version);

// Interprets the payloads that arrive on one transport. Used by that transport's parser thread
// only (the tests call it directly); it owns that transport's read-back buffer.
//
// Every payload is untrusted. Fields sit at fixed positions, and a payload shorter than the
// fields its code needs is ignored as a whole, so a short reply can never read bytes left over
// from an earlier frame. A reply with an index, slot or channel out of range, or an unknown
// code, is ignored; the next payload is parsed normally.
class ReplyParser {
  public:
    ReplyParser(Transport transport, ProtocolState& protocol, LinkState& link,
                ParameterModel& model, ConsoleHost& host, FirmwareUpgrade& upgrade)
        : transport_(transport),
          protocol_(protocol),
          link_(link),
          model_(model),
          host_(host),
          upgrade_(upgrade) {}

    // Interprets one payload (command code first). It may wait for the user-interface thread
    // (the completion of an image, the save message box); `stop` ends such a wait.
    void parse(std::span<const uint8_t> payload, std::stop_token stop = {});

    Transport transport() const { return transport_; }
    // The read-back buffer; the window's completion handlers take from it (see ReadbackBuffer).
    ReadbackBuffer& readback() { return readback_; }

  private:
    void deviceInfo(std::span<const uint8_t> p, std::stop_token stop);
    void mediaVersion(std::span<const uint8_t> p);
    void eqUserPacket(std::span<const uint8_t> p, std::stop_token stop);
    void eqUser2Packet(std::span<const uint8_t> p, std::stop_token stop);
    void name(std::span<const uint8_t> p, bool channel);

    const Transport transport_;
    ProtocolState& protocol_;
    LinkState& link_;
    ParameterModel& model_;
    ConsoleHost& host_;
    FirmwareUpgrade& upgrade_;
    ReadbackBuffer readback_;
};

}  // namespace vexo
