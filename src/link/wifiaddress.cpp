/*
 * Converts between the Wi-Fi setting text and its parts. parseWifiSetting accepts off, an IPv4 or
 * localhost HOST:PORT, or a bracketed [IPV6]:PORT, and toString writes the same forms back. The
 * environment reader falls back to off on text that does not parse. socketAddress and isLoopback
 * then work from the parsed host string.
 */
#include "link/wifiaddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vexo {

namespace {

constexpr std::string_view kLocalhost = "localhost";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<uint16_t> parsePort(std::string_view text) {
    // Five digits at most keep the sum within uint32_t (99999); the range check then rejects 0
    // and, for example, 70000, while 06000 gives 6000.
    if (text.empty() || text.size() > 5) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint32_t(c - '0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
    return uint16_t(value);
}

bool isIpv4(const std::string& host) {
    in_addr a{};
    return inet_pton(AF_INET, host.c_str(), &a) == 1;
}

bool isIpv6(const std::string& host) {
    in6_addr a{};
    return inet_pton(AF_INET6, host.c_str(), &a) == 1;
}

}  // namespace

WifiSetting WifiSetting::processorDefault() { return {true, "192.168.10.254", 6000}; }

std::string WifiSetting::toString() const {
    if (!enabled) return "off";
    // A colon can only be in an IPv6 host, which is bracketed so that the port stays separable:
    // ::1 with port 6000 gives [::1]:6000.
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<WifiSetting> parseWifiSetting(std::string_view text) {
    if (equalsIgnoringCase(text, "off")) return WifiSetting::off();
    std::string host;
    std::string_view portText;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        // The closing bracket must be followed by a colon and at least one more character, so
        // [::1] and [::1]6000 fail.
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') {
            return std::nullopt;
        }
        host = std::string(text.substr(1, close - 1));
        portText = text.substr(close + 2);
        if (!isIpv6(host)) return std::nullopt;
    } else {
        // The last colon splits host from port, so an unbracketed IPv6 address such as ::1:6000
        // leaves the host ::1, which is not IPv4 and is rejected.
        const size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) return std::nullopt;
        host = std::string(text.substr(0, colon));
        portText = text.substr(colon + 1);
        if (!isIpv4(host) && !equalsIgnoringCase(host, kLocalhost)) return std::nullopt;
        // Stored in lower case, so that socketAddress and isLoopback can compare it with ==.
        if (equalsIgnoringCase(host, kLocalhost)) host = kLocalhost;
    }
    const auto port = parsePort(portText);
    if (!port) return std::nullopt;
    return WifiSetting{true, std::move(host), *port};
}

WifiSetting wifiSettingFromEnvironment(const WifiSetting& fallback, std::string* error) {
    const char* value = std::getenv("VEXO_WIFI");
    // An unset or empty variable keeps the fallback; text that does not parse gives off instead.
    if (value == nullptr || *value == '\0') return fallback;
    if (auto setting = parseWifiSetting(value)) return *setting;
    if (error != nullptr) {
        *error = std::string("VEXO_WIFI=") + value +
                 " is not HOST:PORT, [IPV6]:PORT or off; the Wi-Fi link stays off";
    }
    return WifiSetting::off();
}

std::optional<SocketAddress> socketAddress(const WifiSetting& setting) {
    if (!setting.enabled) return std::nullopt;
    SocketAddress out;
    // localhost maps to the IPv4 loopback only, without any name resolution.
    const std::string host = setting.host == kLocalhost ? "127.0.0.1" : setting.host;
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        auto* a = reinterpret_cast<sockaddr_in*>(&out.storage);
        a->sin_family = AF_INET;
        a->sin_addr = v4;
        a->sin_port = htons(setting.port);
        out.length = sizeof(sockaddr_in);
        return out;
    }
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&out.storage);
        a->sin6_family = AF_INET6;
        a->sin6_addr = v6;
        a->sin6_port = htons(setting.port);
        out.length = sizeof(sockaddr_in6);
        return out;
    }
    return std::nullopt;
}

bool isLoopback(const WifiSetting& setting) {
    if (!setting.enabled) return false;
    if (setting.host == kLocalhost) return true;
    in_addr v4{};
    if (inet_pton(AF_INET, setting.host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, setting.host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

}  // namespace vexo
