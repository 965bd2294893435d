#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexo {

// Where the Wi-Fi link connects, or that it stays off. The processor's own access point
// answers at 192.168.10.254 port 6000; development runs point the link at a simulator on a
// loopback address instead, or turn it off.
struct WifiSetting {
    bool enabled = false;
    std::string host;  // a numeric IPv4 or IPv6 address ("localhost" is kept as written)
    uint16_t port = 0;

    // The processor's access point: 192.168.10.254:6000.
    static WifiSetting processorDefault();
    static WifiSetting off() { return {}; }

    // "HOST:PORT", "[IPV6]:PORT" or "off".
    std::string toString() const;
    bool operator==(const WifiSetting&) const = default;
};

// Parses "HOST:PORT" (HOST a numeric IPv4 address or "localhost"), "[IPV6]:PORT", or "off"
// (any letter case). PORT is 1..65535. Host names other than "localhost" are refused, so the
// setting never causes a name lookup on the network. Returns nothing for any other text.
// Any thread.
std::optional<WifiSetting> parseWifiSetting(std::string_view text);

// The setting named by the VEXO_WIFI environment variable, `fallback` when it is unset or
// empty. A text that does not parse turns the link off and, when `error` is given, describes
// why: a mistyped address must never fall back to the processor's real one. Any thread.
WifiSetting wifiSettingFromEnvironment(const WifiSetting& fallback, std::string* error = nullptr);

// The socket address of an enabled setting; nothing when the setting is off or its host is not
// a numeric address ("localhost" is 127.0.0.1). Any thread.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
};
std::optional<SocketAddress> socketAddress(const WifiSetting& setting);

// Whether the setting points at the local machine only: 127.0.0.0/8, ::1 or "localhost".
bool isLoopback(const WifiSetting& setting);

}  // namespace vexo
