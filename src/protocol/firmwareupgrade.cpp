/*
 * Checks and loads firmware image files on the user-interface thread, and answers the processor's
 * block requests on the parser threads. acceptImageFile checks the name against the device model
 * and reads the whole file, then stores the path and bytes under the mutex. beginUpgrade makes
 * sure an image exists before queuing UpgradeStart. onBlockRequest serves blocks from a shared
 * immutable buffer and sends the trailing checksum byte on the request after the last block. At
 * (255, 255), endUpgrade drops the image; checksum_ and sendChecksumNext_ are atomics shared by
 * both sides.
 */
#include "protocol/firmwareupgrade.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "link/frame.h"

namespace vexo {

namespace {

// Indexed by deviceModel. Empty entries never match, because firmwareNameAccepted rejects an empty
// file name before searching.
constexpr std::array<std::string_view, 6> kImageNames = {"system_KX7.img",  "", "system_MV9R.img",
                                                         "system_MV9S.img", "", "system_MW3S.img"};

// Only '/' splits folders, so "dir/system_KX7.img" yields "system_KX7.img", while a path
// containing only backslashes is compared whole.
std::string_view baseName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Reaching end of file sets eof and fail, which is expected; only bad() reports a real read
    // error.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

std::string_view firmwareImageName(int deviceModel) {
    if (deviceModel < 0 || deviceModel >= int(kImageNames.size())) return {};
    return kImageNames[size_t(deviceModel)];
}

bool firmwareNameAccepted(std::string_view fileName, int deviceModel, bool forcedImageChoice) {
    if (fileName.empty()) return false;
    if (forcedImageChoice) {
        return std::find(kImageNames.begin(), kImageNames.end(), fileName) != kImageNames.end();
    }
    return fileName == firmwareImageName(deviceModel);
}

bool firmwareChecksumMatches(std::span<const uint8_t> file) {
    if (file.size() < 2) return false;
    // For a 3-byte file {a, b, c} this holds when frameChecksum({a, b}) equals c.
    return frameChecksum(file.first(file.size() - 1)) == file.back();
}

ImageCheck FirmwareUpgrade::chooseFirmwareImage() {
    const std::string path = host_.chooseFirmwareFile();
    if (path.empty()) return ImageCheck::Cancelled;
    return acceptImageFile(path);
}

ImageCheck FirmwareUpgrade::acceptImageFile(const std::string& path) {
    if (!firmwareNameAccepted(baseName(path), model_.deviceModel.load(), forced_)) {
        host_.showMessage(MessageKind::UpgradeFileWrongName, true);
        return ImageCheck::WrongName;
    }
    // Held by shared_ptr so that a parser thread still sending an earlier image keeps its bytes
    // alive when this one replaces it.
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (!readFile(path, *bytes)) {
        host_.showMessage(MessageKind::UpgradeFileWrongName, true);
        return ImageCheck::Unreadable;
    }
    if (bytes->size() < 2) {
        host_.showMessage(MessageKind::UpgradeFileChecksum, true);
        return ImageCheck::TooShort;
    }
    const bool checksumOk = firmwareChecksumMatches(*bytes);
    const uint8_t last = bytes->back();
    {
        std::lock_guard lock(mutex_);
        path_ = path;
        image_ = std::move(bytes);
    }
    if (!checksumOk) {
        host_.showMessage(MessageKind::UpgradeFileChecksum, true);
        return ImageCheck::WrongChecksum;
    }
    host_.stopTimer(TimerId::Sync);
    checksum_.store(last);
    commands_.EnterUpgradeCommand();
    return ImageCheck::Accepted;
}

void FirmwareUpgrade::beginUpgrade() {
    // A second UpgradeReady, or one after a USB UpgradeModeNotice has already set the flag, does
    // nothing.
    if (link_.upgradeActive()) return;
    link_.setUpgradeActive(true);
    if (imagePath().empty()) {
        host_.showMessage(MessageKind::UpgradeFileMissing, true);
        // Lets any listed image name pass during this one choice, whatever the device model.
        forced_ = true;
        chooseFirmwareImage();
        forced_ = false;
        if (imagePath().empty()) {
            host_.post(ConsoleMessage::Close);
            return;
        }
    }
    commands_.UpgradeStart();
    link_.setTransferProgress(0);
    host_.openProgressWindow();
}

std::string FirmwareUpgrade::imagePath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

bool FirmwareUpgrade::hasImage() const { return image() != nullptr; }

FirmwareUpgrade::Image FirmwareUpgrade::image() const {
    std::lock_guard lock(mutex_);
    return image_;
}

void FirmwareUpgrade::onUpgradeModeNotice(Transport transport) {
    if (transport == Transport::Usb) {
        link_.setUpgradeActive(true);
        commands_.UpgradeStart();
    } else {
        wifiFrame_.cancelPending();
        host_.post(ConsoleMessage::UpgradeReady);
    }
}

void FirmwareUpgrade::endUpgrade(Transport transport) {
    commands_.UpgradeEndAck();
    link_.setUpgradeActive(false);
    link_.setTransferProgress(1000);
    {
        std::lock_guard lock(mutex_);
        path_.clear();
        image_.reset();
    }
    if (transport == Transport::Wifi) wifiFrame_.cancelPending();
}

void FirmwareUpgrade::onBlockRequest(Transport transport, uint8_t high, uint8_t low,
                                     std::stop_token stop) {
    // exchange clears the flag, so the checksum goes out once; the block number of that request is
    // ignored.
    if (sendChecksumNext_.exchange(false)) {
        commands_.FirmwareChecksum(checksum_.load());
        return;
    }
    if (high == 255 && low == 255) {
        endUpgrade(transport);
        return;
    }
    const Image img = image();
    if (!img || img->size() < 2) return;

    // The last byte is the checksum, sent on its own after the blocks.
    const std::span<const uint8_t> data(img->data(), img->size() - 1);
    const size_t blockSize =
        transport == Transport::Usb ? kUsbFirmwareBlock : WifiFirmwareFrame::kBlockSize;
    // Rounds up. For example, 1000 data bytes in 56-byte USB blocks give 18 blocks, and the last
    // one carries 1000 - 17 x 56 = 48 bytes.
    const size_t blocks = (data.size() + blockSize - 1) / blockSize;
    const size_t b = size_t(high) << 8 | low;
    if (b >= blocks) return;

    const size_t first = blockSize * b;
    const size_t n = std::min(blockSize, data.size() - first);
    // The last block arms the checksum for the next request, taken from the current image's final
    // byte.
    if (b == blocks - 1) {
        checksum_.store(img->back());
        sendChecksumNext_.store(true);
    }
    if (transport == Transport::Usb) {
        std::array<uint8_t, kUsbFirmwareBlock> block;
        // Pads a short last block, such as the 48-byte one above, with 0xFF up to 56 bytes.
        block.fill(0xFF);
        std::copy_n(data.begin() + ptrdiff_t(first), n, block.begin());
        commands_.FirmwareBlock(high, low, block);
    } else if (!wifiFrame_.publishBlock(uint16_t(b), data.subspan(first, n), stop)) {
        return;
    }
    // For example, block 9 of 18 gives 500. The value stays below 1000 until endUpgrade sets 1000.
    link_.setTransferProgress(uint64_t(b) * 1000 / blocks);
}

}  // namespace vexo
