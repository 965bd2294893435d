/*
 * Decides whether the machine has a live network by turning getifaddrs entries into
 * InterfaceStatus records and testing them with anyNetworkAlive.
 */
#include "link/netalive.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <vector>

namespace vexo {

bool anyNetworkAlive(std::span<const InterfaceStatus> interfaces) {
    return std::any_of(interfaces.begin(), interfaces.end(),
                       [](const InterfaceStatus& i) { return i.up && i.running && !i.loopback; });
}

bool networkAlive() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    // getifaddrs lists an interface once per address family; the flags are the interface's.
    std::vector<InterfaceStatus> interfaces;
    for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // A null interface name becomes an empty string, so the record is still built and its
        // flags still count.
        interfaces.push_back({a->ifa_name != nullptr ? a->ifa_name : "", (flags & IFF_UP) != 0,
                              (flags & IFF_RUNNING) != 0, (flags & IFF_LOOPBACK) != 0});
    }
    // Freed only after each name was copied into a std::string, since the list owns those names.
    freeifaddrs(list);
    return anyNetworkAlive(interfaces);
}

}  // namespace vexo
