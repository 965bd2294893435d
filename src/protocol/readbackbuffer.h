#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/deviceimages.h"

namespace vexo {

// Packets of the two parameter images as they arrive during a read-back.
inline constexpr int kEqUserPackets = 75;  // 74 packets of 32 bytes and one of 3
inline constexpr size_t kEqUserPacketBytes = 32;
inline constexpr int kEqUser2Packets = 8;  // 7 packets of 56 bytes and one of 13
inline constexpr size_t kEqUser2PacketBytes = 56;

// Bytes of EqUser packet `index` (0..74) and of EqUser2 packet `index` (0..7).
constexpr size_t eqUserPacketSize(int index) {
    return index == kEqUserPackets - 1 ? kEqUserSize - kEqUserPacketBytes * (kEqUserPackets - 1)
                                       : kEqUserPacketBytes;
}
constexpr size_t eqUser2PacketSize(int index) {
    return index == kEqUser2Packets - 1 ? kEqUser2Size - kEqUser2PacketBytes * (kEqUser2Packets - 1)
                                        : kEqUser2PacketBytes;
}

// One parser's read-back buffers: a copy of each image and a mask of the packets received.
//
// The parser thread stores packets here; it never writes the user interface's images. When
// the last packet of an image arrives the parser has the window handle the completion while
// it waits (a sent message), and the window's handler copies exactly the received packets
// into the image and its shadow (takeEqUser / takeEqUser2). Bytes of packets that never came
// keep their values, as if the processor had written only what it sent.
class ReadbackBuffer {
  public:
    // Parser thread. `data` must hold at least the packet's bytes; returns false (storing
    // nothing) for an index out of range or data too short.
    bool storeEqUserPacket(int index, std::span<const uint8_t> data);
    bool storeEqUser2Packet(int index, std::span<const uint8_t> data);

    // User-interface thread, while the parser waits for the completion message: copies the
    // received packets into `image` and `shadow` and clears the mask.
    void takeEqUser(EqUserImage& image, EqUserImage& shadow);
    void takeEqUser2(EqUser2Image& image, EqUser2Image& shadow);

    const std::bitset<kEqUserPackets>& eqUserReceived() const { return eqUserMask_; }
    const std::bitset<kEqUser2Packets>& eqUser2Received() const { return eqUser2Mask_; }

  private:
    EqUserImage eqUser_{};
    EqUser2Image eqUser2_{};
    std::bitset<kEqUserPackets> eqUserMask_;
    std::bitset<kEqUser2Packets> eqUser2Mask_;
};

}  // namespace vexo
