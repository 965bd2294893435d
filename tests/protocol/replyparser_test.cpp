/*
 * Feeds hand-built reply payloads straight into the console's parser through the CoreTest parse
 * helpers, then checks what each reply code leaves in the protocol state, the parameter model, the
 * images and the event log. Device information, media version, EqUser and EqUser2 packets, channel
 * and slot names and the save confirmation each get their own test. A separate table test pins the
 * model number taken from the firmware version characters. The rejection test checks that short,
 * out-of-range or unknown replies leave progress, received-packet sets, names and flags untouched
 * and log nothing.
 */
#include "protocol/replyparser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>

#include "corefixture.h"

namespace vexo {
namespace {

using test::bytes;
using test::CoreTest;
using test::hex;

// A DeviceInfoReply: 1, 20, save slot, version[14], source, current slot, configuration.
std::vector<uint8_t> deviceInfo(uint8_t saveSlot, std::string_view version, uint8_t source,
                                uint8_t slot, uint8_t configuration) {
    // Builds the fixed 20-byte reply: code 1, length byte 20, save slot at 2, a 14-byte version at
    // 3..16 (cut or zero-padded to fit), then source, current slot and configuration at 17..19.
    std::vector<uint8_t> p{1, 20, saveSlot};
    for (size_t i = 0; i < 14; ++i) p.push_back(i < version.size() ? uint8_t(version[i]) : 0);
    p.insert(p.end(), {source, slot, configuration});
    return p;
}

std::vector<uint8_t> eqUserPacket(int index, uint8_t fill) {
    // Code 4, the index, then exactly eqUserPacketSize(index) copies of fill, so each packet has
    // the length the parser accepts for that index.
    std::vector<uint8_t> p{4, uint8_t(index)};
    p.insert(p.end(), eqUserPacketSize(index), fill);
    return p;
}

class ReplyParserTest : public CoreTest {
  protected:
    ReplyParser& usb() { return core.parser(Transport::Usb); }
    // Counts logged console messages with both parameters; the tests use w for the transport or
    // channel and l for the channel.
    int messages(ConsoleMessage m, int w = 0, int l = 0) {
        return log.count(test::messageEvent(m, w, l));
    }
};

TEST_F(ReplyParserTest, DeviceInfoFillsTheStateAndAnnouncesTheFirstReplyOnce) {
    // Cleared first, so the 5 checked below can only come from this reply's version text.
    model.deviceModel = 0;
    parse(Transport::Usb, deviceInfo(2, "V4A_DSP_1.0", 3, 4, 0x41));
    const ProtocolState& s = core.protocol();
    EXPECT_EQ(s.reportedSaveSlot.load(), 2);
    EXPECT_EQ(core.firmwareVersionText(), "V4A_DSP_1.0");
    EXPECT_EQ(model.inputSource.load(), 3);
    EXPECT_EQ(s.currentSlot.load(), 4);
    EXPECT_EQ(s.configurationByte.load(), 0x41);
    // Configuration 0x41 here and 0x40 in the second reply differ only in bit 0, and noSignalMute
    // follows them: on after this reply, off after that one.
    EXPECT_TRUE(s.noSignalMute.load());
    EXPECT_TRUE(s.deviceInfoReceived.load());
    // Characters 1 and 2 of the version, '4' and 'A', give model 5, the same case as K4A in the
    // ModelFromVersion table.
    EXPECT_EQ(model.deviceModel.load(), 5);
    EXPECT_EQ(messages(ConsoleMessage::DeviceInfoFirst), 1);
    EXPECT_EQ(window.versionTexts, std::vector<std::string>{"V4A_DSP_1.0"});

    // Later replies update the state without telling the window again or re-deriving the model.
    model.deviceModel = 2;
    parse(Transport::Usb, deviceInfo(9, "DSP8G", 1, 9, 0x40));
    EXPECT_EQ(s.reportedSaveSlot.load(), 0) << "a slot above 7 reads as 0";
    EXPECT_EQ(s.currentSlot.load(), 0) << "a slot above 7 reads as 0";
    EXPECT_FALSE(s.noSignalMute.load());
    EXPECT_EQ(model.deviceModel.load(), 2);
    EXPECT_EQ(messages(ConsoleMessage::DeviceInfoFirst), 1);

    // Byte 1 other than 20: ignored as a whole.
    auto wrong = deviceInfo(1, "X", 2, 2, 2);
    // Only the length byte changes, so the rejection rests on byte 1 alone; currentSlot keeps the
    // 0 from the reply before.
    wrong[1] = 21;
    parse(Transport::Usb, wrong);
    EXPECT_EQ(s.currentSlot.load(), 0);
}

TEST_F(ReplyParserTest, CurrentSlotNineIsShownAsModeOne) {
    parse(Transport::Usb, deviceInfo(0, "V", 1, 9, 0));
    // statusTick reports currentMode only when it changes, as the slot plus one; slot 9 is stored
    // as 0, so the first tick has nothing new, slot 2 then gives mode 3 and slot 9 again gives
    // mode 1.
    const StatusUpdate first = core.statusTick();
    EXPECT_EQ(core.protocol().currentSlot.load(), 0);
    EXPECT_FALSE(first.currentMode.has_value()) << "0 is what the display already shows";
    parse(Transport::Usb, deviceInfo(0, "V", 1, 2, 0));
    EXPECT_EQ(core.statusTick().currentMode, 3);
    parse(Transport::Usb, deviceInfo(0, "V", 1, 9, 0));
    EXPECT_EQ(core.statusTick().currentMode, 1);
}

TEST(ModelFromVersion, CharactersOneAndTwoNameTheModel) {
    struct Case {
        const char* version;
        int model;
    };
    // Only characters 1 and 2 vary; an empty version, a lower-case 'a' and the pair X7 all give 2.
    for (const Case& c :
         {Case{"K4A", 5}, Case{"K3A", 3}, Case{"KAA", 3}, Case{"K4G", 4}, Case{"KX8", 1},
          Case{"KX6", 0}, Case{"KX7", 2}, Case{"", 2}, Case{"K4a", 2}}) {
        // Zero-filled like the version field of a device information reply, so characters past the
        // string read as 0.
        std::array<uint8_t, 14> v{};
        std::copy(c.version, c.version + std::strlen(c.version), v.begin());
        EXPECT_EQ(modelFromVersion(v), c.model) << c.version;
    }
}

TEST_F(ReplyParserTest, MediaVersionIsTakenOncePerConnection) {
    parseUsb("02 14 00 4D 45 44 49 41 5F 31 00 00 00 00");
    EXPECT_TRUE(core.protocol().mediaVersionReceived.load());
    EXPECT_EQ(core.mediaVersionText(), "MEDIA_1");
    // mediaVersionReceived is already set, so this second text is not stored.
    parseUsb("02 14 00 4F 54 48 45 52 00 00 00 00 00 00");
    EXPECT_EQ(core.mediaVersionText(), "MEDIA_1");
}

TEST_F(ReplyParserTest, EqUserPacketsFillTheBufferAndOnlyIndex74Completes) {
    // Out of order, with index 3 lost; the progress follows the last index received.
    for (int i : {1, 0, 2, 10}) {
        parse(Transport::Usb, eqUserPacket(i, uint8_t(i + 1)));
        // Progress is (index + 1) * 1000 / 75 in integers: index 10 gives 11000 / 75 = 146.
        EXPECT_EQ(core.link().transferProgress(), uint64_t(i + 1) * 1000 / 75) << i;
    }
    EXPECT_EQ(messages(ConsoleMessage::EqUserRead), 0);
    // Set by hand so the test can see completion at index 74 put the watchdog back to 0.
    core.protocol().readbackWatchdog = 7;
    parse(Transport::Usb, eqUserPacket(74, 0xAA));
    EXPECT_EQ(messages(ConsoleMessage::EqUserRead, int(Transport::Usb)), 1);
    EXPECT_EQ(core.link().transferProgress(), 1000u);
    EXPECT_EQ(core.protocol().readbackWatchdog.load(), 0);

    // The window's handler copied exactly the packets received, into image and shadow.
    const ImageSet& img = core.images();
    EXPECT_EQ(img.eqUser[0], 1);
    EXPECT_EQ(img.eqUser[32], 2);
    EXPECT_EQ(img.eqUser[3 * 32], 0) << "packet 3 never came";
    EXPECT_EQ(img.eqUser[10 * 32 + 31], 11);
    // 2370 is 74 * 32 + 2, the last byte of the 3-byte final packet, filled with 0xAA.
    EXPECT_EQ(img.eqUser[2370], 0xAA);
    EXPECT_EQ(img.eqUser, img.eqUserShadow);
    // Completion clears the received set, so the next read-back starts counting from nothing.
    EXPECT_TRUE(usb().readback().eqUserReceived().none());
}

TEST_F(ReplyParserTest, OutOfRangeOrShortRepliesChangeNothing) {
    // No valid EqUser packet leaves 123: index 8 gives 120 and index 9 gives 133, so any accepted
    // packet would change it.
    core.link().setTransferProgress(123);
    const std::vector<std::string> ignored = {
        "04 4B " + hex(std::vector<uint8_t>(32, 1)),     // EqUser index 75
        "04 05 " + hex(std::vector<uint8_t>(31, 1)),     // EqUser packet one byte short
        "04 4A 01 02",                                   // the last packet needs 3 bytes
        "0E 08 " + hex(std::vector<uint8_t>(56, 1)),     // EqUser2 index 8
        "0E 07 " + hex(std::vector<uint8_t>(12, 1)),     // the last EqUser2 packet needs 13
        "0F 0C " + hex(std::vector<uint8_t>(20, 0x41)),  // channel 12
        "0F 00 41 42",                                   // name cut short
        "0D 07 " + hex(std::vector<uint8_t>(20, 0x41)),  // slot 7 has no name
        "01 14 00 41 42",                                // device information cut short
        "02 14 00 41",                                   // media version cut short
        "00",
        "03 01 02",
        "63",  // unknown codes
    };
    for (const std::string& p : ignored) parseUsb(p);
    EXPECT_EQ(core.link().transferProgress(), 123u);
    EXPECT_TRUE(usb().readback().eqUserReceived().none());
    EXPECT_TRUE(usb().readback().eqUser2Received().none());
    EXPECT_EQ(core.channelName(0), "");
    EXPECT_FALSE(core.protocol().deviceInfoReceived.load());
    EXPECT_FALSE(core.protocol().mediaVersionReceived.load());
    EXPECT_EQ(log.size(), 0) << "no message may follow an ignored reply";
}

TEST_F(ReplyParserTest, NamesAreStoredAndChannelNamesAnnounced) {
    parseUsb("0F 0B 46 72 6F 6E 74 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(core.channelName(11), "Front");
    EXPECT_EQ(messages(ConsoleMessage::ChannelName, 11, 11), 1);
    parseUsb("0D 06 52 65 61 72 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(core.slotName(6), "Rear");
    // The one entry is the channel name message from above.
    EXPECT_EQ(log.size(), 1) << "slot names are not announced";
}

TEST_F(ReplyParserTest, EqUser2CompletesAtIndexSeven) {
    for (int i = 0; i < 8; ++i) {
        std::vector<uint8_t> p{14, uint8_t(i)};
        // Each EqUser2 packet lands at 56 * index; index 7 fills 404 = 7 * 56 + 12, the last of
        // its 13 bytes.
        p.insert(p.end(), eqUser2PacketSize(i), uint8_t(0x10 + i));
        parse(Transport::Wifi, p);
    }
    EXPECT_EQ(messages(ConsoleMessage::EqUser2Read, int(Transport::Wifi)), 1);
    EXPECT_EQ(core.images().eqUser2[0], 0x10);
    EXPECT_EQ(core.images().eqUser2[404], 0x17);
    EXPECT_EQ(core.images().eqUser2Shadow, core.images().eqUser2);
    // A completed EqUser2 read leaves the Sync timer running.
    EXPECT_TRUE(host.timerRunning(TimerId::Sync));
}

TEST_F(ReplyParserTest, SaveConfirmationShowsItsMessage) {
    parseUsb("0A");
    EXPECT_EQ(host.boxes(), std::vector<MessageKind>{MessageKind::SaveSucceeded});
}

}  // namespace
}  // namespace vexo
