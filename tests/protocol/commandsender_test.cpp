/*
 * Checks CommandSender's builders on a core whose parser threads stay idle, draining what each
 * call queued with takeSent, which turns every queued frame back into a hex payload. The fixture
 * marks USB connected, so frames land in the HID ring and the USB length limit applies. It also
 * fills both EQ images with counting bytes, so chunk contents can be predicted. Calls made through
 * the core, such as setChannelName, saveToSlot and toggleNoSignalMute, are checked by the same
 * payload comparison. Refusals are checked by the ring being empty afterwards.
 */
#include "protocol/commandsender.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "corefixture.h"

namespace vexo {
namespace {

using test::CoreTest;
using test::takeSent;

class CommandSenderTest : public CoreTest {
  protected:
    // uint8_t wraps, so eqUser byte i is i mod 256 and eqUser2 byte i is (0x80 + i) mod 256. For
    // example, eqUser2 offset 392 gives 0x80 + 0x188 = 0x208, stored as 08, which is the first
    // data byte of the WriteEqUser2Chunk case.
    CommandSenderTest() {
        core.link().setUsbConnected(true);
        std::iota(core.images().eqUser.begin(), core.images().eqUser.end(), uint8_t(0));
        std::iota(core.images().eqUser2.begin(), core.images().eqUser2.end(), uint8_t(0x80));
    }
    CommandSender& send() { return core.commands(); }
};

TEST_F(CommandSenderTest, EveryBuilderQueuesItsExactPayload) {
    // The current slot and input source feed the payloads below: StoreSlotCommand sends 03,
    // SetSourceCommand sends 06, and ReadEqUserRequest(true) names slot 03 where false sends FF.
    core.protocol().currentSlot = 3;
    model.inputSource = 6;
    struct Case {
        const char* name;
        std::function<SendResult()> build;
        const char* payload;
    };
    const Case cases[] = {
        {"DeviceInfoRequest", [&] { return send().DeviceInfoRequest(); }, "01 14"},
        {"StoreSlotCommand", [&] { return send().StoreSlotCommand(); }, "0D 03"},
        {"ReadEqUserRequest(false)", [&] { return send().ReadEqUserRequest(false); }, "0F 4B FF"},
        {"ReadEqUserRequest(true)", [&] { return send().ReadEqUserRequest(true); }, "0F 4B 03"},
        {"SetSourceCommand", [&] { return send().SetSourceCommand(); }, "10 06"},
        {"ReadEqUser2Request", [&] { return send().ReadEqUser2Request(); }, "13"},
        {"EnterUpgradeCommand", [&] { return send().EnterUpgradeCommand(); }, "14"},
        {"FactoryResetCommand", [&] { return send().FactoryResetCommand(); }, "17"},
        {"FollowUpRequest", [&] { return send().FollowUpRequest(); }, "1A"},
        {"UpgradeStart", [&] { return send().UpgradeStart(); }, "FC"},
        {"FirmwareChecksum", [&] { return send().FirmwareChecksum(0xA7); }, "FE A7"},
        {"UpgradeEndAck", [&] { return send().UpgradeEndAck(); }, "FF"},
        {"WriteEqUserChunk(0, 3)", [&] { return send().WriteEqUserChunk(0, 3); },
         "11 00 00 03 00 01 02"},
        {"WriteEqUser2Chunk(392, 2)", [&] { return send().WriteEqUser2Chunk(392, 2); },
         "16 01 88 02 08 09"},
    };
    // Draining after every case ties each payload to one builder, so a builder that queued nothing
    // or two frames fails under its own name.
    for (const Case& c : cases) {
        EXPECT_EQ(c.build(), SendResult::Queued) << c.name;
        EXPECT_EQ(takeSent(core), std::vector<std::string>{c.payload}) << c.name;
    }
}

TEST_F(CommandSenderTest, ReadEqUserRequestOnUsbIsTheWholeReport) {
    send().ReadEqUserRequest(false);
    // Reads the raw report rather than the payload takeSent extracts: two bytes come before the
    // three payload bytes and one byte follows them.
    EXPECT_EQ(test::hex(std::span(*core.hidSendRing().front()).first(6)), "00 03 0F 4B FF 59");
}

TEST_F(CommandSenderTest, ChunkWritesCarryTheImageAndRefuseMoreThan58Bytes) {
    // The header is code 11, the offset 2351 as big-endian 09 2F, and the length 14 (20). The
    // expected data runs from offset 2351 to the image end, so the test relies on the image ending
    // exactly 20 bytes later.
    ASSERT_EQ(send().WriteEqUserChunk(2351, 20), SendResult::Queued);
    const auto sent = takeSent(core);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<uint8_t> expected = test::bytes("11 09 2F 14");
    expected.insert(expected.end(), core.images().eqUser.begin() + 2351,
                    core.images().eqUser.end());
    EXPECT_EQ(sent[0], test::hex(expected));

    // 58 is the largest length accepted, and 59 is refused for both images.
    EXPECT_EQ(send().WriteEqUserChunk(0, 58), SendResult::Queued);
    EXPECT_EQ(send().WriteEqUserChunk(0, 59), SendResult::Refused);
    EXPECT_EQ(send().WriteEqUser2Chunk(0, 59), SendResult::Refused);
    // A range that leaves the image is never read.
    EXPECT_EQ(send().WriteEqUserChunk(2360, 20), SendResult::Refused);
    EXPECT_EQ(send().WriteEqUser2Chunk(400, 6), SendResult::Refused);
    // Only the 58-byte write is left in the ring, because every refused call queued nothing.
    EXPECT_EQ(takeSent(core).size(), 1u);
}

TEST_F(CommandSenderTest, NamesAreSentAsTwentyByteFields) {
    struct Case {
        const char* name;
        const char* field;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXY",  // 25 letters: the first 20, no terminating zero
         "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54"},
        {"Sub", "53 75 62 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        // Channel 4 goes out as code 19, the channel byte and a 20-byte field, and the stored name
        // keeps the same first 20 characters.
        ASSERT_TRUE(core.setChannelName(4, c.name));
        EXPECT_EQ(takeSent(core), std::vector<std::string>{std::string("19 04 ") + c.field});
        EXPECT_EQ(core.channelName(4), std::string(c.name).substr(0, 20));
    }
    // Channel indexes 12 and -1 are refused without queuing anything.
    EXPECT_EQ(send().ChannelNameWrite(12), SendResult::Refused);
    EXPECT_EQ(send().ChannelNameWrite(-1), SendResult::Refused);
    EXPECT_TRUE(takeSent(core).empty());
}

TEST_F(CommandSenderTest, SlotNameWriteTakesCurrentSlotAndRefusesSlotSeven) {
    // Saving writes the slot name as code 12, slot 03 and a 20-byte field, then leaves a store
    // request with the synchroniser.
    ASSERT_TRUE(core.saveToSlot(3, "Road"));
    EXPECT_EQ(takeSent(core), std::vector<std::string>{
                                  "12 03 52 6F 61 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                  "00 00"});
    EXPECT_TRUE(core.sync().storeRequested());
    // The processor may report slot 7, which has no name.
    core.protocol().currentSlot = 7;
    // Both the builder and saveToSlot refuse slot 7.
    EXPECT_EQ(send().SlotNameWrite(), SendResult::Refused);
    EXPECT_FALSE(core.saveToSlot(7, "x"));
    EXPECT_TRUE(takeSent(core).empty());
}

TEST_F(CommandSenderTest, ConfigurationCommandInvertsTheReportedMuteBit) {
    struct Case {
        uint8_t configuration;
        bool noSignalMute;
        const char* payload;
    };
    // The sent byte is the reported configuration byte with bit 0 cleared when noSignalMute is
    // set, and set when it is clear. Other bits such as 0x40 pass through, so 05 gives 04 and 40
    // gives 41.
    for (const Case& c : {Case{0x05, true, "1B 04"}, Case{0x04, false, "1B 05"},
                          Case{0x41, true, "1B 40"}, Case{0x40, false, "1B 41"}}) {
        core.protocol().configurationByte = c.configuration;
        core.protocol().noSignalMute = c.noSignalMute;
        core.toggleNoSignalMute();
        EXPECT_EQ(takeSent(core), std::vector<std::string>{c.payload});
        // The new byte is stored; the mute flag waits for the next report.
        EXPECT_EQ(core.protocol().configurationByte.load(), test::bytes(c.payload)[1]);
        EXPECT_EQ(core.protocol().noSignalMute.load(), c.noSignalMute);
    }
    // Pressed twice before the processor reports: the same request twice.
    core.protocol().configurationByte = 0x05;
    core.protocol().noSignalMute = true;
    core.toggleNoSignalMute();
    core.toggleNoSignalMute();
    // The first toggle stored 04 but left the mute flag true, so the second toggle computes the
    // same 04 instead of flipping back.
    EXPECT_EQ(takeSent(core), (std::vector<std::string>{"1B 04", "1B 04"}));
}

TEST_F(CommandSenderTest, OverLongCommandAsksForTheTransportsMessageBox) {
    const std::vector<uint8_t> payload(63, 0x40);
    // A 63-byte payload is refused while USB is connected but queued over TCP once it is not, and
    // 132 bytes are too long for TCP too. Each refusal shows one message box naming its transport,
    // in order.
    EXPECT_EQ(send().send(payload), SendResult::TooLongForUsb);
    core.link().setUsbConnected(false);
    EXPECT_EQ(send().send(payload), SendResult::Queued);
    EXPECT_EQ(send().send(std::vector<uint8_t>(132, 0x40)), SendResult::TooLongForTcp);
    EXPECT_EQ(host.boxes(), (std::vector<MessageKind>{MessageKind::UsbCommandTooLong,
                                                      MessageKind::TcpCommandTooLong}));
}

TEST_F(CommandSenderTest, FirmwareBlockIsFiftyNineBytes) {
    std::array<uint8_t, kUsbFirmwareBlock> data;
    std::iota(data.begin(), data.end(), uint8_t(1));
    // The block builder is checked with the upgrade marked active.
    core.link().setUpgradeActive(true);
    ASSERT_EQ(send().FirmwareBlock(0x01, 0x02, data), SendResult::Queued);
    const auto sent = takeSent(core);
    ASSERT_EQ(sent.size(), 1u);
    // The frame is three header bytes, FD and the block bytes 01 02, followed by the block data
    // counting up from 01.
    EXPECT_EQ(test::bytes(sent[0]).size(), 59u);
    EXPECT_EQ(sent[0].substr(0, 17), "FD 01 02 01 02 03");
}

}  // namespace
}  // namespace vexo
