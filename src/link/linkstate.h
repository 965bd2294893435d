#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "link/doorbell.h"

namespace vexo {

enum class Transport : int { Usb = 0, Wifi = 1 };

// Wi-Fi link states: every state other than Disconnected counts as connected.
inline constexpr int kWifiDisconnected = 0;
inline constexpr int kWifiConnected = 1;
inline constexpr int kWifiNetworkDown = 2;

// The link flags that every thread reads: which link is up, whether a firmware upgrade is
// running, and the per-mille progress of a read-back or an upgrade. Each value is an atomic;
// a change of usbConnected, wifiState or upgradeActive rings every subscribed doorbell, so a
// thread that sleeps until a link comes up (or goes down) wakes at once.
class LinkState {
  public:
    static constexpr int kMaxSubscribers = 16;

    // Registers a doorbell to ring on every state change. Call during set-up, before any link
    // or parser thread runs; at most kMaxSubscribers. Returns false when full.
    bool subscribe(Doorbell& bell) noexcept;

    bool usbConnected() const noexcept { return usbConnected_.load(); }
    void setUsbConnected(bool connected) noexcept;

    int wifiState() const noexcept { return wifiState_.load(); }
    // Stores the state; rings the subscribers only when it changed, so markAlive on every
    // received byte costs nothing.
    void setWifiState(int state) noexcept;
    bool wifiConnected() const noexcept { return wifiState() != kWifiDisconnected; }
    bool anyConnected() const noexcept { return usbConnected() || wifiConnected(); }

    bool upgradeActive() const noexcept { return upgradeActive_.load(); }
    void setUpgradeActive(bool active) noexcept;

    uint64_t transferProgress() const noexcept { return transferProgress_.load(); }
    void setTransferProgress(uint64_t perMille) noexcept { transferProgress_.store(perMille); }

    // A number that changes with every USB connection. The device search thread calls
    // beginUsbConnection() when it opens a device and puts the number into its removal
    // notice; the removal handler ignores a notice whose number is not the current one.
    uint32_t usbConnectionSerial() const noexcept { return usbSerial_.load(); }
    uint32_t beginUsbConnection() noexcept { return usbSerial_.fetch_add(1) + 1; }

  private:
    void ringAll() noexcept;

    std::atomic<bool> usbConnected_{false};
    std::atomic<int> wifiState_{kWifiDisconnected};
    std::atomic<bool> upgradeActive_{false};
    std::atomic<uint64_t> transferProgress_{0};
    std::atomic<uint32_t> usbSerial_{0};
    std::array<Doorbell*, kMaxSubscribers> subscribers_{};
    int subscriberCount_ = 0;
};

}  // namespace vexo
