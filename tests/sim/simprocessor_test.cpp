/*
 * Tests SimProcessor by handing it payloads directly and checking the replies it returns and the
 * state read through snapshot, with no transport in between. Writes and commands that give no
 * answer return an empty list, and refused or unknown payloads show only in the counters. Helpers
 * build name fields and chunk writes and join read-back packets into one image. Free-standing
 * tests check the mapping between version text and model and the default images each model starts
 * with.
 */
#include "sim/simprocessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "model/deviceimages.h"
#include "support/testsupport.h"

namespace vexo::sim {
namespace {

using vexo::test::bytes;
using vexo::test::hex;

// A 20-byte name field holding `text`, zero-padded.
Name nameField(std::string_view text) {
    // text must be at most 20 bytes; the copy does not check the field size.
    Name n{};
    std::copy(text.begin(), text.end(), n.begin());
    return n;
}

// The 20 name bytes follow the code and index, giving the 22-byte name write.
Payload withName(Payload head, const Name& name) {
    head.insert(head.end(), name.begin(), name.end());
    return head;
}

class SimProcessorTest : public ::testing::Test {
  protected:
    std::vector<Payload> ask(const Payload& payload, Link link = Link::Usb) {
        // Keeps only the replies from handle; USB is the default link.
        return sim.handle(payload, link).replies;
    }
    std::vector<Payload> ask(std::string_view hexPayload) { return ask(bytes(hexPayload)); }

    // The data bytes of a read-back, joined in packet order.
    static std::vector<uint8_t> joined(const std::vector<Payload>& packets) {
        std::vector<uint8_t> out;
        // Skips each packet's code and index bytes, so the full packets and the short last one
        // join into the whole image.
        for (const Payload& p : packets) out.insert(out.end(), p.begin() + 2, p.end());
        return out;
    }

    SimProcessor sim;
};

TEST_F(SimProcessorTest, DeviceInfoRequestGetsInfoAndMediaVersion) {
    const auto replies = ask("01 14");
    ASSERT_EQ(replies.size(), 2u);
    // Save slot 0, "V4A-SIM-1.00" (model 5), source 1, current slot 0, configuration 0.
    EXPECT_EQ(hex(replies[0]), "01 14 00 56 34 41 2D 53 49 4D 2D 31 2E 30 30 00 00 01 00 00");
    EXPECT_EQ(hex(replies[1]), "02 14 00 4D 2D 53 49 4D 2D 31 2E 30 30 00");
}

TEST_F(SimProcessorTest, DeviceInfoReportsSourceSlotsAndConfiguration) {
    // Hex 10 sets the source, 1B the configuration byte and 0D stores a slot; only the store
    // answers, with one reply.
    ASSERT_TRUE(ask("10 05").empty());   // source 5
    ASSERT_TRUE(ask("1B 41").empty());   // no-signal mute on, no AUX3/AUX4
    ASSERT_EQ(ask("0D 04").size(), 1u);  // store slot 4: save slot and current slot 4
    const auto replies = ask("01 14");
    ASSERT_EQ(replies.size(), 2u);
    const Payload& info = replies[0];
    ASSERT_EQ(info.size(), 20u);
    EXPECT_EQ(info[2], 4);   // save slot
    EXPECT_EQ(info[17], 5);  // source
    EXPECT_EQ(info[18], 4);  // current slot
    EXPECT_EQ(info[19], 0x41);
}

TEST(SimVersion, ModelFollowsTheVersionText) {
    struct Case {
        const char* version;
        int model;
    };
    // Each version text maps to a model; the empty text gives model 2, as X4B does.
    const Case cases[] = {{"V4A-1", 5}, {"V1A-1", 3}, {"X9A", 3}, {"V1G", 4},
                          {"X48", 1},   {"X46", 0},   {"X4B", 2}, {"", 2}};
    for (const Case& c : cases) {
        // Dereferencing is only valid because every text here is short enough for
        // firmwareVersionText to accept.
        EXPECT_EQ(deviceModelForVersion(*firmwareVersionText(c.version)), c.model) << c.version;
    }
    // Round trip for models 0..5: each model's text maps back to that model, and a processor built
    // with that text reports it.
    for (int model = 0; model <= 5; ++model) {
        const auto text = versionTextForModel(model);
        ASSERT_TRUE(text) << model;
        EXPECT_EQ(deviceModelForVersion(*text), model);
        SimConfig config;
        config.firmwareVersion = *text;
        EXPECT_EQ(SimProcessor(config).deviceModel(), model);
    }
    EXPECT_FALSE(versionTextForModel(6));
    EXPECT_FALSE(versionTextForModel(-1));
    // At most 14 bytes of text are accepted, so the 15-byte text is refused.
    EXPECT_FALSE(firmwareVersionText("123456789012345"));  // 15 bytes do not fit
    EXPECT_TRUE(firmwareVersionText("12345678901234"));
}

TEST(SimDefaults, ImagesAreTheDefaultsOfTheReportedModel) {
    struct Case {
        int model;
        bool noAux34;
        size_t channel;    // whose routing mask is checked
        uint32_t routing;  // 24 bits at 3 x channel
    };
    const Case cases[] = {
        {2, false, 6, 0x5500},  // twelve channels: CH7 takes inputs 8, 10, 12, 14
        {0, false, 6, 0x0000},  // six channels: CH7 is absent
        {5, false, 2, 0x4504},
        {5, true, 2, 0x0544},  // without AUX3/AUX4
    };
    for (const Case& c : cases) {
        SimConfig config;
        config.firmwareVersion = *versionTextForModel(c.model);
        config.noAux34 = c.noAux34;
        const SimState s = SimProcessor(config).snapshot();
        // Each channel's routing mask is 3 bytes of EqUser2 read big-endian, so channel 6 starts
        // at byte 18.
        const size_t at = 3 * c.channel;
        const uint32_t routing =
            uint32_t(s.eqUser2[at]) << 16 | uint32_t(s.eqUser2[at + 1]) << 8 | s.eqUser2[at + 2];
        EXPECT_EQ(routing, c.routing) << "model " << c.model << " noAux34 " << c.noAux34;
        EXPECT_EQ(s.configuration, c.noAux34 ? 0x40 : 0x00);
        // Band 0 of CH1: 20 Hz, gain code 150, Q 4.32.
        EXPECT_EQ(hex(std::span(s.eqUser).subspan(19, 2)), "00 14");
        EXPECT_EQ(hex(std::span(s.eqUser).subspan(81, 2)), "00 96");
        EXPECT_EQ(hex(std::span(s.eqUser).subspan(143, 2)), "01 B0");
        // Every slot starts with the same default images as the current settings.
        for (const SlotContents& slot : s.presets) {
            EXPECT_EQ(slot.eqUser, s.eqUser);
            EXPECT_EQ(slot.eqUser2, s.eqUser2);
        }
    }
}

TEST_F(SimProcessorTest, EqUserReadBackIs75PacketsOf32BytesAndALastOf3) {
    // 2371 bytes of EqUser sent as 74 packets of 32 and one of 3 (74*32+3), each with code 4 and
    // its index.
    const auto packets = ask("0F 4B FF");
    ASSERT_EQ(packets.size(), 75u);
    for (size_t i = 0; i < packets.size(); ++i) {
        EXPECT_EQ(packets[i][0], 4) << i;
        EXPECT_EQ(packets[i][1], i) << i;
        EXPECT_EQ(packets[i].size(), i == 74 ? 5u : 34u) << i;
    }
    const auto data = joined(packets);
    const SimState s = sim.snapshot();
    EXPECT_TRUE(std::equal(data.begin(), data.end(), s.eqUser.begin(), s.eqUser.end()));
}

TEST_F(SimProcessorTest, EqUser2ReadBackIs8PacketsOf56BytesAndALastOf13) {
    // 405 bytes of EqUser2 as 7*56+13, each packet with code 14.
    const auto packets = ask("13");
    ASSERT_EQ(packets.size(), 8u);
    for (size_t i = 0; i < packets.size(); ++i) {
        EXPECT_EQ(packets[i][0], 14) << i;
        EXPECT_EQ(packets[i][1], i) << i;
        EXPECT_EQ(packets[i].size(), i == 7 ? 15u : 58u) << i;
    }
    const auto data = joined(packets);
    const SimState s = sim.snapshot();
    EXPECT_TRUE(std::equal(data.begin(), data.end(), s.eqUser2.begin(), s.eqUser2.end()));
}

// A chunk write: code, offset, and n bytes counting up from `first`.
Payload chunk(uint8_t code, size_t offset, size_t n, uint8_t first = 0xA0) {
    // The offset is split big-endian over two bytes and n must stay below 256 to match its
    // one-byte length.
    Payload p = {code, uint8_t(offset >> 8), uint8_t(offset), uint8_t(n)};
    for (size_t i = 0; i < n; ++i) p.push_back(uint8_t(first + i));
    return p;
}

TEST_F(SimProcessorTest, ChunkWritesLandAtTheirOffsets) {
    struct Case {
        uint8_t code;
        size_t offset;
        size_t n;
    };
    // Includes the last byte of each image: 2351+20 = 2371 ends EqUser and 392+13 = 405 ends
    // EqUser2.
    const Case cases[] = {
        {17, 2351, 20},                                              // the last 20 bytes of EqUser
        {17, 0, 1},     {17, 1000, 56}, {22, 0, 56}, {22, 392, 13},  // the last 13 bytes of EqUser2
        {22, 50, 16},
    };
    for (const Case& c : cases) {
        const SimState before = sim.snapshot();
        EXPECT_TRUE(ask(chunk(c.code, c.offset, c.n)).empty());
        const SimState after = sim.snapshot();
        const std::span<const uint8_t> was =
            c.code == 17 ? std::span<const uint8_t>(before.eqUser) : before.eqUser2;
        const std::span<const uint8_t> now =
            c.code == 17 ? std::span<const uint8_t>(after.eqUser) : after.eqUser2;
        for (size_t i = 0; i < now.size(); ++i) {
            const bool inside = i >= c.offset && i < c.offset + c.n;
            // With first at 0xA0 and at most 56 bytes, the expected values run up to 0xD7 and
            // never wrap.
            const uint8_t expected = inside ? uint8_t(0xA0 + (i - c.offset)) : was[i];
            ASSERT_EQ(now[i], expected)
                << "code " << int(c.code) << " offset " << c.offset << " byte " << i;
        }
        // The other image is untouched.
        if (c.code == 17) {
            EXPECT_EQ(after.eqUser2, before.eqUser2);
        } else {
            EXPECT_EQ(after.eqUser, before.eqUser);
        }
    }
    EXPECT_EQ(sim.snapshot().counters.refused, 0u);
}

TEST_F(SimProcessorTest, ChunkWritesOutsideTheImageOrWithAWrongLengthAreRefused) {
    Payload shortData = chunk(17, 0, 5);
    shortData.resize(shortData.size() - 2);  // says 5 bytes, carries 3
    Payload longData = chunk(22, 0, 5);
    longData.push_back(0);  // says 5 bytes, carries 6
    // Each case is refused and counted once: 2352+20 and 400+6 end one byte past 2371 and 405,
    // 0xFFFF is far outside, a zero length writes nothing, and the length byte must match the
    // bytes carried.
    const Payload cases[] = {
        chunk(17, 2352, 20),  // one byte past the end of EqUser
        chunk(17, 2371, 1),  chunk(17, 0xFFFF, 1),
        chunk(22, 400, 6),                      // one byte past the end of EqUser2
        chunk(22, 405, 1),   chunk(17, 10, 0),  // nothing to write
        shortData,           longData,
        bytes("11 00 00"),  // no length byte
    };
    const SimState before = sim.snapshot();
    for (const Payload& p : cases) EXPECT_TRUE(ask(p).empty()) << hex(p);
    const SimState after = sim.snapshot();
    EXPECT_EQ(after.eqUser, before.eqUser);
    EXPECT_EQ(after.eqUser2, before.eqUser2);
    EXPECT_EQ(after.counters.refused, std::size(cases));
}

TEST_F(SimProcessorTest, StoreSlotKeepsTheCurrentImagesAndConfirms) {
    // The writes change the current images before the store, so slot 3 differs from slot 2, which
    // still holds the defaults.
    ask(chunk(17, 100, 8));
    ask(chunk(22, 60, 4));
    const auto replies = ask("0D 03");
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(hex(replies[0]), "0A");
    const SimState s = sim.snapshot();
    EXPECT_EQ(s.presets[3].eqUser, s.eqUser);
    EXPECT_EQ(s.presets[3].eqUser2, s.eqUser2);
    EXPECT_NE(s.presets[2].eqUser, s.eqUser);  // the other slots keep the defaults
    EXPECT_EQ(s.saveSlot, 3);
    EXPECT_EQ(s.currentSlot, 3);

    // Slot 7 is the only refusal; the earlier store was accepted.
    EXPECT_TRUE(ask("0D 07").empty());  // slots are 0..6
    EXPECT_EQ(sim.snapshot().counters.refused, 1u);
}

TEST_F(SimProcessorTest, LoadingASlotMakesItCurrentAndReadsItBack) {
    ask(chunk(17, 200, 10, 0x10));
    ask(chunk(22, 3, 3, 0x20));
    // Slot 2 keeps the first writes; the later writes go into slot 5, which becomes the save slot.
    ask("0D 02");
    const SimState stored = sim.snapshot();
    ask(chunk(17, 200, 10, 0x50));  // the current settings move on
    ask("0D 05");                   // and are stored elsewhere

    // 0F 4B with a slot number loads that slot into the current images, makes it current and reads
    // it back.
    const auto packets = ask("0F 4B 02");
    ASSERT_EQ(packets.size(), 75u);
    const auto data = joined(packets);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), stored.eqUser.begin(), stored.eqUser.end()));
    const SimState s = sim.snapshot();
    EXPECT_EQ(s.eqUser, stored.eqUser);
    EXPECT_EQ(s.eqUser2, stored.eqUser2);
    EXPECT_EQ(s.currentSlot, 2);
    // Loading moves currentSlot only; saveSlot stays at the last store.
    EXPECT_EQ(s.saveSlot, 5);

    const auto packets2 = ask("13");
    const auto data2 = joined(packets2);
    EXPECT_TRUE(
        std::equal(data2.begin(), data2.end(), stored.eqUser2.begin(), stored.eqUser2.end()));
}

TEST_F(SimProcessorTest, ReadBackOfCurrentSettingsLeavesTheSlotAlone) {
    ask("0D 04");
    ask(chunk(17, 300, 4));
    ask("0F 4B FF");
    const SimState s = sim.snapshot();
    EXPECT_EQ(s.currentSlot, 4);
    // FF reads the current settings without reloading slot 4, so the write made after the store
    // survives.
    EXPECT_NE(s.eqUser, s.presets[4].eqUser);  // the write since the store stays current
}

TEST_F(SimProcessorTest, FollowUpReportsEverySlotNameThenEveryChannelName) {
    const Name slotName = nameField("Evening");
    const Name channelName = nameField("12345678901234567890");  // fills the field, no zero
    // Name writes use code 18 for slots and 25 for channels, and neither gives an answer.
    EXPECT_TRUE(ask(withName({18, 3}, slotName)).empty());
    EXPECT_TRUE(ask(withName({25, 11}, channelName)).empty());

    // Hex 1A gives 19 replies: 7 slot names with code 13, then 12 channel names with code 15, each
    // 22 bytes.
    const auto replies = ask("1A");
    ASSERT_EQ(replies.size(), 19u);
    for (size_t i = 0; i < 19; ++i) {
        const bool slot = i < 7;
        ASSERT_EQ(replies[i].size(), 22u) << i;
        EXPECT_EQ(replies[i][0], slot ? 13 : 15) << i;
        // Channel replies start again at index 0, so reply 18 is channel 11.
        EXPECT_EQ(replies[i][1], slot ? i : i - 7) << i;
    }
    EXPECT_EQ(hex(replies[3]), "0D 03 45 76 65 6E 69 6E 67 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(hex(replies[18]),
              "0F 0B 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 37 38 39 30");
    EXPECT_EQ(hex(replies[7]), "0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

    const SimState s = sim.snapshot();
    EXPECT_EQ(s.slotNames[3], slotName);
    EXPECT_EQ(s.channelNames[11], channelName);
}

TEST_F(SimProcessorTest, NamesOutOfRangeAreRefused) {
    const Name name = nameField("x");
    // Channel 12 and slot 7 are each one past the last; with the short name these make three
    // refusals.
    EXPECT_TRUE(ask(withName({25, 12}, name)).empty());  // channels are 0..11
    EXPECT_TRUE(ask(withName({18, 7}, name)).empty());   // slots are 0..6
    Payload shortName = withName({25, 0}, name);
    shortName.pop_back();
    EXPECT_TRUE(ask(shortName).empty());
    const SimState s = sim.snapshot();
    EXPECT_EQ(s.counters.refused, 3u);
    for (const Name& n : s.channelNames) EXPECT_EQ(n, Name{});
    for (const Name& n : s.slotNames) EXPECT_EQ(n, Name{});
}

TEST_F(SimProcessorTest, FactoryResetRestoresEveryDefault) {
    ask(chunk(17, 500, 30));
    ask(chunk(22, 100, 30));
    ask(withName({18, 1}, nameField("Club")));
    ask(withName({25, 4}, nameField("Centre")));
    ask("10 03");
    ask("1B 01");
    ask("0D 06");

    // Hex 17 resets without a reply; images, names, source, configuration and both slot numbers
    // must match a newly built processor.
    EXPECT_TRUE(ask("17").empty());
    const SimState s = sim.snapshot();
    const SimState fresh = SimProcessor().snapshot();
    EXPECT_EQ(s.eqUser, fresh.eqUser);
    EXPECT_EQ(s.eqUser2, fresh.eqUser2);
    for (int slot = 0; slot < kSlots; ++slot) {
        EXPECT_EQ(s.presets[slot].eqUser, fresh.presets[slot].eqUser) << slot;
        EXPECT_EQ(s.slotNames[slot], Name{}) << slot;
    }
    for (const Name& n : s.channelNames) EXPECT_EQ(n, Name{});
    EXPECT_EQ(s.inputSource, fresh.inputSource);
    EXPECT_EQ(s.configuration, fresh.configuration);
    EXPECT_EQ(s.currentSlot, 0);
    EXPECT_EQ(s.saveSlot, 0);
}

TEST(SimFactoryReset, KeepsTheMissingAux34Inputs) {
    SimConfig config;
    config.noAux34 = true;
    SimProcessor sim(config);
    // After 1B 01 changes the configuration, the reset gives back 0x40, the value for a processor
    // built with noAux34.
    sim.handle(bytes("1B 01"), Link::Usb);
    sim.handle(bytes("17"), Link::Usb);
    EXPECT_EQ(sim.snapshot().configuration, 0x40);
}

// Malformed or unknown payloads change nothing, get no answer, are counted, and the next
// payload is handled as usual.
TEST_F(SimProcessorTest, MalformedAndUnknownPayloadsAreCountedAndIgnored) {
    struct Case {
        const char* payload;
        bool unknown;
    };
    // Cases marked unknown carry codes the processor does not handle; the rest carry known codes
    // with a wrong length, marker or range, or an upgrade code outside upgrade mode.
    const Case cases[] = {
        {"01 15", false},     // device info with the wrong marker
        {"01", false},        // too short
        {"01 14 00", false},  // too long
        {"0F 4B 07", false},  // slot 7 does not exist
        {"0F 4C FF", false},  // wrong packet count
        {"0F 4B", false},    {"13 00", false},   {"10", false},    {"1B 01 02", false},
        {"0D", false},       {"1A 00", false},   {"17 01", false}, {"14 00", false},
        {"FC", false},  // upgrade start outside upgrade mode
        {"FD 00 00", false}, {"FE 12", false},   {"FF", false},    {"00", true},
        {"02 14", true},  // a reply code, not a command
        {"1C", true},        {"80 01 02", true},
    };
    const SimState before = sim.snapshot();
    uint32_t refused = 0;
    uint32_t unknown = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(ask(c.payload).empty()) << c.payload;
        (c.unknown ? unknown : refused) += 1;
        const SimState s = sim.snapshot();
        EXPECT_EQ(s.counters.refused, refused) << c.payload;
        EXPECT_EQ(s.counters.unknownCodes, unknown) << c.payload;
        EXPECT_EQ(s.eqUser, before.eqUser) << c.payload;
        EXPECT_EQ(s.eqUser2, before.eqUser2) << c.payload;
        EXPECT_EQ(s.currentSlot, before.currentSlot) << c.payload;
        EXPECT_EQ(s.inputSource, before.inputSource) << c.payload;
        EXPECT_EQ(s.configuration, before.configuration) << c.payload;
        EXPECT_EQ(s.upgradePhase, UpgradePhase::Off) << c.payload;
        // The next good payload is answered.
        EXPECT_EQ(ask("01 14").size(), 2u) << "after " << c.payload;
    }
    const SimState s = sim.snapshot();
    // Three malformed device information requests, and one good one after every case.
    EXPECT_EQ(s.counters.received[1], std::size(cases) + 3);
    // Unknown codes are counted in received as well.
    EXPECT_EQ(s.counters.received[0x80], 1u);
}

TEST_F(SimProcessorTest, WaitForSeesAChangeMadeOnAnotherThread) {
    std::thread other([this] { ask("10 07"); });
    EXPECT_TRUE(sim.waitFor([](const SimState& s) { return s.inputSource == 7; },
                            std::chrono::seconds(10)));
    other.join();
    // With a zero timeout, waitFor returns false at once when the predicate does not already hold.
    EXPECT_FALSE(sim.waitFor([](const SimState& s) { return s.inputSource == 8; },
                             std::chrono::milliseconds(0)));
}

}  // namespace
}  // namespace vexo::sim
