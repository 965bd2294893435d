#include "link/doorbell.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/testsupport.h"

namespace vexo {
namespace {

TEST(Doorbell, ARingAfterTheTicketIsNeverLost) {
    Doorbell bell;
    const uint32_t ticket = bell.ticket();
    bell.ring();  // before the sleeper gets to wait
    EXPECT_TRUE(bell.wait(ticket, {}));
}

TEST(Doorbell, WakesASleeperOnRingAndOnStop) {
    Doorbell bell;
    std::atomic<int> woke{0};
    std::atomic<bool> stoppedByStop{false};
    std::jthread sleeper([&](std::stop_token stop) {
        for (;;) {
            const uint32_t ticket = bell.ticket();
            if (!bell.wait(ticket, stop)) {
                stoppedByStop = true;
                return;
            }
            ++woke;
        }
    });
    // The sleeper may take its ticket after any one ring, so keep ringing until it wakes.
    ASSERT_TRUE(test::waitUntil([&] {
        bell.ring();
        return woke.load() >= 1;
    }));
    sleeper.request_stop();
    sleeper.join();
    EXPECT_TRUE(stoppedByStop.load());
}

}  // namespace
}  // namespace vexo
