/*
 * Stores link flags atomically and rings every subscribed doorbell when usbConnected, wifiState or
 * upgradeActive actually changes value.
 */
#include "link/linkstate.h"

namespace vexo {

bool LinkState::subscribe(Doorbell& bell) noexcept {
    // Refused once the array holds kMaxSubscribers; nothing is overwritten.
    if (subscriberCount_ == kMaxSubscribers) return false;
    subscribers_[size_t(subscriberCount_++)] = &bell;
    return true;
}

void LinkState::setUsbConnected(bool connected) noexcept {
    // exchange returns the previous value, so setting the same value twice rings no one.
    if (usbConnected_.exchange(connected) != connected) ringAll();
}

void LinkState::setWifiState(int state) noexcept {
    // A plain load first avoids an atomic write when markAlive repeats the current state.
    if (wifiState_.load() == state) return;
    if (wifiState_.exchange(state) != state) ringAll();
}

void LinkState::setUpgradeActive(bool active) noexcept {
    if (upgradeActive_.exchange(active) != active) ringAll();
}

void LinkState::ringAll() noexcept {
    for (int i = 0; i < subscriberCount_; ++i) subscribers_[size_t(i)]->ring();
}

}  // namespace vexo
