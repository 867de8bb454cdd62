#pragma once
// Whether this machine is connected to a network at all: some interface other than
// loopback is up and running, and a default route (IPv4 or IPv6) leaves through such an
// interface. The network manager asks it to tell "not connected" (status Timeout) from
// other transport errors.
//
// Stateless; safe on any thread. The decision is separate from reading the system, so
// that it can be checked on given interface lists and route tables.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Connectivity {
public:
    struct Interface {
        std::string name;
        bool up = false; // up and running
        bool loopback = false;
    };

    // Reads the interfaces (getifaddrs) and /proc/net/route and /proc/net/ipv6_route.
    static bool hasNetwork();

    // The decision on given facts; the route tables are the texts of /proc/net/route and
    // /proc/net/ipv6_route.
    static bool hasNetwork(const std::vector<Interface>& interfaces, std::string_view ipv4Routes,
                           std::string_view ipv6Routes);
};

} // namespace platform
