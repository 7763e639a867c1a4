// The --server option's HOST:PORT: what is taken, and what is refused whole. The network library speaks
// IPv4 only, so an IPv6 address is refused with a reason of its own.
#include <gtest/gtest.h>

#include "app/ServerAddress.h"

namespace tg {
namespace {

// Feeds ServerAddress::Parse one text at a time and checks that it gives a host and port or
// nothing at all. A row with a null host expects refusal. Parse can also write its reason to a
// string passed as second argument, and the later tests check those reasons and the longest host
// name.
struct AddressCase {
    const char* text;
    const char* host;  // null: refused
    // Not looked at in refused rows, where 0 only fills the place.
    int port;
};

class ServerAddressParse : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ServerAddressParse, TakesHostAndPortOrRefuses) {
    const auto a = ServerAddress::Parse(GetParam().text);
    // Decided first, because the comparison of hosts below must not be given a null pointer.
    if (!GetParam().host) {
        EXPECT_FALSE(a) << GetParam().text;
        return;
    }
    // Fatal, since reading through an empty result is undefined.
    ASSERT_TRUE(a) << GetParam().text;
    EXPECT_EQ(a->host, GetParam().host);
    EXPECT_EQ(a->port, GetParam().port);
}

// The port's limits are tried from both sides: 1 and 65535 are taken, 0 and 65536 refused. It must
// be digits alone, so "+80" is refused although its value would be in range.
INSTANTIATE_TEST_SUITE_P(Options, ServerAddressParse,
                         ::testing::Values(AddressCase{"127.0.0.1:47820", "127.0.0.1", 47820},
                                           AddressCase{"salas.example.org:1", "salas.example.org", 1},
                                           AddressCase{"localhost:65535", "localhost", 65535},
                                           AddressCase{"[::1]:47821", nullptr, 0},     // IPv6: not spoken
                                           AddressCase{"[fe80::1:2]:80", nullptr, 0},  //
                                           AddressCase{"127.0.0.1", nullptr, 0},       // no port
                                           AddressCase{":47820", nullptr, 0},          // no host
                                           AddressCase{"host:", nullptr, 0},           // empty port
                                           AddressCase{"host:0", nullptr, 0},          // port out of range
                                           AddressCase{"host:65536", nullptr, 0},      //
                                           AddressCase{"host:999999", nullptr, 0},     //
                                           AddressCase{"host:-1", nullptr, 0},         //
                                           AddressCase{"host:80x", nullptr, 0},        //
                                           AddressCase{"host:+80", nullptr, 0},        //
                                           AddressCase{"ho st:80", nullptr,
                                                       0},  // spaces and other characters
                                           AddressCase{"host;rm:80", nullptr, 0},      //
                                           AddressCase{"::1:80", nullptr, 0},          //
                                           AddressCase{"[::1]80", nullptr, 0},         //
                                           AddressCase{"[::1:80", nullptr, 0},         //
                                           AddressCase{"[zz::1]:80", nullptr, 0},      //
                                           AddressCase{"[127.0.0.1]:80", nullptr, 0},  //
                                           AddressCase{"", nullptr, 0}));

TEST(ServerAddress, RefusalSaysWhy) {
    for (const char* ipv6 : {"[::1]:47821", "::1:80", "[::1]80", "[127.0.0.1]:80"}) {
        std::string why;
        EXPECT_FALSE(ServerAddress::Parse(ipv6, &why));
        EXPECT_NE(why.find("IPv6 addresses are not supported"), std::string::npos) << ipv6 << ": " << why;
    }
    for (const char* bad : {"host:0", "nohost", "ho st:80"}) {
        // Declared inside the loop, so a reason left by one text cannot satisfy the check of the
        // next.
        std::string why;
        EXPECT_FALSE(ServerAddress::Parse(bad, &why));
        // A port out of range, a missing port and a bad character in the host all share this one
        // sentence, compared in full.
        EXPECT_EQ(why, "expected HOST:PORT, with a host name or an IPv4 address and a port from 1 to 65535")
            << bad;
    }
}

// 253 characters is the longest a DNS name can be in text form. Only the total is tried here: the
// accepted name is one run of letters without a dot.
TEST(ServerAddress, HostNameIsBoundedToADnsName) {
    EXPECT_TRUE(ServerAddress::Parse(std::string(253, 'a') + ":80"));
    EXPECT_FALSE(ServerAddress::Parse(std::string(254, 'a') + ":80"));
}

}  // namespace
}  // namespace tg
