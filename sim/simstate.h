#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/deviceimages.h"
#include "sim/simversion.h"

namespace vexo::sim {

inline constexpr int kSlots = 7;
inline constexpr int kNamedChannels = 12;
inline constexpr size_t kNameSize = 20;
using Name = std::array<uint8_t, kNameSize>;

// One stored preset slot: both parameter images as they were when it was stored.
struct SlotContents {
    EqUserImage eqUser{};
    EqUser2Image eqUser2{};
};

// Where the processor stands in a firmware upgrade.
enum class UpgradePhase {
    Off,        // normal operation
    Ready,      // announced upgrade mode, waiting for UpgradeStart
    Receiving,  // requesting blocks one at a time
    Ending,     // reported the end (255, 255), waiting for UpgradeEndAck
};

// What the simulator has counted of the console's traffic.
struct SimCounters {
    std::array<uint32_t, 256> received{};  // well-framed payloads, by command code
    uint32_t badFrames = 0;                // frames whose length byte or checksum was wrong
    uint32_t refused = 0;                  // known codes with a wrong length, range or mode
    uint32_t unknownCodes = 0;             // payloads whose code the processor does not know
};

// A copy of everything the simulated processor holds, for tests and diagnostics.
struct SimState {
    EqUserImage eqUser{};
    EqUser2Image eqUser2{};
    std::array<SlotContents, kSlots> presets{};  // the stored parameter sets
    std::array<Name, kSlots> slotNames{};
    std::array<Name, kNamedChannels> channelNames{};
    FirmwareVersion firmwareVersion{};
    MediaVersion mediaVersion{};
    uint8_t inputSource = 1;
    uint8_t configuration = 0;  // bit 0 no-signal mute, bit 6 no AUX3/AUX4
    uint8_t currentSlot = 0;
    uint8_t saveSlot = 0;

    UpgradePhase upgradePhase = UpgradePhase::Off;
    uint32_t nextBlock = 0;                  // the block requested last
    std::vector<uint8_t> receivedFirmware;   // the blocks of the last upgrade, padding kept
    std::optional<bool> firmwareSumMatched;  // the verdict on the last upgrade's checksum
    uint32_t upgradesCompleted = 0;          // UpgradeEndAck taken

    SimCounters counters;
};

}  // namespace vexo::sim
