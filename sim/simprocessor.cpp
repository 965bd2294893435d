/*
 * Implements the simulated processor's side of the console protocol. handle() takes one payload
 * under the mutex, and handleLocked() checks its code, length and fields against the upgrade
 * phase. A valid payload changes the state and collects replies; any other is counted as refused
 * or unknown. Readbacks split the parameter images into numbered packets. The upgrade exchange
 * moves the phase from Ready through Receiving and Ending back to Off, requesting blocks one at a
 * time and judging the image by its byte sum. Each handled payload ends with a notify on changed_,
 * which waitFor() sleeps on.
 */
#include "sim/simprocessor.h"

#include <algorithm>

#include "link/frame.h"
#include "model/parametermodel.h"

namespace vexo::sim {

namespace {

// Command codes from the console.
enum Code : uint8_t {
    kDeviceInfoRequest = 1,
    kStoreSlotCommand = 13,
    kReadEqUserRequest = 15,
    kSetSourceCommand = 16,
    kWriteEqUserChunk = 17,
    kSlotNameWrite = 18,
    kReadEqUser2Request = 19,
    kEnterUpgradeCommand = 20,
    kWriteEqUser2Chunk = 22,
    kFactoryResetCommand = 23,
    kChannelNameWrite = 25,
    kFollowUpRequest = 26,
    kSetConfigurationCommand = 27,
    kUpgradeStart = 252,
    kFirmwareBlock = 253,
    kFirmwareChecksum = 254,
    kUpgradeEndAck = 255,
};

// Reply codes to the console.
enum Reply : uint8_t {
    kDeviceInfoReply = 1,
    kMediaVersionReply = 2,
    kEqUserPacket = 4,
    kSaveConfirmation = 10,
    kSlotNameReply = 13,
    kEqUser2Packet = 14,
    kChannelNameReply = 15,
    kUpgradeModeNotice = 254,
    kBlockRequest = 255,
};

constexpr uint8_t kInfoMarker = 20;      // byte 1 of the device information exchange
constexpr uint8_t kReadbackMarker = 75;  // byte 1 of ReadEqUserRequest: the packet count
constexpr uint8_t kCurrentSettings = 255;
constexpr size_t kEqUserPacketData = 32;
constexpr size_t kEqUser2PacketData = 56;

// The reply code, then the block number big-endian: block 0x0102 gives {255, 1, 2}, and 0xFFFF
// gives {255, 255, 255}, the end report.
Payload blockRequest(uint32_t block) {
    return {kBlockRequest, uint8_t(block >> 8), uint8_t(block)};
}

// Whether the received blocks hold an image whose bytes sum to `sum`. Only the last block may
// carry padding, and the padding is 0xFF: try every data length that ends in that block and
// leaves nothing but 0xFF after it.
bool firmwareSumMatches(const std::vector<uint8_t>& data, size_t blockSize, uint8_t sum) {
    // Fewer bytes than one block means no last block exists to hold the image; an empty buffer
    // ends here.
    if (data.size() < blockSize) return false;
    const size_t lastBlockStart = data.size() - blockSize;
    // Starts from the frameChecksum of all received bytes and subtracts 0xFF modulo 256 for each
    // trailing 0xFF given up. Example with 56-byte blocks and 112 bytes: lengths 112 down to 57
    // are tried. For a 66-byte image, 46 subtractions reach the sum of the first 66 bytes; if that
    // differs, byte 65 is not 0xFF and the search stops. Length 56 is never tried, so the image
    // must reach into the last block.
    uint8_t prefixSum = frameChecksum(data);
    for (size_t length = data.size(); length > lastBlockStart; --length) {
        if (prefixSum == sum) return true;
        if (data[length - 1] != 0xFF) return false;
        prefixSum = uint8_t(prefixSum - 0xFF);
    }
    return false;
}

}  // namespace

// Runs without the lock, since no other thread can reach the object yet; starting in upgrade mode
// changes only the phase, not the factory settings.
SimProcessor::SimProcessor(SimConfig config) : config_(config) {
    state_.firmwareVersion = config_.firmwareVersion;
    state_.mediaVersion = config_.mediaVersion;
    factoryResetLocked();
    if (config_.startInUpgradeMode) state_.upgradePhase = UpgradePhase::Ready;
}

Answer SimProcessor::handle(std::span<const uint8_t> payload, Link link) {
    Answer answer;
    {
        std::lock_guard lock(mutex_);
        // Drops any replies or restart flag collected before the refusal, so a refused payload
        // never produces output.
        if (!handleLocked(payload, link, answer)) {
            answer.replies.clear();
            answer.restart = false;
        }
    }
    // Notified outside the lock after every payload, refused ones included, because the counters
    // changed as well.
    changed_.notify_all();
    return answer;
}

void SimProcessor::noteBadFrame() {
    {
        std::lock_guard lock(mutex_);
        ++state_.counters.badFrames;
    }
    changed_.notify_all();
}

SimState SimProcessor::snapshot() const {
    std::lock_guard lock(mutex_);
    return state_;
}

// The condition runs with mutex_ held, so it must not call another member of this object;
// std::mutex is not recursive and the call would deadlock.
bool SimProcessor::waitFor(const std::function<bool(const SimState&)>& condition,
                           std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return condition(state_); });
}

bool SimProcessor::inUpgradeMode() const {
    std::lock_guard lock(mutex_);
    return state_.upgradePhase != UpgradePhase::Off;
}

int SimProcessor::deviceModel() const { return deviceModelForVersion(config_.firmwareVersion); }

// Returns false for a payload that is refused or unknown; the counters say which.
bool SimProcessor::handleLocked(std::span<const uint8_t> p, Link link, Answer& answer) {
    SimCounters& counters = state_.counters;
    if (p.empty()) {
        ++counters.refused;
        return false;
    }
    const uint8_t code = p[0];
    // Counted before any check, so received[] includes payloads refused later; a uint8_t code
    // always indexes inside the 256 entries.
    ++counters.received[code];

    // Codes 252 to 255 reach their handlers in every phase, and those handlers check the phase
    // themselves.
    const bool upgradeCode = code >= kUpgradeStart;
    if (state_.upgradePhase != UpgradePhase::Off && !upgradeCode) {
        // The upgrade loader answers nothing but the upgrade exchange.
        ++counters.refused;
        return false;
    }

    bool ok = false;
    switch (code) {
        case kDeviceInfoRequest:
            // Reply: code, marker, save slot, firmware version bytes, input source, current slot
            // and configuration. A second reply carries the media version after code, marker and a
            // zero byte.
            if (p.size() != 2 || p[1] != kInfoMarker) break;
            {
                Payload info = {kDeviceInfoReply, kInfoMarker, state_.saveSlot};
                info.insert(info.end(), state_.firmwareVersion.begin(),
                            state_.firmwareVersion.end());
                info.push_back(state_.inputSource);
                info.push_back(state_.currentSlot);
                info.push_back(state_.configuration);
                answer.replies.push_back(std::move(info));
                Payload media = {kMediaVersionReply, kInfoMarker, 0};
                media.insert(media.end(), state_.mediaVersion.begin(), state_.mediaVersion.end());
                answer.replies.push_back(std::move(media));
            }
            ok = true;
            break;
        case kStoreSlotCommand:
            if (p.size() != 2 || p[1] >= kSlots) break;
            // Stores the current images, not bytes from the payload, and makes the slot both the
            // current and the last saved one.
            state_.presets[p[1]] = {state_.eqUser, state_.eqUser2};
            state_.saveSlot = state_.currentSlot = p[1];
            answer.replies.push_back({kSaveConfirmation});
            ok = true;
            break;
        case kReadEqUserRequest:
            if (p.size() != 3 || p[1] != kReadbackMarker) break;
            // The value 255 reads back the current settings unchanged; any other value must be a
            // slot number below kSlots.
            if (p[2] != kCurrentSettings) {
                if (p[2] >= kSlots) break;
                // Loading a slot makes its settings the current ones.
                state_.eqUser = state_.presets[p[2]].eqUser;
                state_.eqUser2 = state_.presets[p[2]].eqUser2;
                state_.currentSlot = p[2];
            }
            appendReadback(answer);
            ok = true;
            break;
        case kSetSourceCommand:
            if (p.size() != 2) break;
            state_.inputSource = p[1];
            ok = true;
            break;
        case kWriteEqUserChunk:
            ok = writeChunk(p, state_.eqUser);
            break;
        case kWriteEqUser2Chunk:
            ok = writeChunk(p, state_.eqUser2);
            break;
        case kSlotNameWrite:
            // Exactly code, index and kNameSize name bytes, 22 in all; the bytes are copied as
            // they are.
            if (p.size() != 2 + kNameSize || p[1] >= kSlots) break;
            std::copy(p.begin() + 2, p.end(), state_.slotNames[p[1]].begin());
            ok = true;
            break;
        case kReadEqUser2Request:
            if (p.size() != 1) break;
            appendReadback2(answer);
            ok = true;
            break;
        case kEnterUpgradeCommand:
            if (p.size() != 1) break;
            state_.upgradePhase = UpgradePhase::Ready;
            // Over Wi-Fi, or with Notice configured, the notice goes out on the link. With Replug
            // over USB there is no reply, and the restart flag makes the USB side replug.
            if (link == Link::Usb && config_.usbUpgradeAnnounce == UsbUpgradeAnnounce::Replug) {
                answer.restart = true;
            } else {
                answer.replies.push_back({kUpgradeModeNotice});
            }
            ok = true;
            break;
        case kFactoryResetCommand:
            if (p.size() != 1) break;
            factoryResetLocked();
            ok = true;
            break;
        case kChannelNameWrite:
            if (p.size() != 2 + kNameSize || p[1] >= kNamedChannels) break;
            std::copy(p.begin() + 2, p.end(), state_.channelNames[p[1]].begin());
            ok = true;
            break;
        case kFollowUpRequest:
            if (p.size() != 1) break;
            appendNames(answer);
            ok = true;
            break;
        case kSetConfigurationCommand:
            if (p.size() != 2) break;
            state_.configuration = p[1];
            ok = true;
            break;
        case kUpgradeStart:
            ok = startUpgrade(p, link, answer);
            break;
        case kFirmwareBlock:
            ok = takeBlock(p, answer);
            break;
        case kFirmwareChecksum:
            ok = takeChecksum(p, answer);
            break;
        case kUpgradeEndAck:
            // Accepted only after the end report; the restart goes with it.
            if (p.size() != 1 || state_.upgradePhase != UpgradePhase::Ending) break;
            state_.upgradePhase = UpgradePhase::Off;
            ++state_.upgradesCompleted;
            answer.restart = true;
            ok = true;
            break;
        default:
            // Unknown codes are counted only here and return at once, so they never count as
            // refused.
            ++counters.unknownCodes;
            return false;
    }
    // The one place where refusals of known codes are counted; a helper that counts its own
    // refusal returns true so it is not counted twice.
    if (!ok) ++counters.refused;
    return ok;
}

void SimProcessor::factoryResetLocked() {
    ParameterModel model;
    model.deviceModel = deviceModelForVersion(config_.firmwareVersion);
    model.aux34Absent = config_.noAux34;
    resetToDefaults(model);
    // Zeroed first so that bytes the builders leave unwritten read as 0 rather than as the
    // previous settings.
    state_.eqUser.fill(0);
    state_.eqUser2.fill(0);
    buildEqUser(model, state_.eqUser);
    buildEqUser2(model, state_.eqUser2);
    // Every slot starts as a copy of the defaults; the upgrade phase, counters and version fields
    // keep their values.
    state_.presets.fill({state_.eqUser, state_.eqUser2});
    for (Name& name : state_.slotNames) name.fill(0);
    for (Name& name : state_.channelNames) name.fill(0);
    state_.inputSource = uint8_t(ParameterModel{}.inputSource.load());
    // Bit 6 is set when AUX3/AUX4 are absent; bit 0, the no-signal mute, is cleared.
    state_.configuration = config_.noAux34 ? 0x40 : 0x00;
    state_.currentSlot = 0;
    state_.saveSlot = 0;
}

void SimProcessor::appendReadback(Answer& answer) const {
    // Rounded-up division; the packet index must fit in one byte, which holds for the 75 packets
    // here.
    const size_t packets = (kEqUserSize + kEqUserPacketData - 1) / kEqUserPacketData;  // 75
    for (size_t i = 0; i < packets; ++i) {
        const size_t from = i * kEqUserPacketData;
        const size_t n = std::min(kEqUserPacketData, kEqUserSize - from);  // 3 in the last
        Payload packet = {kEqUserPacket, uint8_t(i)};
        packet.insert(packet.end(), state_.eqUser.begin() + long(from),
                      state_.eqUser.begin() + long(from + n));
        answer.replies.push_back(std::move(packet));
    }
}

void SimProcessor::appendReadback2(Answer& answer) const {
    const size_t packets = (kEqUser2Size + kEqUser2PacketData - 1) / kEqUser2PacketData;  // 8
    for (size_t i = 0; i < packets; ++i) {
        const size_t from = i * kEqUser2PacketData;
        const size_t n = std::min(kEqUser2PacketData, kEqUser2Size - from);  // 13 in the last
        Payload packet = {kEqUser2Packet, uint8_t(i)};
        packet.insert(packet.end(), state_.eqUser2.begin() + long(from),
                      state_.eqUser2.begin() + long(from + n));
        answer.replies.push_back(std::move(packet));
    }
}

void SimProcessor::appendNames(Answer& answer) const {
    // Seven slot-name replies, then twelve channel-name replies, each holding code, index and the
    // 20 stored bytes.
    for (int slot = 0; slot < kSlots; ++slot) {
        Payload reply = {kSlotNameReply, uint8_t(slot)};
        reply.insert(reply.end(), state_.slotNames[size_t(slot)].begin(),
                     state_.slotNames[size_t(slot)].end());
        answer.replies.push_back(std::move(reply));
    }
    for (int ch = 0; ch < kNamedChannels; ++ch) {
        Payload reply = {kChannelNameReply, uint8_t(ch)};
        reply.insert(reply.end(), state_.channelNames[size_t(ch)].begin(),
                     state_.channelNames[size_t(ch)].end());
        answer.replies.push_back(std::move(reply));
    }
}

// code, offset high, offset low, n, n bytes: refused unless the length matches n and the
// bytes fall inside the image.
bool SimProcessor::writeChunk(std::span<const uint8_t> p, std::span<uint8_t> image) {
    if (p.size() < 5) return false;
    // Big-endian offset. Example: {17, 1, 0, 4, a, b, c, d} gives offset 256 and n 4, and the size
    // 8 equals n + 4. Bytes 256 to 259 are written if the image holds at least 260 bytes. The sum
    // is taken in size_t, so offset + n cannot wrap.
    const size_t offset = size_t(p[1]) << 8 | p[2];
    const size_t n = p[3];
    if (n == 0 || p.size() != n + 4 || offset + n > image.size()) return false;
    std::copy(p.begin() + 4, p.end(), image.begin() + long(offset));
    return true;
}

bool SimProcessor::startUpgrade(std::span<const uint8_t> p, Link link, Answer& answer) {
    // Refused in normal operation. From Ready, and also from Receiving or Ending, it starts the
    // transfer over and drops anything received.
    if (p.size() != 1 || state_.upgradePhase == UpgradePhase::Off) return false;
    state_.upgradePhase = UpgradePhase::Receiving;
    state_.receivedFirmware.clear();
    state_.firmwareSumMatched.reset();
    state_.nextBlock = 0;
    // The link UpgradeStart arrived on fixes the size of every later block.
    blockSize_ = link == Link::Usb ? kUsbBlockSize : kWifiBlockSize;
    answer.replies.push_back(blockRequest(0));
    return true;
}

// 253, block high, block low, data. The block must be the one requested last; any other is
// refused and the requested one is asked for again.
bool SimProcessor::takeBlock(std::span<const uint8_t> p, Answer& answer) {
    if (state_.upgradePhase != UpgradePhase::Receiving || p.size() != 3 + blockSize_) {
        return false;
    }
    const uint32_t block = uint32_t(p[1]) << 8 | p[2];
    // An out-of-order block counts as refused but returns true, so handle() keeps the re-request
    // instead of clearing it.
    if (block != state_.nextBlock) {
        ++state_.counters.refused;
        answer.replies.push_back(blockRequest(state_.nextBlock));
        return true;
    }
    state_.receivedFirmware.insert(state_.receivedFirmware.end(), p.begin() + 3, p.end());
    ++state_.nextBlock;
    // Once block 65534 arrives, nextBlock becomes 65535, which cannot be requested. The verdict is
    // therefore false and the end report goes out.
    if (state_.nextBlock >= kMaxBlocks) {
        // No further block can be asked for: give up and report the end.
        state_.firmwareSumMatched = false;
        state_.upgradePhase = UpgradePhase::Ending;
        answer.replies.push_back(blockRequest(0xFFFF));
        return true;
    }
    answer.replies.push_back(blockRequest(state_.nextBlock));
    return true;
}

bool SimProcessor::takeChecksum(std::span<const uint8_t> p, Answer& answer) {
    if (state_.upgradePhase != UpgradePhase::Receiving || p.size() != 2) return false;
    // p[1] is the console's byte sum; the verdict is stored and the end report goes out whether or
    // not it matched.
    state_.firmwareSumMatched = firmwareSumMatches(state_.receivedFirmware, blockSize_, p[1]);
    state_.upgradePhase = UpgradePhase::Ending;
    answer.replies.push_back(blockRequest(0xFFFF));
    return true;
}

}  // namespace vexo::sim
