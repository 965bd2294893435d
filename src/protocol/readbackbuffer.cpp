/*
 * Holds read-back packets on the parser thread and hands them to the user-interface thread. store
 * copies one packet to its fixed offset and sets that packet's bit in the mask. take copies only
 * the bytes of marked packets into both the image and its shadow, then clears the mask for the
 * next read-back.
 */
#include "protocol/readbackbuffer.h"

#include <algorithm>

namespace vexo {

namespace {

template <size_t ImageSize, size_t Packets>
bool store(std::array<uint8_t, ImageSize>& buffer, std::bitset<Packets>& mask, int index,
           size_t offset, size_t size, std::span<const uint8_t> data) {
    // Rejects the packet whole when data is too short; bytes beyond the packet's size are ignored.
    // The last EqUser packet (index 74) needs only 3 bytes, at offset 2368.
    if (index < 0 || size_t(index) >= Packets || data.size() < size) return false;
    std::copy_n(data.begin(), size, buffer.begin() + ptrdiff_t(offset));
    mask.set(size_t(index));
    return true;
}

template <size_t ImageSize, size_t Packets, typename SizeOf>
void take(const std::array<uint8_t, ImageSize>& buffer, std::bitset<Packets>& mask,
          size_t packetBytes, SizeOf sizeOf, std::array<uint8_t, ImageSize>& image,
          std::array<uint8_t, ImageSize>& shadow) {
    for (size_t i = 0; i < Packets; ++i) {
        if (!mask.test(i)) continue;
        // Packet i starts at packetBytes * i; EqUser packet 10 starts at byte 320. sizeOf limits
        // the short last packet to its own bytes.
        const auto first = buffer.begin() + ptrdiff_t(packetBytes * i);
        const auto n = ptrdiff_t(sizeOf(int(i)));
        std::copy(first, first + n, image.begin() + ptrdiff_t(packetBytes * i));
        std::copy(first, first + n, shadow.begin() + ptrdiff_t(packetBytes * i));
    }
    // With the mask cleared, a second take without new packets copies nothing.
    mask.reset();
}

}  // namespace

bool ReadbackBuffer::storeEqUserPacket(int index, std::span<const uint8_t> data) {
    if (index < 0 || index >= kEqUserPackets) return false;
    return store(eqUser_, eqUserMask_, index, kEqUserPacketBytes * size_t(index),
                 eqUserPacketSize(index), data);
}

bool ReadbackBuffer::storeEqUser2Packet(int index, std::span<const uint8_t> data) {
    if (index < 0 || index >= kEqUser2Packets) return false;
    return store(eqUser2_, eqUser2Mask_, index, kEqUser2PacketBytes * size_t(index),
                 eqUser2PacketSize(index), data);
}

void ReadbackBuffer::takeEqUser(EqUserImage& image, EqUserImage& shadow) {
    take(eqUser_, eqUserMask_, kEqUserPacketBytes, eqUserPacketSize, image, shadow);
}

void ReadbackBuffer::takeEqUser2(EqUser2Image& image, EqUser2Image& shadow) {
    take(eqUser2_, eqUser2Mask_, kEqUser2PacketBytes, eqUser2PacketSize, image, shadow);
}

}  // namespace vexo
