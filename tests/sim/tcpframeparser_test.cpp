/*
 * Checks the parser that cuts 0x5A-started frames out of a TCP byte stream. The parse helper feeds
 * a stream whole or in 1- or 3-byte pieces, collects the payloads and sums the bad frames each
 * feed reports, so every case must come out the same however the bytes are split. Further tests
 * cover the 518-byte firmware frame, a handler that stops a feed, reset dropping a half frame, and
 * where bad frames are reported among payloads.
 */
#include "sim/tcpframeparser.h"

#include <gtest/gtest.h>

#include "link/frame.h"
#include "support/testsupport.h"

namespace vexo::sim {
namespace {

using vexo::test::bytes;
using vexo::test::hex;

struct Parsed {
    std::vector<std::string> payloads;  // as hex
    uint32_t bad = 0;
};

// Feeds `stream` in pieces of `piece` bytes (0: all at once).
Parsed parse(const std::vector<uint8_t>& stream, size_t piece = 0) {
    TcpFrameParser parser;
    Parsed out;
    const auto onPayload = [&](std::span<const uint8_t> p) {
        out.payloads.push_back(hex(p));
        return true;
    };
    // Piece 0 means one feed of the whole stream. The last piece may be shorter: 8 bytes in pieces
    // of 3 go in as 3, 3 and 2.
    if (piece == 0) piece = stream.size();
    for (size_t at = 0; at < stream.size(); at += piece) {
        const size_t n = std::min(piece, stream.size() - at);
        out.bad += parser.feed(std::span(stream).subspan(at, n), onPayload);
    }
    return out;
}

TEST(TcpFrameParser, CutsFramesAndCountsBadOnes) {
    // Length 131 is the largest accepted, while the cases show 0 and 132 rejected.
    std::vector<uint8_t> longest = {0x5A, 131};
    for (int i = 0; i < 131; ++i) longest.push_back(uint8_t(i));
    longest.push_back(frameChecksum(std::span(longest).subspan(2)));

    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        std::vector<std::string> payloads;
        uint32_t bad;
    };
    // After a bad length the parser searches again from the next byte, which is how the 5A right
    // after it still starts a good frame. An unfinished frame yields nothing and is not counted
    // bad.
    const Case cases[] = {
        {"one frame", bytes("5A 02 01 14 15"), {"01 14"}, 0},
        {"checksum off by one", bytes("5A 02 01 14 16"), {}, 1},
        {"bytes before the start are skipped", bytes("00 A5 11 5A 02 01 14 15"), {"01 14"}, 0},
        {"length 0", bytes("5A 00 5A 01 13 13"), {"13"}, 1},
        {"length 132", bytes("5A 84 5A 01 13 13"), {"13"}, 1},
        {"back to back", bytes("5A 01 13 13 5A 02 0D 03 10"), {"13", "0D 03"}, 0},
        {"bad then good", bytes("5A 02 01 14 16 5A 02 01 14 15"), {"01 14"}, 1},
        {"an unfinished frame waits", bytes("5A 02 01"), {}, 0},
        {"longest frame", longest, {hex(std::span(longest).subspan(2, 131))}, 0},
    };
    for (const Case& c : cases) {
        for (size_t piece : {size_t(0), size_t(1), size_t(3)}) {
            const Parsed p = parse(c.stream, piece);
            EXPECT_EQ(p.payloads, c.payloads) << c.what << " in pieces of " << piece;
            EXPECT_EQ(p.bad, c.bad) << c.what << " in pieces of " << piece;
        }
    }
}

TEST(TcpFrameParser, TakesTheFirmwareFrame) {
    // Length byte 0xFF marks the firmware frame, whose payload is 515 bytes (253, block 0x0102,
    // 512 data bytes) rather than 255. That makes 2 + 515 + 1 = 518 bytes.
    std::vector<uint8_t> frame = {0x5A, 0xFF, 253, 0x01, 0x02};
    for (int i = 0; i < 512; ++i) frame.push_back(uint8_t(i * 7));
    frame.push_back(frameChecksum(std::span(frame).subspan(2)));
    ASSERT_EQ(frame.size(), 518u);
    const std::vector<uint8_t> payload(frame.begin() + 2, frame.end() - 1);

    Parsed p = parse(frame, 100);
    ASSERT_EQ(p.payloads.size(), 1u);
    EXPECT_EQ(p.payloads[0], hex(payload));
    EXPECT_EQ(p.bad, 0u);

    // A wrong checksum on the firmware frame counts as one bad frame, and the good frame after it
    // is still found.
    frame.back() = uint8_t(frame.back() + 1);
    frame.insert(frame.end(), {0x5A, 0x01, 0x1A, 0x1A});  // and a good frame after it
    p = parse(frame);
    EXPECT_EQ(p.payloads, std::vector<std::string>{"1A"});
    EXPECT_EQ(p.bad, 1u);
}

TEST(TcpFrameParser, StopsWhenTheHandlerSaysSoAndResetDropsAHalfFrame) {
    TcpFrameParser parser;
    std::vector<std::string> seen;
    const auto stream = bytes("5A 01 13 13 5A 01 1A 1A 5A 01 17 17");
    parser.feed(stream, [&](std::span<const uint8_t> p) {
        seen.push_back(hex(p));
        // Returns false after the second payload, so the third frame in the same feed is not
        // delivered.
        return seen.size() < 2;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"13", "1A"}));

    seen.clear();
    parser.reset();
    const auto keep = [&](std::span<const uint8_t> p) {
        seen.push_back(hex(p));
        return true;
    };
    // Without the reset, the next bytes would be taken as the rest of this half frame.
    parser.feed(bytes("5A 02 01"), keep);
    parser.reset();  // a new connection
    parser.feed(bytes("5A 01 13 13"), keep);
    EXPECT_EQ(seen, std::vector<std::string>{"13"});
}

TEST(TcpFrameParser, ReportsBadFramesInStreamOrder) {
    TcpFrameParser parser;
    std::vector<std::string> events;
    parser.feed(
        bytes("5A 01 13 13 5A 02 01 14 16 5A 00 5A 01 1A 1A"),
        [&](std::span<const uint8_t> p) {
            events.push_back(hex(p));
            return true;
        },
        [&] { events.push_back("bad"); });
    EXPECT_EQ(events, (std::vector<std::string>{"13", "bad", "bad", "1A"}));
}

}  // namespace
}  // namespace vexo::sim
