#pragma once

#include <span>
#include <string>

namespace vexo {

// One network interface as the network-alive query sees it.
struct InterfaceStatus {
    std::string name;
    bool up = false;        // administratively up (IFF_UP)
    bool running = false;   // the link is operational (IFF_RUNNING)
    bool loopback = false;  // IFF_LOOPBACK
};

// Whether any of `interfaces` is a live network connection: up, running and not a loopback
// interface. An empty list is no live network. Any thread.
bool anyNetworkAlive(std::span<const InterfaceStatus> interfaces);

// The network-alive query of the Wi-Fi link: whether the machine has any live network
// connection now (getifaddrs). False when the interfaces cannot be listed. Any thread.
bool networkAlive();

}  // namespace vexo
