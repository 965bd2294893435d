/*
 * Tests how link addresses are read from text and used. parseWifiSetting turns "host:port",
 * "[IPv6]:port" or "off" into an optional WifiSetting, and toString gives the same text back.
 * isLoopback tells whether the setting names the local machine, and socketAddress fills sockaddr
 * storage and its length for the socket calls. wifiSettingFromEnvironment lets VEXO_WIFI override
 * a fallback; EnvironmentTest saves and restores that variable around each test, and
 * anyNetworkAlive decides from interface flags whether any network can be used.
 */
#include "link/wifiaddress.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include "link/netalive.h"

namespace vexo {

// Readable failure messages.
inline void PrintTo(const WifiSetting& setting, std::ostream* os) { *os << setting.toString(); }

namespace {

// An expected value of nullopt means the text must be refused.
struct ParseCase {
    const char* text;
    std::optional<WifiSetting> expected;
};

class WifiSettingParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(WifiSettingParse, ReadsHostAndPortOrRefuses) {
    EXPECT_EQ(parseWifiSetting(GetParam().text), GetParam().expected) << GetParam().text;
}

// "LocalHost" comes back lowercased, ports run from 1 to 65535, and an IPv6 address needs
// brackets: in "::1:6000" the port cannot be told apart from the address.
INSTANTIATE_TEST_SUITE_P(
    Texts, WifiSettingParse,
    ::testing::Values(ParseCase{"127.0.0.1:6000", WifiSetting{true, "127.0.0.1", 6000}},
                      ParseCase{"192.168.10.254:6000", WifiSetting{true, "192.168.10.254", 6000}},
                      ParseCase{"localhost:1", WifiSetting{true, "localhost", 1}},
                      ParseCase{"LocalHost:65535", WifiSetting{true, "localhost", 65535}},
                      ParseCase{"[::1]:6000", WifiSetting{true, "::1", 6000}},
                      ParseCase{"off", WifiSetting::off()}, ParseCase{"OFF", WifiSetting::off()},
                      // Refused: no port, port out of range or not a number, a name that would need
                      // a lookup, a malformed address.
                      ParseCase{"", std::nullopt}, ParseCase{"127.0.0.1", std::nullopt},
                      ParseCase{"127.0.0.1:", std::nullopt}, ParseCase{"127.0.0.1:0", std::nullopt},
                      ParseCase{"127.0.0.1:65536", std::nullopt},
                      ParseCase{"127.0.0.1:60a", std::nullopt},
                      ParseCase{"127.0.0.1:-1", std::nullopt},
                      ParseCase{"processor.local:6000", std::nullopt},
                      ParseCase{":6000", std::nullopt}, ParseCase{"1.2.3:6000", std::nullopt},
                      ParseCase{"::1:6000", std::nullopt}, ParseCase{"[::1]6000", std::nullopt},
                      ParseCase{"[nonsense]:1", std::nullopt}, ParseCase{"[::1]:", std::nullopt}),
    [](const auto& info) {
        // The text, with every character a test name may not hold turned into '_'.
        std::string name = "Text" + std::to_string(info.index) + "_";
        // Test names may hold only letters, digits and '_'; the index prefix keeps names distinct
        // when two texts differ only in characters replaced by '_'.
        for (const char c : std::string(info.param.text))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// toString must return exactly the parsed text, brackets included for IPv6.
TEST(WifiSetting, TextRoundTrips) {
    for (const char* text : {"127.0.0.1:6000", "[::1]:7", "localhost:80", "off"}) {
        const auto setting = parseWifiSetting(text);
        ASSERT_TRUE(setting) << text;
        EXPECT_EQ(setting->toString(), text);
    }
    EXPECT_EQ(WifiSetting::processorDefault().toString(), "192.168.10.254:6000");
}

TEST(WifiSetting, LoopbackIsOnlyTheLocalMachine) {
    EXPECT_TRUE(isLoopback(*parseWifiSetting("127.0.0.1:1")));
    EXPECT_TRUE(isLoopback(*parseWifiSetting("127.9.8.7:1")));
    EXPECT_TRUE(isLoopback(*parseWifiSetting("[::1]:1")));
    EXPECT_TRUE(isLoopback(*parseWifiSetting("localhost:1")));
    EXPECT_FALSE(isLoopback(WifiSetting::processorDefault()));
    EXPECT_FALSE(isLoopback(*parseWifiSetting("128.0.0.1:1")));
    EXPECT_FALSE(isLoopback(WifiSetting::off()));
}

// localhost is resolved to the IPv4 loopback without a lookup; the port and address are checked
// through ntohs and ntohl because the structure stores them in network byte order.
TEST(WifiSetting, SocketAddressCarriesFamilyAddressAndPort) {
    const auto v4 = socketAddress(*parseWifiSetting("localhost:6001"));
    ASSERT_TRUE(v4);
    // The storage is read as sockaddr_in or sockaddr_in6 according to the family the setting's
    // address has.
    const auto& a = reinterpret_cast<const sockaddr_in&>(v4->storage);
    EXPECT_EQ(a.sin_family, AF_INET);
    EXPECT_EQ(ntohl(a.sin_addr.s_addr), INADDR_LOOPBACK);
    EXPECT_EQ(ntohs(a.sin_port), 6001);
    EXPECT_EQ(v4->length, sizeof(sockaddr_in));

    const auto v6 = socketAddress(*parseWifiSetting("[::1]:6002"));
    ASSERT_TRUE(v6);
    const auto& b = reinterpret_cast<const sockaddr_in6&>(v6->storage);
    EXPECT_EQ(b.sin6_family, AF_INET6);
    EXPECT_TRUE(IN6_IS_ADDR_LOOPBACK(&b.sin6_addr));
    EXPECT_EQ(ntohs(b.sin6_port), 6002);

    // off gives no address at all, so no socket can be set up for it.
    EXPECT_FALSE(socketAddress(WifiSetting::off()));
}

// Sets VEXO_WIFI for one test and puts the previous value back.
class EnvironmentTest : public ::testing::Test {
  protected:
    // The value is copied because the tests below call setenv and unsetenv, which may change the
    // storage getenv pointed to.
    void SetUp() override {
        if (const char* v = getenv("VEXO_WIFI")) saved_ = v;
    }
    // Restores the earlier value, or removes the variable if it was unset, so later tests see the
    // environment as it was.
    void TearDown() override {
        if (saved_) {
            setenv("VEXO_WIFI", saved_->c_str(), 1);
        } else {
            unsetenv("VEXO_WIFI");
        }
    }
    std::optional<std::string> saved_;
};

// An unset and an empty variable both leave the fallback in force; "off" overrides it.
TEST_F(EnvironmentTest, VariableOverridesTheFallback) {
    const WifiSetting fallback{true, "127.0.0.1", 1};
    unsetenv("VEXO_WIFI");
    EXPECT_EQ(wifiSettingFromEnvironment(fallback), fallback);
    setenv("VEXO_WIFI", "", 1);
    EXPECT_EQ(wifiSettingFromEnvironment(fallback), fallback);
    setenv("VEXO_WIFI", "127.0.0.1:7000", 1);
    EXPECT_EQ(wifiSettingFromEnvironment(fallback), (WifiSetting{true, "127.0.0.1", 7000}));
    setenv("VEXO_WIFI", "off", 1);
    EXPECT_EQ(wifiSettingFromEnvironment(fallback), WifiSetting::off());
}

// Port 70000 is out of range, so parsing fails; the result is off rather than the fallback, and
// the error text quotes the value.
TEST_F(EnvironmentTest, MistypedVariableTurnsTheLinkOffInsteadOfFallingBack) {
    setenv("VEXO_WIFI", "127.0.0.1:70000", 1);
    std::string error;
    EXPECT_EQ(wifiSettingFromEnvironment(WifiSetting::processorDefault(), &error),
              WifiSetting::off());
    EXPECT_NE(error.find("127.0.0.1:70000"), std::string::npos) << error;
}

// The flags are read here as up, running and loopback; only an interface with the first two set
// and not loopback counts, and an empty list gives false.
TEST(NetworkAlive, NeedsAnInterfaceThatIsUpRunningAndNotLoopback) {
    const InterfaceStatus loopback{"lo", true, true, true};
    const InterfaceStatus down{"eth0", false, false, false};
    const InterfaceStatus upNoCarrier{"wlan0", true, false, false};
    const InterfaceStatus live{"wlan0", true, true, false};
    EXPECT_FALSE(anyNetworkAlive({}));
    EXPECT_FALSE(anyNetworkAlive(std::vector{loopback, down, upNoCarrier}));
    EXPECT_TRUE(anyNetworkAlive(std::vector{loopback, live}));
    EXPECT_TRUE(anyNetworkAlive(std::vector{down, live, upNoCarrier}));
}

}  // namespace
}  // namespace vexo
