#pragma once

#include <optional>

namespace vexo {

// The upgrade status text of the main window.
enum class UpgradeText { None, Updating, Updated };

// What one status tick found changed, for the window to render. Each field is set only when
// its display must change.
struct StatusUpdate {
    std::optional<int> saveMode;     // "SaveMode: %i" with this value (reportedSaveSlot + 1)
    std::optional<int> currentMode;  // "CurrentMode: %i" with this value (currentSlot + 1)
    std::optional<int> inputSource;  // the new source code: routing display, "SRC:" text, list
    std::optional<bool> connected;   // link picture and "Connected" / "Disconnect"
    std::optional<UpgradeText> upgradeText;
    bool usbLostPosted = false;  // UsbLost (1140) has been posted through the host

    bool any() const { return saveMode || currentMode || inputSource || connected || upgradeText; }
};

// String id of the name of input source `code` shown after "SRC:": 129 "High Level", 130
// "AUX", 131 "Bluetooth", 132 "Analog BT/AUX2", 133 "Optical", 134 "AUX1&AUX2" for 1..6,
// 245 "USB" for 9, 135 "Invalid" for anything else.
constexpr int sourceNameStringId(int code) {
    if (code >= 1 && code <= 6) return 128 + code;
    return code == 9 ? 245 : 135;
}

// The entry of the four-entry source list that shows `code`, or -1 for none.
constexpr int sourceListEntry(int code) {
    const int entry = code == 5 ? 3 : code == 9 ? 4 : code - 1;
    return entry >= 0 && entry < 4 ? entry : -1;
}

}  // namespace vexo
