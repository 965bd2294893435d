// The processor's side of the firmware upgrade, without a transport.

#include <gtest/gtest.h>

#include <ostream>

#include "link/frame.h"
#include "sim/simprocessor.h"
#include "simtestsupport.h"
#include "support/testsupport.h"

namespace vexo::sim {
namespace {

using vexo::test::bytes;
using vexo::test::hex;

// One parameter set per link: the processor's block size on it and the blocks the 999-byte image
// takes. For example, ceil(999/56) = 18 on USB, where 17 blocks hold only 952 bytes, and
// ceil(999/512) = 2 on Wi-Fi.
struct LinkCase {
    Link link;
    size_t blockSize;
    size_t blocksFor999;  // data bytes of a 1000-byte image file
};

// Lets gtest print the parameter readably in test names and failure messages instead of as raw
// bytes.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << (c.link == Link::Usb ? "USB" : "Wi-Fi") << ", blocks of " << c.blockSize;
}

class SimUpgradeTest : public ::testing::TestWithParam<LinkCase> {
  protected:
    // Keeps only the restart flag of the latest answer, so after playUpgrade lastRestart reflects
    // the reply to the final end acknowledgement.
    std::vector<Payload> send(const Payload& p) {
        const Answer a = sim.handle(p, GetParam().link);
        lastRestart = a.restart;
        return a.replies;
    }

    SimProcessor sim;
    bool lastRestart = false;
};

TEST_P(SimUpgradeTest, BlocksAreRequestedOneByOneUntilTheChecksumThenTheEndIsReported) {
    const LinkCase c = GetParam();
    const auto data = test::firmwareData(999);
    const uint8_t checksum = frameChecksum(data);

    // Command 20 puts the processor into upgrade mode and it answers with the single notice FE.
    const auto notice = send({20});
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(hex(notice[0]), "FE");
    EXPECT_TRUE(sim.inUpgradeMode());

    const auto requests =
        test::playUpgrade([&](Payload p) { return send(p); }, data, c.blockSize, checksum);
    // Blocks 0..N-1, the request for block N that the checksum answers, then the end.
    ASSERT_EQ(requests.size(), c.blocksFor999 + 2);
    // Runs one past the last data block, so the request for block 18 on USB (2 on Wi-Fi), which
    // the checksum answered, is checked too.
    for (size_t b = 0; b <= c.blocksFor999; ++b) {
        EXPECT_EQ(requests[b], (Payload{255, uint8_t(b >> 8), uint8_t(b)})) << b;
    }
    EXPECT_EQ(hex(requests.back()), "FF FF FF");
    EXPECT_TRUE(lastRestart);  // the processor restarts after the end acknowledgement

    const SimState s = sim.snapshot();
    EXPECT_EQ(s.upgradePhase, UpgradePhase::Off);
    EXPECT_EQ(s.upgradesCompleted, 1u);
    ASSERT_TRUE(s.firmwareSumMatched.has_value());
    EXPECT_TRUE(*s.firmwareSumMatched);
    // The stored image is whole blocks. On USB that is 18 × 56 = 1008 bytes, so the 9 bytes past
    // the 999 of data must be firmwareBlock's 0xFF padding; on Wi-Fi 2 × 512 = 1024 leaves 25.
    ASSERT_EQ(s.receivedFirmware.size(), c.blocksFor999 * c.blockSize);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), s.receivedFirmware.begin()));
    EXPECT_TRUE(std::all_of(s.receivedFirmware.begin() + long(data.size()),
                            s.receivedFirmware.end(), [](uint8_t b) { return b == 0xFF; }));
    EXPECT_FALSE(sim.inUpgradeMode());
    EXPECT_EQ(send({1, 20}).size(), 2u);  // ordinary commands are answered again
}

// The verdict is only recorded: the processor still asks for the end, so the exchange finishes as
// it does with a matching sum.
TEST_P(SimUpgradeTest, AWrongChecksumIsNotedAndTheEndStillReported) {
    const auto data = test::firmwareData(999);
    send({20});
    const auto requests = test::playUpgrade([&](Payload p) { return send(p); }, data,
                                            GetParam().blockSize, uint8_t(frameChecksum(data) + 1));
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(hex(requests.back()), "FF FF FF");
    const SimState s = sim.snapshot();
    ASSERT_TRUE(s.firmwareSumMatched.has_value());
    EXPECT_FALSE(*s.firmwareSumMatched);
}

// Runs each TEST_P above once per link, and the name generator gives the two instances the
// distinct suffixes Usb and Wifi.
INSTANTIATE_TEST_SUITE_P(BothLinks, SimUpgradeTest,
                         ::testing::Values(LinkCase{Link::Usb, 56, 18},
                                           LinkCase{Link::Wifi, 512, 2}),
                         [](const auto& info) {
                             return info.param.link == Link::Usb ? "Usb" : "Wifi";
                         });

// The checksum verdict over blocks whose padding cannot be told from data in general.
TEST(SimUpgradeChecksum, VerdictHoldsWhateverTheDataEndsWith) {
    // Each case runs a whole USB upgrade on a fresh processor and checks only the verdict and the
    // completed count.
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        int checksumOffset;  // added to the true sum
        bool matches;
    };
    // Its last five bytes equal the 0xFF that firmwareBlock pads with, so the data's end cannot be
    // found by looking for padding.
    auto endingInFF = test::firmwareData(100);
    std::fill(endingInFF.end() - 5, endingInFF.end(), 0xFF);
    // 57 bytes take two blocks, the second with one data byte and 55 padding bytes; 112 bytes of
    // 0xFF fill exactly two blocks with no padding.
    const Case cases[] = {
        {"one byte", test::firmwareData(1), 0, true},
        {"exactly one block", test::firmwareData(56), 0, true},
        {"one byte into a block", test::firmwareData(57), 0, true},
        {"data ending in 0xFF", endingInFF, 0, true},
        {"all 0xFF", std::vector<uint8_t>(112, 0xFF), 0, true},
        {"sum off by one", test::firmwareData(999), 1, false},
    };
    for (const Case& c : cases) {
        SimProcessor sim;
        sim.handle(bytes("14"), Link::Usb);
        // The offset is added before the cast, so the result wraps modulo 256 and an offset of 1
        // always differs from the true sum.
        const uint8_t sum = uint8_t(frameChecksum(c.data) + c.checksumOffset);
        test::playUpgrade([&](Payload p) { return sim.handle(p, Link::Usb).replies; }, c.data,
                          SimProcessor::kUsbBlockSize, sum);
        const SimState s = sim.snapshot();
        ASSERT_TRUE(s.firmwareSumMatched.has_value()) << c.what;
        EXPECT_EQ(*s.firmwareSumMatched, c.matches) << c.what;
        EXPECT_EQ(s.upgradesCompleted, 1u) << c.what;
    }
}

// With Replug the USB answer has no notice but asks for a restart, and the processor is already in
// upgrade mode.
TEST(SimUpgradeAnnounce, OverUsbTheProcessorCanReplugInsteadOfANotice) {
    SimConfig config;
    config.usbUpgradeAnnounce = UsbUpgradeAnnounce::Replug;
    SimProcessor usb(config);
    const Answer a = usb.handle(bytes("14"), Link::Usb);
    EXPECT_TRUE(a.replies.empty());
    EXPECT_TRUE(a.restart);
    EXPECT_TRUE(usb.inUpgradeMode());

    // Wi-Fi has no replug: the notice comes on the connection.
    SimProcessor wifi(config);
    const Answer w = wifi.handle(bytes("14"), Link::Wifi);
    ASSERT_EQ(w.replies.size(), 1u);
    EXPECT_EQ(hex(w.replies[0]), "FE");
    EXPECT_FALSE(w.restart);
}

// In upgrade mode only the upgrade start is answered. Each of the four other payloads counts as
// refused, while FC (252, UpgradeStart) gets the request for block 0.
TEST(SimUpgradeMode, OnlyTheUpgradeExchangeIsAnswered) {
    SimConfig config;
    config.startInUpgradeMode = true;  // as after an interrupted upgrade
    SimProcessor sim(config);
    EXPECT_TRUE(sim.inUpgradeMode());
    EXPECT_TRUE(sim.handle(bytes("01 14"), Link::Usb).replies.empty());
    EXPECT_TRUE(sim.handle(bytes("0F 4B FF"), Link::Usb).replies.empty());
    EXPECT_TRUE(sim.handle(bytes("14"), Link::Usb).replies.empty());
    EXPECT_TRUE(sim.handle(bytes("FF"), Link::Usb).replies.empty());  // nothing to acknowledge
    EXPECT_EQ(sim.snapshot().counters.refused, 4u);

    const auto start = sim.handle(bytes("FC"), Link::Usb).replies;
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(hex(start[0]), "FF 00 00");
}

// Block 1 sent while block 0 is awaited is not stored; the processor repeats its request for block
// 0 and counts one refusal.
TEST(SimUpgradeBlocks, AnUnrequestedBlockIsRefusedAndTheRequestedOneAskedAgain) {
    SimProcessor sim;
    sim.handle(bytes("14"), Link::Usb);
    sim.handle(bytes("FC"), Link::Usb);
    const auto data = test::firmwareData(200);

    const auto again = sim.handle(test::firmwareBlock(data, 1, 56), Link::Usb).replies;
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(hex(again[0]), "FF 00 00");
    EXPECT_TRUE(sim.snapshot().receivedFirmware.empty());
    EXPECT_EQ(sim.snapshot().counters.refused, 1u);

    // A Wi-Fi sized block on the USB link is refused without an answer.
    EXPECT_TRUE(sim.handle(test::firmwareBlock(data, 0, 512), Link::Usb).replies.empty());
    EXPECT_TRUE(sim.snapshot().receivedFirmware.empty());

    // Only the requested block in the link's own size is stored, and it moves the request on to
    // block 1.
    const auto next = sim.handle(test::firmwareBlock(data, 0, 56), Link::Usb).replies;
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(hex(next[0]), "FF 00 01");
    EXPECT_EQ(sim.snapshot().receivedFirmware.size(), 56u);
}

}  // namespace
}  // namespace vexo::sim
