/*
 * Drives FaultInjector with synthetic replies and recording callbacks instead of a socket: run
 * sends numbered two-byte replies, records which ones arrived, whether each was marked corrupt and
 * how many waits were asked for, then checks the injector's own counters against that record. The
 * tests cover drop and corrupt fractions, repeating a run with one seed, silence, pacing, stopping
 * early when a send or wait fails, and closing after a count of received frames.
 */
#include "sim/faultinjector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vexo::sim {
namespace {

// One run of `frames` single-byte replies through an injector: what reached the link, in
// order, and how each went ('S' sent, 'C' corrupted; dropped frames are absent).
struct Outcome {
    // Decoded from the payload's two bytes, low byte first, so up to 65535 frames stay distinct.
    std::vector<int> sent;  // reply numbers
    std::string fates;
    int waits = 0;
};

Outcome run(const FaultOptions& options, size_t frames) {
    FaultInjector faults(options);
    std::vector<std::vector<uint8_t>> replies;
    // Each reply holds its index low byte first; reply 1000 is {0xE8, 0x03}.
    for (size_t i = 0; i < frames; ++i) replies.push_back({uint8_t(i), uint8_t(i >> 8)});
    Outcome r;
    const bool ok = faults.sendReplies(
        replies,
        [&](std::span<const uint8_t> p, bool corrupt) {
            // Both the send and wait callbacks return true, so nothing stops the run early and
            // every frame gets its fate.
            r.sent.push_back(p[0] | p[1] << 8);
            r.fates += corrupt ? 'C' : 'S';
            return true;
        },
        [&](std::chrono::milliseconds) {
            ++r.waits;
            return true;
        });
    EXPECT_TRUE(ok);
    EXPECT_EQ(faults.framesSent(), r.sent.size());
    // A silent injector neither sends nor counts drops, so the sum must be zero; otherwise every
    // frame is either sent or dropped.
    EXPECT_EQ(faults.framesDropped() + faults.framesSent(), options.silent ? 0 : frames);
    EXPECT_EQ(faults.framesCorrupted(), size_t(std::count(r.fates.begin(), r.fates.end(), 'C')));
    return r;
}

TEST(FaultInjector, FractionsDropAndCorruptAboutTheirShare) {
    struct Case {
        double drop;
        double corrupt;
        size_t minSent, maxSent;
        size_t minCorrupt, maxCorrupt;
    };
    // Bounds for 4000 frames: a 0.25 drop expects about 3000 sent, allowed 2800 to 3200; 0.1
    // corrupt expects about 400 corrupted; 0.5 drop with 0.5 corrupt expects about 2000 sent with
    // about 1000 corrupted. Fractions of 0 and 1 must be exact.
    const Case cases[] = {
        {0.0, 0.0, 4000, 4000, 0, 0},       {1.0, 0.0, 0, 0, 0, 0},
        {0.0, 1.0, 4000, 4000, 4000, 4000}, {0.25, 0.0, 2800, 3200, 0, 0},
        {0.0, 0.1, 4000, 4000, 300, 500},   {0.5, 0.5, 1800, 2200, 800, 1200},
    };
    for (const Case& c : cases) {
        FaultOptions o;
        o.dropFraction = c.drop;
        o.corruptFraction = c.corrupt;
        const Outcome r = run(o, 4000);
        const size_t corrupted = size_t(std::count(r.fates.begin(), r.fates.end(), 'C'));
        EXPECT_GE(r.sent.size(), c.minSent) << c.drop << " " << c.corrupt;
        EXPECT_LE(r.sent.size(), c.maxSent) << c.drop << " " << c.corrupt;
        EXPECT_GE(corrupted, c.minCorrupt) << c.drop << " " << c.corrupt;
        EXPECT_LE(corrupted, c.maxCorrupt) << c.drop << " " << c.corrupt;
        // What is sent keeps its order.
        EXPECT_TRUE(std::is_sorted(r.sent.begin(), r.sent.end()));
    }
}

TEST(FaultInjector, TheSameSeedRepeatsTheRunFrameForFrame) {
    FaultOptions o;
    o.dropFraction = 0.3;
    o.corruptFraction = 0.3;
    o.seed = 42;
    const Outcome a = run(o, 200);
    const Outcome b = run(o, 200);
    EXPECT_EQ(a.sent, b.sent);
    EXPECT_EQ(a.fates, b.fates);
    o.seed = 43;
    const Outcome c = run(o, 200);
    // A different seed only has to change some drop or corrupt decision among the 200 frames, not
    // every one.
    EXPECT_TRUE(a.sent != c.sent || a.fates != c.fates);
}

TEST(FaultInjector, SilentSendsNothingUntilTurnedOff) {
    FaultOptions o;
    o.silent = true;
    EXPECT_TRUE(run(o, 10).sent.empty());

    FaultInjector faults(o);
    int sent = 0;
    const auto send = [&](std::span<const uint8_t>, bool) {
        ++sent;
        return true;
    };
    const auto wait = [](std::chrono::milliseconds) { return true; };
    // While silent, the call sends nothing; setSilent(false) on the same injector lets the next
    // call send both replies.
    faults.sendReplies({{1}, {2}}, send, wait);
    EXPECT_EQ(sent, 0);
    faults.setSilent(false);
    faults.sendReplies({{1}, {2}}, send, wait);
    EXPECT_EQ(sent, 2);
}

TEST(FaultInjector, PaceWaitsBetweenRepliesAndAFailedWaitStops) {
    FaultOptions o;
    o.pace = std::chrono::milliseconds(2);
    EXPECT_EQ(run(o, 5).waits, 4);  // between replies, not before the first
    o.pace = std::chrono::milliseconds(0);
    EXPECT_EQ(run(o, 5).waits, 0);

    o.pace = std::chrono::milliseconds(2);
    FaultInjector faults(o);
    int sent = 0;
    const bool ok = faults.sendReplies(
        {{1}, {2}, {3}},
        [&](std::span<const uint8_t>, bool) {
            ++sent;
            return true;
        },
        [](std::chrono::milliseconds) { return false; });
    EXPECT_FALSE(ok);
    EXPECT_EQ(sent, 1);
}

TEST(FaultInjector, AFailedSendStopsTheAnswer) {
    FaultInjector faults(FaultOptions{});
    int calls = 0;
    EXPECT_FALSE(faults.sendReplies(
        {{1}, {2}, {3}}, [&](std::span<const uint8_t>, bool) { return ++calls < 2; },
        [](std::chrono::milliseconds) { return true; }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(faults.framesSent(), 1u);
}

TEST(FaultInjector, CloseAfterCountsFramesOfOneConnection) {
    FaultOptions o;
    o.closeAfter = 3;
    FaultInjector faults(o);
    // With closeAfter 3 the third received frame asks to close; newConnection resets the count, so
    // the next frame counts as the first again.
    EXPECT_FALSE(faults.frameReceived());
    EXPECT_FALSE(faults.frameReceived());
    EXPECT_TRUE(faults.frameReceived());
    faults.newConnection();
    EXPECT_FALSE(faults.frameReceived());

    // The default options never ask to close, checked over 1000 frames.
    FaultInjector never(FaultOptions{});
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(never.frameReceived());
}

}  // namespace
}  // namespace vexo::sim
