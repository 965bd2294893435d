#pragma once

// Helpers of the simulator tests: playing the console's side of the firmware upgrade, and
// images that differ from the defaults.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "link/frame.h"
#include "sim/simprocessor.h"

namespace vexo::sim::test {

// Image data of `length` bytes that no default or neighbouring pattern matches.
inline std::vector<uint8_t> firmwareData(size_t length, uint8_t seed = 7) {
    std::vector<uint8_t> data(length);
    for (size_t i = 0; i < length; ++i) data[i] = uint8_t(seed + i * 31 + (i >> 8));
    return data;
}

// The console's answer to a block request: block `block` of `data` with `blockSize` bytes,
// padded with 0xFF past the end of the data (253, hi, lo, bytes).
inline Payload firmwareBlock(std::span<const uint8_t> data, size_t block, size_t blockSize) {
    Payload p = {253, uint8_t(block >> 8), uint8_t(block)};
    for (size_t i = 0; i < blockSize; ++i) {
        const size_t at = block * blockSize + i;
        p.push_back(at < data.size() ? data[at] : 0xFF);
    }
    return p;
}

// Plays the console's side of the transfer against `send`, which delivers one payload to the
// processor and returns its replies: UpgradeStart, then a block per request until all blocks
// of `data` are sent, then FirmwareChecksum(checksum) for the next request, then
// UpgradeEndAck when the processor reports the end. Returns every block request received, in
// order, and stops early on anything unexpected.
inline std::vector<Payload> playUpgrade(const std::function<std::vector<Payload>(Payload)>& send,
                                        std::span<const uint8_t> data, size_t blockSize,
                                        uint8_t checksum) {
    std::vector<Payload> requests;
    const size_t blocks = (data.size() + blockSize - 1) / blockSize;
    std::vector<Payload> replies = send({252});
    bool checksumSent = false;
    while (replies.size() == 1 && replies[0].size() == 3 && replies[0][0] == 255) {
        const Payload request = replies[0];
        requests.push_back(request);
        if (request[1] == 255 && request[2] == 255) {
            send({255});
            break;
        }
        const size_t block = size_t(request[1]) << 8 | request[2];
        if (block >= blocks) {
            if (checksumSent) break;
            checksumSent = true;
            replies = send({254, checksum});
        } else {
            replies = send(firmwareBlock(data, block, blockSize));
        }
    }
    return requests;
}

}  // namespace vexo::sim::test
