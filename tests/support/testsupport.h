#pragma once

// Small helpers shared by the tests: hex fixtures and waiting for a condition with a deadline.

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vexo::test {

// "11 09 2F 14" -> {0x11, 0x09, 0x2F, 0x14}. Spaces separate bytes; anything else is a fault.
inline std::vector<uint8_t> bytes(std::string_view hex) {
    std::vector<uint8_t> out;
    int nibbles = 0;
    uint8_t cur = 0;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c == ' ')
            continue;
        else
            throw std::invalid_argument("bad hex fixture");
        cur = uint8_t(cur << 4 | v);
        if (++nibbles == 2) {
            out.push_back(cur);
            nibbles = 0;
            cur = 0;
        }
    }
    if (nibbles != 0) throw std::invalid_argument("odd hex fixture");
    return out;
}

// The bytes as "11 09 2F 14", for readable failure messages.
template <typename Range>
std::string hex(const Range& range) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : range) {
        if (!s.empty()) s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Polls `condition` until it holds or `timeout` passes; returns whether it held.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vexo::test
