// Feeds arbitrary bytes, as the processor's TCP stream, through the Wi-Fi link's receive state
// machine and checks every frame it accepts against the input: a frame is always the bytes
// A5, len 1..62, payload, checksum found contiguously in the stream, with a checksum that
// matches; nothing else is ever accepted.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "link/frame.h"
#include "link/tcpframeassembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vexo;
    const std::span<const uint8_t> in(data, size);
    TcpFrameAssembler assembler;
    for (size_t i = 0; i < in.size(); ++i) {
        if (!assembler.feed(in[i])) continue;
        const std::span<const uint8_t> frame = assembler.frameBytes();
        const size_t len = frame[0];
        if (len == 0 || len > kReplyMaxPayload || i < len + 2) std::abort();
        const size_t start = i - len - 2;  // the start byte
        if (in[start] != kTcpStartFromDevice || in[start + 1] != len) std::abort();
        const std::span<const uint8_t> payload = in.subspan(start + 2, len);
        for (size_t k = 0; k < len; ++k) {
            if (frame[1 + k] != payload[k]) std::abort();
        }
        if (frameChecksum(payload) != in[i]) std::abort();
    }
    return 0;
}
