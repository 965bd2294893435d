#include "sim/simversion.h"

#include <algorithm>

#include "protocol/replyparser.h"

namespace vexo::sim {

int deviceModelForVersion(const FirmwareVersion& version) {
    // The processor does not decide its model: the console derives it from the version text,
    // so the simulator uses the console's own rule.
    return modelFromVersion(version);
}

std::optional<FirmwareVersion> versionTextForModel(int deviceModel) {
    // Characters 1 and 2 select the model; the rest only tells a person it is the simulator.
    static constexpr std::array<std::string_view, 6> kTexts = {"V16-SIM-1.00", "V18-SIM-1.00",
                                                               "V12-SIM-1.00", "V1A-SIM-1.00",
                                                               "V1G-SIM-1.00", "V4A-SIM-1.00"};
    if (deviceModel < 0 || deviceModel >= int(kTexts.size())) return std::nullopt;
    return firmwareVersionText(kTexts[size_t(deviceModel)]);
}

std::optional<FirmwareVersion> firmwareVersionText(std::string_view text) {
    if (text.size() > kFirmwareVersionSize) return std::nullopt;
    FirmwareVersion field{};
    std::copy(text.begin(), text.end(), field.begin());
    return field;
}

MediaVersion defaultMediaVersion() {
    static constexpr std::string_view kText = "M-SIM-1.00";
    MediaVersion field{};
    std::copy(kText.begin(), kText.end(), field.begin());
    return field;
}

std::string_view versionString(std::span<const uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), uint8_t(0));
    return {reinterpret_cast<const char*>(field.data()), size_t(end - field.begin())};
}

}  // namespace vexo::sim
