// The connectivity probe's decision on given interfaces and route tables (the texts of
// /proc/net/route and /proc/net/ipv6_route).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Linux/Connectivity.h"

using platform::Connectivity;

namespace {

// Feeds made-up interface lists and route-table texts to Connectivity::hasNetwork, so no verdict
// depends on the network of the machine running the test. ipv4Route and ipv6Route each format one
// table line, and every case pairs such lines with a list of interfaces. The test puts the header
// below in front of the IPv4 text of each case, while the IPv6 text goes in without one.
const char* kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

std::string ipv4Route(const std::string& name, const std::string& destination, const std::string& flags,
                      const std::string& mask) {
    // The mask is the eighth column, after the metric. A default route needs both destination and
    // mask to be zero, so the two are passed separately.
    return name + "\t" + destination + "\t0101A8C0\t" + flags + "\t0\t0\t100\t" + mask + "\t0\t0\t0\n";
}

std::string ipv6Route(const std::string& name, const std::string& destination, const std::string& prefix,
                      const std::string& flags) {
    // The order differs from the IPv4 line: destination and prefix length come first and the
    // interface name last.
    return destination + " " + prefix +
           " 00000000000000000000000000000000 00 fe800000000000000000000000000001 " +
           "00000400 00000001 00000000 " + flags + " " + name + "\n";
}

// 32 hex digits are the 128 bits of an address; with prefix length 00 this makes a default route.
const std::string kZero6(32, '0');

} // namespace

TEST(Connectivity, NeedsAnUpInterfaceOtherThanLoopbackWithADefaultRoute) {
    const Connectivity::Interface lo{"lo", true, true};
    const Connectivity::Interface ethUp{"eth0", true, false};
    const Connectivity::Interface ethDown{"eth0", false, false};
    const std::string v4Default = ipv4Route("eth0", "00000000", "0003", "00000000");
    struct Case {
        const char* name;
        std::vector<Connectivity::Interface> interfaces;
        std::string ipv4;
        std::string ipv6;
        bool expected;
    };
    // The lowest flag bit marks a route as up: 0003 has it and counts, 0002 lacks it and does not.
    const Case cases[] = {
        {"IPv4 default route", {lo, ethUp}, v4Default, "", true},
        {"IPv6 default route only", {lo, ethUp}, "", ipv6Route("eth0", kZero6, "00", "00000003"), true},
        {"loopback only", {lo}, ipv4Route("lo", "00000000", "0001", "00000000"), "", false},
        {"interface down", {lo, ethDown}, v4Default, "", false},
        {"local network route only",
         {lo, ethUp},
         ipv4Route("eth0", "0001A8C0", "0001", "00FFFFFF"),
         "",
         false},
        {"default route not up", {lo, ethUp}, ipv4Route("eth0", "00000000", "0002", "00000000"), "", false},
        {"rejecting IPv6 default", {lo, ethUp}, "", ipv6Route("eth0", kZero6, "00", "00200201"), false},
        {"route through another interface",
         {lo, ethUp},
         ipv4Route("wlan0", "00000000", "0003", "00000000"),
         "",
         false},
        {"nothing readable", {}, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case still passes the header line, so a table without routes has to give false.
        EXPECT_EQ(Connectivity::hasNetwork(c.interfaces, kIpv4Header + c.ipv4, c.ipv6), c.expected);
    }
}
