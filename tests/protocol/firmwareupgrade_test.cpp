/*
 * Tests the firmware upgrade: which image file names and checksums are accepted, what choosing or
 * beginning an upgrade sends, and how the processor's block requests are answered over each
 * transport. UpgradeTest writes image files into a temporary directory unique to each test and
 * removes it when the test ends. ready connects one transport, accepts the 1000-byte image and
 * marks the upgrade active. request hands the matching parser a request of 0xFF and a big-endian
 * block number. Blocks are answered up to the last one; after that, the next request of any number
 * gets the checksum, and block 0xFFFF ends the upgrade.
 */
#include "protocol/firmwareupgrade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "corefixture.h"

namespace vexo {
namespace {

using test::CoreTest;
using test::hex;
using test::takeSent;
using Sent = std::vector<std::string>;
namespace fs = std::filesystem;

// Without forcing, each model accepts only its own name, and models 1 and 4 accept none. Forcing
// accepts any listed name whatever the model. Names are compared with exact letter case, extension
// included, and an empty or unlisted name is never accepted.
TEST(FirmwareImageName, FollowsTheModelOrTheForcedChoice) {
    struct Case {
        const char* name;
        int model;
        bool forced;
        bool accepted;
    };
    for (const Case& c :
         {Case{"system_KX7.img", 0, false, true}, Case{"system_MV9R.img", 2, false, true},
          Case{"system_MV9S.img", 3, false, true}, Case{"system_MW3S.img", 5, false, true},
          Case{"system_MV9R.img", 5, false, false}, Case{"system_MV9R.img", 5, true, true},
          Case{"system_mw3s.img", 5, false, false},  // letter case counts
          Case{"system_MW3S.IMG", 5, true, false},
          Case{"system_KX7.img", 1, false, false},  // models 1 and 4: none
          Case{"system_KX7.img", 4, true, true}, Case{"", 1, true, false},
          Case{"other.img", 0, true, false}}) {
        EXPECT_EQ(firmwareNameAccepted(c.name, c.model, c.forced), c.accepted)
            << c.name << " model " << c.model << " forced " << c.forced;
    }
}

// The last byte must equal the sum of the bytes before it, mod 256: 01 + 02 + 03 = 06, and FF + 02
// = 0x101 gives 01. A lone 00 is refused although it equals the empty sum, and so is an empty
// image.
TEST(FirmwareImageChecksum, IsTheSumOfAllBytesBeforeTheLast) {
    EXPECT_TRUE(firmwareChecksumMatches(test::bytes("01 02 03 06")));
    EXPECT_TRUE(firmwareChecksumMatches(test::bytes("FF 02 01")));
    EXPECT_FALSE(firmwareChecksumMatches(test::bytes("01 02 03 07")));
    EXPECT_FALSE(firmwareChecksumMatches(test::bytes("00")));
    EXPECT_FALSE(firmwareChecksumMatches({}));
}

// A 1000-byte image: 999 data bytes (i & 0xFF... varied) and the checksum.
std::vector<uint8_t> image1000() {
    std::vector<uint8_t> img(1000);
    // Data byte i is (7i + 3) mod 256, so neighbouring blocks hold different bytes.
    for (size_t i = 0; i < 999; ++i) img[i] = uint8_t(i * 7 + 3);
    // The final byte is the checksum firmwareChecksumMatches looks for, so the image is accepted.
    img[999] = frameChecksum(std::span(img).first(999));
    return img;
}

class UpgradeTest : public CoreTest {
  protected:
    UpgradeTest() {
        // The random seed and test name keep the directories of separate tests and runs apart.
        dir_ =
            fs::temp_directory_path() /
            ("vexo-upgrade-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // Model 5 makes system_MW3S.img the expected name.
        model.deviceModel = 5;
    }
    ~UpgradeTest() override { fs::remove_all(dir_); }

    std::string file(const std::string& name, const std::vector<uint8_t>& content,
                     const std::string& folder = "") {
        // A subfolder lets several files share the name system_MW3S.img with different contents.
        fs::create_directories(dir_ / folder);
        const fs::path p = dir_ / folder / name;
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
        return p.string();
    }

    // The processor in upgrade mode on `t`, with the 1000-byte image loaded.
    void ready(Transport t) {
        // Exactly one transport is connected, which decides whether blocks go to the HID ring or
        // to the Wi-Fi frame.
        core.link().setUsbConnected(t == Transport::Usb);
        core.link().setWifiState(t == Transport::Wifi ? kWifiConnected : kWifiDisconnected);
        ASSERT_EQ(core.upgrade().acceptImageFile(file("system_MW3S.img", image1000())),
                  ImageCheck::Accepted);
        // Accepting the image queued EnterUpgradeCommand (14), and draining it keeps it out of the
        // test's checks.
        takeSent(core);
        core.link().setUpgradeActive(true);
    }

    void request(Transport t, int block) {
        // A request is code 255 followed by the block number, high byte first, and 0xFFFF is the
        // end request.
        parse(t, std::vector<uint8_t>{255, uint8_t(block >> 8), uint8_t(block)});
    }

    fs::path dir_;
};

TEST_F(UpgradeTest, AcceptedImageStopsSyncAndAsksForUpgradeMode) {
    host.startTimer(TimerId::Sync);
    host.onChooseFile = [&] { return file("system_MW3S.img", image1000()); };
    // An accepted image stops synchronisation, queues only 14 and shows no box.
    EXPECT_EQ(core.chooseFirmwareImage(), ImageCheck::Accepted);
    EXPECT_FALSE(host.timerRunning(TimerId::Sync));
    EXPECT_EQ(takeSent(core), Sent{"14"});
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(UpgradeTest, RefusedFilesSendNothing) {
    auto bad = image1000();
    bad.back() ^= 1;
    struct Case {
        std::string path;
        ImageCheck result;
        MessageKind box;
        bool kept;
    };
    // An unreadable path shows the wrong-name box, while a too-short image shares the checksum box
    // with a wrong checksum. Only the wrong checksum keeps the path.
    const Case cases[] = {
        {file("system_MV9R.img", image1000()), ImageCheck::WrongName,
         MessageKind::UpgradeFileWrongName, false},
        {file("system_mw3s.img", image1000()), ImageCheck::WrongName,
         MessageKind::UpgradeFileWrongName, false},
        {(dir_ / "missing" / "system_MW3S.img").string(), ImageCheck::Unreadable,
         MessageKind::UpgradeFileWrongName, false},
        {file("system_MW3S.img", {0x42}, "short"), ImageCheck::TooShort,
         MessageKind::UpgradeFileChecksum, false},
        // A wrong checksum keeps path and image, as the processor may still ask for them.
        {file("system_MW3S.img", bad, "bad"), ImageCheck::WrongChecksum,
         MessageKind::UpgradeFileChecksum, true},
    };
    for (const Case& c : cases) {
        host.onChooseFile = [&] { return c.path; };
        EXPECT_EQ(core.chooseFirmwareImage(), c.result) << c.path;
        ASSERT_FALSE(host.boxes().empty());
        EXPECT_EQ(host.boxes().back(), c.box) << c.path;
        EXPECT_EQ(core.upgrade().imagePath(), c.kept ? c.path : "") << c.path;
        EXPECT_EQ(takeSent(core), Sent{}) << c.path;
    }
    host.onChooseFile = [] { return std::string(); };
    // An empty path from the chooser counts as cancelled.
    EXPECT_EQ(core.chooseFirmwareImage(), ImageCheck::Cancelled);
}

TEST_F(UpgradeTest, UsbBlocksOfFiftySixBytesThenChecksumThenEnd) {
    ready(Transport::Usb);
    const auto img = image1000();
    // USB blocks carry 56 bytes after FD and the block number. The 999 data bytes make 18 blocks,
    // 0 to 17, and progress is block × 1000 / 18: 0 for block 0 and 500 for block 9.
    request(Transport::Usb, 0);
    auto sent = takeSent(core);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<uint8_t> expected = {253, 0, 0};
    expected.insert(expected.end(), img.begin(), img.begin() + 56);
    EXPECT_EQ(sent[0], hex(expected));
    EXPECT_EQ(core.link().transferProgress(), 0u);

    request(Transport::Usb, 9);
    takeSent(core);
    EXPECT_EQ(core.link().transferProgress(), 500u) << "block 9 of 18";

    // Block 17, the last: bytes 952..998 and nine 0xFF.
    request(Transport::Usb, 17);
    // 952 = 17 × 56, so 47 data bytes remain, and 9 bytes of 0xFF fill the block to 56.
    expected = {253, 0, 17};
    expected.insert(expected.end(), img.begin() + 952, img.begin() + 999);
    expected.insert(expected.end(), 9, 0xFF);
    EXPECT_EQ(takeSent(core), Sent{hex(expected)});
    // The checksum flag is set only after the last block.
    EXPECT_TRUE(core.upgrade().sendChecksumNext());

    // The next request, whatever it asks, gets the checksum.
    request(Transport::Usb, 3);
    EXPECT_EQ(takeSent(core), Sent{"FE " + hex(std::vector<uint8_t>{img.back()})});

    // The end request is answered with FF, clears the upgrade state and the image, and sets
    // progress to 1000.
    request(Transport::Usb, 0xFFFF);
    EXPECT_EQ(takeSent(core), Sent{"FF"});
    EXPECT_FALSE(core.link().upgradeActive());
    EXPECT_EQ(core.link().transferProgress(), 1000u);
    EXPECT_EQ(core.upgrade().imagePath(), "");
    EXPECT_FALSE(core.upgrade().hasImage());
    // Without an image, requests are ignored.
    request(Transport::Usb, 0);
    EXPECT_EQ(takeSent(core), Sent{});
}

TEST_F(UpgradeTest, RequestsBeyondTheLastBlockAreIgnored) {
    ready(Transport::Usb);
    core.link().setTransferProgress(321);
    // 18 is the first number past the last block. None of these requests queues anything, moves
    // progress or sets the checksum flag.
    for (int block : {18, 300, 0xFF00}) request(Transport::Usb, block);
    EXPECT_EQ(takeSent(core), Sent{});
    EXPECT_EQ(core.link().transferProgress(), 321u);
    EXPECT_FALSE(core.upgrade().sendChecksumNext());
}

TEST_F(UpgradeTest, EndBeforeTheLastBlockEndsTheUpgrade) {
    ready(Transport::Usb);
    request(Transport::Usb, 0);
    takeSent(core);
    // An end request after block 0 ends the upgrade just as one after the last block does.
    request(Transport::Usb, 0xFFFF);
    EXPECT_EQ(takeSent(core), Sent{"FF"});
    EXPECT_FALSE(core.link().upgradeActive());
}

TEST_F(UpgradeTest, WifiBlocksTravelInTheFirmwareFrame) {
    ready(Transport::Wifi);
    const auto img = image1000();
    WifiFirmwareFrame& frame = core.wifiFirmwareFrame();

    // Wi-Fi blocks hold 512 data bytes, so the image makes two. Block 1 holds bytes 512 to 998,
    // which is 487 bytes, followed by 0xFF padding.
    request(Transport::Wifi, 1);
    EXPECT_EQ(takeSent(core), Sent{}) << "not through the ring";
    const auto* bytes = frame.takePending();
    ASSERT_NE(bytes, nullptr);
    // The frame starts 5A FF, then FD and the block number, with data from index 5. Its last byte
    // is the checksum of the 515 bytes from FD through the data.
    EXPECT_EQ(hex(std::span(*bytes).first(5)), "5A FF FD 00 01");
    EXPECT_TRUE(std::equal(img.begin() + 512, img.begin() + 999, bytes->begin() + 5));
    EXPECT_TRUE(std::all_of(bytes->begin() + 5 + 487, bytes->end() - 1,
                            [](uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(bytes->back(), frameChecksum(std::span(*bytes).subspan(2, 515)));
    // Progress is updated once the frame is reported sent: block 1 of 2 gives 500.
    frame.finishSend(false);
    EXPECT_EQ(core.link().transferProgress(), 500u) << "frame 1 of 2";

    // Block 1 was the last, so any next request gets the checksum, which does go through the ring.
    request(Transport::Wifi, 7);
    EXPECT_EQ(takeSent(core), Sent{"FE " + hex(std::vector<uint8_t>{img.back()})});
    request(Transport::Wifi, 0xFFFF);
    EXPECT_EQ(takeSent(core), Sent{"FF"});
    EXPECT_FALSE(core.link().upgradeActive());
}

TEST_F(UpgradeTest, ReadyNoticePerTransport) {
    // USB: the parser itself starts the transfer; ordinary commands stop at once.
    core.link().setUsbConnected(true);
    // An FE from the processor over USB starts the upgrade inside the parser and is answered with
    // FC.
    parseUsb("FE");
    EXPECT_TRUE(core.link().upgradeActive());
    EXPECT_EQ(takeSent(core), Sent{"FC"});
    EXPECT_EQ(core.commands().DeviceInfoRequest(), SendResult::DroppedByUpgrade);

    // Wi-Fi: an unsent block frame is dropped and the window is asked to begin.
    core.link().setUpgradeActive(false);
    core.link().setUsbConnected(false);
    core.link().setWifiState(kWifiConnected);
    // A block frame left unsent from before must be discarded by the Wi-Fi ready notice.
    core.wifiFirmwareFrame().publishBlock(0, std::vector<uint8_t>(512, 1));
    host.onChooseFile = [&] { return file("system_MW3S.img", image1000()); };
    parse(Transport::Wifi, test::bytes("FE"));
    EXPECT_FALSE(core.wifiFirmwareFrame().pending());
    EXPECT_EQ(log.count(test::messageEvent(ConsoleMessage::UpgradeReady, 0, 0)), 1);
    // The window's handler began the upgrade: no file yet, so it asked for one.
    EXPECT_TRUE(core.link().upgradeActive());
    EXPECT_EQ(host.boxes(), std::vector<MessageKind>{MessageKind::UpgradeFileMissing});
    EXPECT_EQ(takeSent(core), Sent{"FC"}) << "EnterUpgradeCommand is dropped during the upgrade";
    // Exactly one progress window opens, with progress reset to 0.
    EXPECT_EQ(host.progressWindows(), 1);
    EXPECT_EQ(core.link().transferProgress(), 0u);
}

TEST_F(UpgradeTest, BeginUpgradeAcceptsAnyListedNameOrClosesTheProgram) {
    // Model 5 but the file of model 2: accepted in the forced choice.
    host.onChooseFile = [&] {
        // The chooser runs with the forced choice set, so model 5 accepts the model-2 file, and
        // the flag is cleared afterwards.
        EXPECT_TRUE(core.upgrade().forcedImageChoice());
        return file("system_MV9R.img", image1000());
    };
    core.beginUpgrade();
    EXPECT_FALSE(core.upgrade().forcedImageChoice());
    EXPECT_EQ(takeSent(core), Sent{"FC"});
    EXPECT_EQ(host.progressWindows(), 1);

    // Already running: nothing.
    core.beginUpgrade();
    EXPECT_EQ(takeSent(core), Sent{});
    EXPECT_EQ(host.progressWindows(), 1);
}

TEST_F(UpgradeTest, BeginUpgradeWithoutAFileEndsTheProgram) {
    host.onChooseFile = [] { return std::string(); };
    core.beginUpgrade();
    // Pumping delivers the posted Close message to the log.
    host.pump();
    EXPECT_EQ(log.count(test::messageEvent(ConsoleMessage::Close, 0, 0)), 1);
    EXPECT_EQ(takeSent(core), Sent{});
    EXPECT_EQ(host.progressWindows(), 0);
}

TEST_F(UpgradeTest, AnImageWithAWrongChecksumIsStillSentWhenTheProcessorAsks) {
    auto bad = image1000();
    bad.back() ^= 1;
    host.onChooseFile = [&] { return file("system_MW3S.img", bad); };
    EXPECT_EQ(core.chooseFirmwareImage(), ImageCheck::WrongChecksum);
    // The kept wrong-checksum image is used without opening the file dialog again, and FC is sent.
    core.beginUpgrade();  // the processor turned up in upgrade mode
    EXPECT_EQ(log.count("file-dialog"), 1) << "no second question";
    EXPECT_EQ(takeSent(core), Sent{"FC"});
}

}  // namespace
}  // namespace vexo
