/*
 * Tests an assembler that is fed one byte at a time and finds frames in a TCP byte stream. The
 * layout the cases exercise is a start byte A5, a length byte from 1 to 62, the payload, and a
 * checksum that is the low 8 bits of the payload's sum. framesOf drives feed and collects
 * frameBytes (length, then payload) each time feed reports a finished frame. The parameterised
 * cases cover checksum failure and resync, and the last two tests check the length limit and that
 * a rejected frame leaves the assembler waiting for a start byte.
 */
#include "link/tcpframeassembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testsupport.h"

namespace vexo {
namespace {

using test::bytes;
using test::hex;

// Feeds `stream` and returns every completed frame as hex in the slot layout (len, payload).
std::vector<std::string> framesOf(TcpFrameAssembler& assembler,
                                  const std::vector<uint8_t>& stream) {
    std::vector<std::string> out;
    for (uint8_t b : stream) {
        // feed reports true only on the byte that completes a frame whose checksum matches; the
        // frame is read as hex at that moment.
        if (assembler.feed(b)) out.push_back(hex(assembler.frameBytes()));
    }
    return out;
}

// stream is hex text turned into bytes by bytes(); frames lists the expected completed frames in
// order, and an empty list means none.
struct StreamCase {
    const char* name;
    const char* stream;
    std::vector<std::string> frames;
};

class TcpFrameAssemblerStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(TcpFrameAssemblerStream, YieldsExactlyTheVerifiedFrames) {
    TcpFrameAssembler assembler;
    EXPECT_EQ(framesOf(assembler, bytes(GetParam().stream)), GetParam().frames);
}

// In OneFrame, 02 is the length, 01 14 the payload and 15 = 0x01 + 0x14, so the length byte is not
// summed. In the cut case, length 03 takes 01 02 A5 as payload and 01 as checksum against a sum of
// A8, so it fails; 07 07 is skipped while waiting for A5, and A5 01 08 08 is found.
INSTANTIATE_TEST_SUITE_P(
    Streams, TcpFrameAssemblerStream,
    ::testing::Values(
        StreamCase{"OneFrame", "A5 02 01 14 15", {"02 01 14"}},
        StreamCase{"ChecksumOffByOne", "A5 02 01 14 16", {}},
        StreamCase{"BytesBeforeTheStartAreIgnored", "00 FF 5A 13 15 A5 01 09 09", {"01 09"}},
        // A length of 0 or above 62 goes back to waiting; the next A5 starts a frame.
        StreamCase{"LengthZeroResyncs", "A5 00 A5 01 07 07", {"01 07"}},
        StreamCase{"Length63Resyncs", "A5 3F 01 02 A5 01 07 07", {"01 07"}},
        StreamCase{"StartByteInsidePayloadIsData", "A5 02 A5 01 A6", {"02 A5 01"}},
        StreamCase{"ChecksumIsTheLow8BitsOfTheSum", "A5 02 FF 02 01", {"02 FF 02"}},
        StreamCase{"BackToBack", "A5 01 07 07 A5 02 01 14 15", {"01 07", "02 01 14"}},
        // A frame cut short takes the next frame's bytes as its own and fails its checksum;
        // the frame after that is found again.
        StreamCase{
            "CutFrameSwallowsTheNextAndResyncs", "A5 03 01 02 A5 01 07 07 A5 01 08 08", {"01 08"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Payload bytes are i*7+1 wrapped into uint8_t; the stream is len+3 bytes, for the start, length
// and checksum around the payload.
TEST(TcpFrameAssembler, TakesTheLongestPayloadAndRefusesOneByteMore) {
    for (const size_t len : {size_t(62), size_t(63)}) {
        std::vector<uint8_t> payload(len);
        for (size_t i = 0; i < len; ++i) payload[i] = uint8_t(i * 7 + 1);
        std::vector<uint8_t> stream(len + 3);
        buildTcpFrame(kTcpStartFromDevice, payload, stream);
        TcpFrameAssembler assembler;
        const auto frames = framesOf(assembler, stream);
        if (len == 62) {
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0], hex(std::vector<uint8_t>{uint8_t(len)}) + " " + hex(payload));
            // frame()[0] holds the length byte, 62.
            EXPECT_EQ(assembler.frame()[0], 62);
        } else {
            EXPECT_TRUE(frames.empty()) << "a 63-byte payload is longer than a reply may be";
        }
    }
}

TEST(TcpFrameAssembler, ABadFrameDoesNotDisturbTheFollowingOne) {
    TcpFrameAssembler assembler;
    EXPECT_TRUE(framesOf(assembler, bytes("A5 02 01 14 16")).empty());
    // After the checksum failure the assembler is back in WaitStart, so the same frame with the
    // right checksum is taken at once.
    EXPECT_EQ(assembler.phase(), TcpFrameAssembler::Phase::WaitStart);
    EXPECT_EQ(framesOf(assembler, bytes("A5 02 01 14 15")), std::vector<std::string>{"02 01 14"});
}

}  // namespace
}  // namespace vexo
