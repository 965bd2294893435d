#include "link/wififirmwareframe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#include "link/frame.h"
#include "support/testsupport.h"

namespace vexo {
namespace {

TEST(WifiFirmwareFrame, LayoutWithPaddingAndSum) {
    Doorbell senderBell;
    WifiFirmwareFrame frame(senderBell);
    std::vector<uint8_t> data(487);
    std::iota(data.begin(), data.end(), uint8_t(7));
    const uint32_t ticket = senderBell.ticket();
    ASSERT_TRUE(frame.publishBlock(0x0102, data));
    EXPECT_NE(senderBell.ticket(), ticket) << "the sender must be woken";

    const auto* bytes = frame.takePending();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(test::hex(std::span(*bytes).first(5)), "5A FF FD 01 02");
    EXPECT_TRUE(std::equal(data.begin(), data.end(), bytes->begin() + 5));
    EXPECT_TRUE(std::all_of(bytes->begin() + 5 + 487, bytes->end() - 1,
                            [](uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(bytes->back(), frameChecksum(std::span(*bytes).subspan(2, 515)));
    frame.finishSend(false);
    EXPECT_EQ(frame.takePending(), nullptr);
}

TEST(WifiFirmwareFrame, HandOverBetweenParserAndSender) {
    Doorbell senderBell;
    WifiFirmwareFrame frame(senderBell);
    const std::vector<uint8_t> one(512, 1), two(512, 2);

    // A frame not yet taken is replaced by the next block, or dropped by cancelPending.
    frame.publishBlock(1, one);
    frame.publishBlock(2, two);
    ASSERT_TRUE(frame.pending());
    EXPECT_EQ((*frame.takePending())[4], 2);
    // The socket would block: the same frame stays pending for the next try.
    frame.finishSend(true);
    EXPECT_TRUE(frame.pending());
    frame.cancelPending();
    EXPECT_FALSE(frame.pending());
    EXPECT_EQ(frame.takePending(), nullptr);
}

TEST(WifiFirmwareFrame, ParserWaitsWhileTheSenderSendsAndStopsOnRequest) {
    Doorbell senderBell;
    WifiFirmwareFrame frame(senderBell);
    const std::vector<uint8_t> data(512, 9);
    frame.publishBlock(1, data);
    const auto* sending = frame.takePending();
    ASSERT_NE(sending, nullptr);

    std::atomic<bool> published{false};
    std::jthread parser([&] {
        frame.publishBlock(2, data);
        published = true;
    });
    // While the sender holds the buffer the parser must not write it.
    EXPECT_EQ((*sending)[4], 1);
    EXPECT_FALSE(published.load());
    frame.finishSend(false);
    ASSERT_TRUE(test::waitUntil([&] { return published.load(); }));
    parser.join();
    EXPECT_EQ((*frame.takePending())[4], 2);

    // A parser waiting on a busy buffer gives up on stop.
    std::atomic<int> result{-1};
    std::jthread stuck([&](std::stop_token stop) { result = frame.publishBlock(3, data, stop); });
    stuck.request_stop();
    stuck.join();
    EXPECT_EQ(result.load(), 0);
}

}  // namespace
}  // namespace vexo
