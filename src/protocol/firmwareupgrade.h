#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "link/linkstate.h"
#include "link/wififirmwareframe.h"
#include "model/parametermodel.h"
#include "protocol/commandsender.h"
#include "protocol/consolehost.h"

namespace vexo {

// The image file name that belongs to a processor model, or an empty view for the models
// (1 and 4) that have none.
std::string_view firmwareImageName(int deviceModel);

// Whether a file called `fileName` (without its folder, compared case-sensitively) may be
// loaded for `deviceModel`: the model's own name, or any of the four names while
// `forcedImageChoice` is set.
bool firmwareNameAccepted(std::string_view fileName, int deviceModel, bool forcedImageChoice);

// Whether the last byte of `file` is the 8-bit sum of all bytes before it. False for a file
// shorter than 2 bytes, which carries no data to send.
bool firmwareChecksumMatches(std::span<const uint8_t> file);

enum class ImageCheck { Accepted, Cancelled, WrongName, Unreadable, TooShort, WrongChecksum };

// The console's half of the firmware upgrade: the image file and its checks on the
// user-interface thread, and the answers to the processor's requests on the parser threads.
// The image itself is shared between the two sides as an immutable buffer behind a small
// lock, so a new choice of file can never pull the bytes from under a block being sent.
class FirmwareUpgrade {
  public:
    FirmwareUpgrade(LinkState& link, const ParameterModel& model, CommandSender& commands,
                    WifiFirmwareFrame& wifiFrame, ConsoleHost& host)
        : link_(link), model_(model), commands_(commands), wifiFrame_(wifiFrame), host_(host) {}

    // --- User-interface thread -------------------------------------------------------------

    // Asks the host for a file and takes it (acceptImageFile). Cancelled when none was chosen.
    ImageCheck chooseFirmwareImage();

    // Checks and loads the image at `path`: its name against the model (else "Error file,
    // upgrade failed!"), then its checksum (else "Error checksum, upgrade failed!"; the path
    // and image are kept, as a later beginUpgrade may still send them). A file that cannot be
    // read is refused like a wrong name; one shorter than 2 bytes like a wrong checksum, and
    // neither is kept. When accepted: stops the synchronisation timer, takes the checksum and
    // queues EnterUpgradeCommand.
    ImageCheck acceptImageFile(const std::string& path);

    // Handler of UpgradeReady (1125): unless an upgrade already runs, sets upgradeActive, gets
    // a file when none is loaded (asking the user, any of the four names accepted; the program
    // is closed when still none), queues UpgradeStart, sets the progress to 0 and opens the
    // progress window.
    void beginUpgrade();

    std::string imagePath() const;
    bool hasImage() const;
    bool forcedImageChoice() const { return forced_; }

    // --- Parser threads --------------------------------------------------------------------

    // UpgradeModeNotice: on USB sets upgradeActive and queues UpgradeStart; on Wi-Fi drops an
    // unsent Wi-Fi block frame and posts UpgradeReady to the window.
    void onUpgradeModeNotice(Transport transport);

    // BlockRequest (255, high, low): the checksum after the last block, the end at (255, 255),
    // otherwise block high x 256 + low of the image (56 bytes on USB, 512 on Wi-Fi, 0xFF after
    // the image's end) with the progress block x 1000 / blocks. A request beyond the last block
    // or without an image is ignored. `stop` ends a wait for the Wi-Fi sender.
    void onBlockRequest(Transport transport, uint8_t high, uint8_t low, std::stop_token stop = {});

    bool sendChecksumNext() const { return sendChecksumNext_.load(); }

  private:
    using Image = std::shared_ptr<const std::vector<uint8_t>>;
    Image image() const;
    void endUpgrade(Transport transport);

    LinkState& link_;
    const ParameterModel& model_;
    CommandSender& commands_;
    WifiFirmwareFrame& wifiFrame_;
    ConsoleHost& host_;

    mutable std::mutex mutex_;  // guards path_ and image_, the only state both sides change
    std::string path_;
    Image image_;

    std::atomic<uint8_t> checksum_{0};
    std::atomic<bool> sendChecksumNext_{false};
    bool forced_ = false;  // user-interface thread only
};

}  // namespace vexo
