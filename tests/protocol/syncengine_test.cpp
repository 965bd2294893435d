/*
 * Checks the sync engine that turns model edits into chunk writes, and the status tick that drives
 * the display. SyncTest starts on a connected USB link with images and shadows built from the
 * model, so a tick sends nothing until a test edits the model. The tests pin the chunk layout, one
 * chunk per image per tick in offset order, the slot store after that tick's writes, the shadow
 * update when the ring is full and the device information poll. StatusTest covers link, slot,
 * source and upgrade display changes, each reported only on the tick it changes.
 */
#include "protocol/syncengine.h"

#include <gtest/gtest.h>

#include "corefixture.h"

namespace vexo {
namespace {

using test::CoreTest;
using test::heads;
using test::takeSent;
using ms = std::chrono::milliseconds;
using Sent = std::vector<std::string>;

// The synchronisation running after a read-back: images and shadows agree with the model.
class SyncTest : public CoreTest {
  protected:
    SyncTest() {
        core.link().setUsbConnected(true);
        ImageSet& img = core.images();
        buildEqUser(model, img.eqUser);
        buildEqUser2(model, img.eqUser2);
        img.eqUserShadow = img.eqUser;
        img.eqUser2Shadow = img.eqUser2;
    }
    Sent tick() {
        core.syncTick();
        // heads(..., 4) keeps the opcode, the two offset bytes and the length byte, the same
        // header the scripted processor reads.
        return heads(takeSent(core), 4);
    }
};

TEST(SyncChunks, CoverBothImagesWithoutGapsOrOverlaps) {
    size_t next = 0;
    for (int k = 0; k < kEqUserChunks; ++k) {
        // Each chunk must start where the one before ended, and EqUser chunks hold at most 56
        // bytes.
        EXPECT_EQ(eqUserChunk(k).offset, next) << k;
        EXPECT_LE(eqUserChunk(k).length, 56u);
        next += eqUserChunk(k).length;
    }
    EXPECT_EQ(next, kEqUserSize);
    next = 0;
    for (int k = 0; k < kEqUser2Chunks; ++k) {
        EXPECT_EQ(eqUser2Chunk(k).offset, next) << k;
        next += eqUser2Chunk(k).length;
    }
    EXPECT_EQ(next, kEqUser2Size);
}

TEST_F(SyncTest, AnEditReachesTheRingAsTheChunkThatHoldsIt) {
    struct Case {
        const char* what;
        std::function<void(ParameterModel&)> edit;
        const char* frame;
    };
    // Frame heads are opcode, offset, length: 11 00 37 38 is 56 bytes from 55, which holds 81..82;
    // 11 09 2F 14 is 20 bytes from 2351, ending at 2370; 16 00 E0 38 is 56 bytes from 224 = 4 *
    // 56, which holds 241.
    const Case cases[] = {
        {"gain of band 0 of CH1 (offsets 81..82)", [](auto& m) { m.bandGain[0][0] = 140; },
         "11 00 37 38"},
        {"low-pass slope of CH12 (offset 2370)", [](auto& m) { m.lowPassSlope[11] = 3; },
         "11 09 2F 14"},
        {"routing of CH1 (EqUser2 offset 0)", [](auto& m) { m.routingMask[0] ^= 1; },
         "16 00 00 38"},
        {"input volume of CH12 (EqUser2 offset 241, chunk 4)",
         [](auto& m) { m.inputVolume[11][15] = 9; }, "16 00 E0 38"},
    };
    for (const Case& c : cases) {
        c.edit(model);
        EXPECT_EQ(tick(), Sent{c.frame}) << c.what;
        // The shadow takes the chunk when it is sent, so the next tick finds no difference.
        EXPECT_EQ(tick(), Sent{}) << c.what << ": sent once";
    }
}

TEST_F(SyncTest, OneChunkPerImagePerTickLowestOffsetFirst) {
    model.bandFreq[0][0] = 21;      // chunk 0
    model.lowPassSlope[11] = 3;     // chunk 42
    model.routingMask[11] ^= 2;     // EqUser2 chunk 0
    model.inputVolume[11][15] = 9;  // EqUser2 chunk 4
    // EqUser chunk 0 is 55 bytes from 0; each image sends its lowest differing chunk, so the two
    // higher chunks wait one tick.
    EXPECT_EQ(tick(), (Sent{"11 00 00 37", "16 00 00 38"}));
    EXPECT_EQ(tick(), (Sent{"11 09 2F 14", "16 00 E0 38"}));
    EXPECT_EQ(tick(), Sent{});
}

TEST_F(SyncTest, StoreSlotFollowsThatTicksChunkWrites) {
    ASSERT_TRUE(core.saveToSlot(3, "Road"));
    EXPECT_EQ(heads(takeSent(core), 2), Sent{"12 03"}) << "the name leaves at once";
    model.bandGain[0][0] = 140;
    model.routingMask[0] ^= 1;
    // The store frame 0D 03 for slot 3 comes after the chunk writes of the same tick.
    EXPECT_EQ(tick(), (Sent{"11 00 37 38", "16 00 00 38", "0D 03"}));
    // The store request is cleared once sent, so it is not repeated.
    EXPECT_FALSE(core.sync().storeRequested());
    EXPECT_EQ(tick(), Sent{});
}

TEST_F(SyncTest, TheShadowIsUpdatedEvenWhenTheFrameIsNotTaken) {
    // Queues information requests until the send ring refuses one, leaving it full.
    while (core.commands().DeviceInfoRequest() == SendResult::Queued) {
    }
    model.bandGain[0][0] = 140;
    core.syncTick();  // the ring is full: the chunk is lost
    takeSent(core);
    EXPECT_EQ(tick(), Sent{}) << "a chunk the processor did not take is not repeated";
    EXPECT_EQ(core.images().eqUserShadow, core.images().eqUser);
}

TEST_F(SyncTest, PollAsksForInformationEveryThirtyTicksWhileConnected) {
    window.advance(ms(10));
    // Ticks come every 10 ms: the request goes out on tick 1, the next 29 ticks stay quiet and
    // tick 31 asks again.
    EXPECT_EQ(takeSent(core), Sent{"01 14"}) << "on the first tick after the connection";
    window.advance(ms(290));
    EXPECT_EQ(takeSent(core), Sent{});
    window.advance(ms(10));
    EXPECT_EQ(takeSent(core), Sent{"01 14"});

    core.protocol().deviceInfoReceived = true;
    core.protocol().mediaVersionReceived = true;
    core.protocol().readbackState = ReadbackState::Requested;
    // Losing every link clears both received flags, the read-back state and the poll counter, so
    // the next connection starts over.
    core.link().setUsbConnected(false);
    window.advance(ms(1000));
    EXPECT_EQ(takeSent(core), Sent{}) << "nothing is asked without a link";
    EXPECT_FALSE(core.protocol().deviceInfoReceived.load());
    EXPECT_FALSE(core.protocol().mediaVersionReceived.load());
    EXPECT_EQ(core.protocol().readbackState.load(), ReadbackState::Idle);
    EXPECT_EQ(core.sync().infoPollCounter(), 0);

    // Wi-Fi in either connected state counts; the request is queued within 10 ms.
    core.link().setWifiState(kWifiNetworkDown);
    window.advance(ms(10));
    EXPECT_EQ(takeSent(core), Sent{"01 14"});
}

class StatusTest : public CoreTest {};

TEST_F(StatusTest, LinkDisplayFollowsEitherLinkAndReportsTheLoss) {
    struct Step {
        bool usb;
        int wifi;
        std::optional<bool> shown;
    };
    // shown is nullopt when the tick reports no change; a switch from one link to the other
    // between ticks keeps the display connected.
    const Step steps[] = {
        {false, 0, std::nullopt},  // starts as "Disconnect"
        {true, 0, true},          {true, 0, std::nullopt},
        {false, 0, false},        // unplugged: "Disconnect" and the model question
        {false, 1, true},         // a Wi-Fi connection counts too
        {true, 0, std::nullopt},  // from one link to the other between two ticks
        {false, 2, std::nullopt}, {false, 0, false},
    };
    int lost = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        core.link().setUsbConnected(steps[i].usb);
        core.link().setWifiState(steps[i].wifi);
        const StatusUpdate u = core.statusTick();
        host.pump();
        EXPECT_EQ(u.connected, steps[i].shown) << "step " << i;
        // Each step that shows a loss must post exactly one more UsbLost message.
        if (steps[i].shown == false) ++lost;
        EXPECT_EQ(u.usbLostPosted, steps[i].shown == false) << "step " << i;
        EXPECT_EQ(log.count(test::messageEvent(ConsoleMessage::UsbLost, 0, 0)), lost);
    }
}

TEST_F(StatusTest, SlotsAndSourceAreShownWhenTheyChange) {
    core.protocol().reportedSaveSlot = 2;
    core.protocol().currentSlot = 5;
    model.inputSource = 9;
    StatusUpdate u = core.statusTick();
    // Both slots are shown plus one: 2 gives 3 and 5 gives 6.
    EXPECT_EQ(u.saveMode, 3);
    EXPECT_EQ(u.currentMode, 6);
    EXPECT_EQ(u.inputSource, 9);
    EXPECT_EQ(model.shownInputSource, 9);
    // Nothing changed since the first tick, so the second reports nothing.
    EXPECT_FALSE(core.statusTick().any());
}

TEST_F(StatusTest, UpdatedStaysForFourteenTicksAfterTheUpgrade) {
    core.link().setUpgradeActive(true);
    EXPECT_EQ(core.statusTick().upgradeText, UpgradeText::Updating);
    EXPECT_FALSE(core.statusTick().upgradeText.has_value());
    core.link().setUpgradeActive(false);
    EXPECT_EQ(core.statusTick().upgradeText, UpgradeText::Updated);
    // Updated shows on the tick the upgrade ends; 13 quiet ticks follow, and the 14th after
    // Updated clears the text to None.
    for (int i = 1; i <= 13; ++i) {
        EXPECT_FALSE(core.statusTick().upgradeText.has_value()) << "tick " << i;
    }
    EXPECT_EQ(core.statusTick().upgradeText, UpgradeText::None);
    EXPECT_FALSE(core.statusTick().upgradeText.has_value());
}

TEST(SourceDisplay, NamesAndListEntries) {
    struct Case {
        int code, stringId, entry;
    };
    for (const Case& c :
         {Case{1, 129, 0}, Case{2, 130, 1}, Case{3, 131, 2}, Case{4, 132, 3}, Case{5, 133, 3},
          Case{6, 134, -1}, Case{9, 245, 4 < 4 ? 4 : -1}, Case{0, 135, -1}, Case{7, 135, -1}}) {
        EXPECT_EQ(sourceNameStringId(c.code), c.stringId) << c.code;
        EXPECT_EQ(sourceListEntry(c.code), c.entry) << c.code;
    }
}

}  // namespace
}  // namespace vexo
