/*
 * Decides whether the machine has a network by matching its interfaces against the kernel's
 * default routes. The overload without arguments gathers the interface list and the two route
 * tables, and the other one works on those values alone, so it can be run on made-up tables. Both
 * address families add names to one set, so a default route in either is enough. No packet is
 * sent: the answer says that a route exists, not that a host can be reached.
 */
#include "Platform/Linux/Connectivity.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <fstream>
#include <set>
#include <sstream>

namespace platform {

namespace {

constexpr unsigned long kRouteUp = 0x0001;     // RTF_UP
constexpr unsigned long kRouteReject = 0x0200; // RTF_REJECT

unsigned long hex(const std::string& text) {
    try {
        return std::stoul(text, nullptr, 16);
    } catch (...) {
        // All bits set makes an unreadable field count against the route: as a destination or mask
        // it is not zero, and as flags it includes kRouteReject.
        return ~0ul;
    }
}

// The interfaces of the default routes that are up and not rejecting, from
// /proc/net/route ("Iface Destination Gateway Flags RefCnt Use Metric Mask ..." after a
// header line).
void addIpv4DefaultRoutes(std::string_view table, std::set<std::string>& interfaces) {
    std::istringstream lines{std::string(table)};
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> name >> destination >> gateway >> flags >> refCount >> use >> metric >> mask))
            continue;
        const unsigned long f = hex(flags);
        if (hex(destination) == 0 && hex(mask) == 0 && (f & kRouteUp) && !(f & kRouteReject))
            interfaces.insert(name);
    }
}

// The same from /proc/net/ipv6_route ("destination prefix source prefix next-hop metric
// refcount use flags interface", no header).
void addIpv6DefaultRoutes(std::string_view table, std::set<std::string>& interfaces) {
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, name;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >>
              use >> flags >> name))
            continue;
        const unsigned long f = hex(flags);
        // The address is 32 hex digits, 128 bits, too wide for unsigned long, so it is compared as
        // text.
        if (destination == std::string(32, '0') && hex(prefix) == 0 && (f & kRouteUp) && !(f & kRouteReject))
            interfaces.insert(name);
    }
}

// A file that cannot be opened gives an empty string, which adds no routes; a system without IPv6
// is thus judged by IPv4 alone.
std::string readAll(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

bool Connectivity::hasNetwork(const std::vector<Interface>& interfaces, std::string_view ipv4Routes,
                              std::string_view ipv6Routes) {
    std::set<std::string> routed;
    addIpv4DefaultRoutes(ipv4Routes, routed);
    addIpv6DefaultRoutes(ipv6Routes, routed);
    for (const Interface& interface : interfaces)
        if (interface.up && !interface.loopback && routed.count(interface.name)) return true;
    return false;
}

bool Connectivity::hasNetwork() {
    std::vector<Interface> interfaces;
    ifaddrs* list = nullptr;
    // If the call fails the list stays empty and the answer is false.
    if (::getifaddrs(&list) == 0) {
        for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            // An interface appears once for each of its addresses; the repeats do no harm, as one
            // match is enough. IFF_UP only says that it is enabled, so IFF_RUNNING is required as
            // well.
            const unsigned flags = entry->ifa_flags;
            interfaces.push_back(
                {entry->ifa_name, (flags & IFF_UP) && (flags & IFF_RUNNING), (flags & IFF_LOOPBACK) != 0});
        }
        ::freeifaddrs(list);
    }
    return hasNetwork(interfaces, readAll("/proc/net/route"), readAll("/proc/net/ipv6_route"));
}

} // namespace platform
