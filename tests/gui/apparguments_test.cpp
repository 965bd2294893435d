// The console's command line: what it accepts, what it refuses and what it turns into options.
// Parsing only; nothing here opens a link.

#include <gtest/gtest.h>

#include <QStringList>
#include <optional>
#include <ostream>

#include "app/vexo_consoleapp.h"

namespace vexo::test {
namespace {

using ui::CVexo_ConsoleApp;

// One command line and what parsing it must yield; the option fields matter only when `accepted`
// is true.
struct ArgumentsCase {
    const char* what;
    QStringList arguments;  // after the program name
    bool accepted;
    int exitCode;  // when refused (0 for --help)
    std::optional<WifiSetting> wifi;
    bool demo;
    std::optional<int> dpi;
    QString screenshot;
};

// Lets gtest print a case by its `what` text instead of dumping the struct's bytes.
void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.what; }

// A command line the console refuses, ending with `exitCode`.
ArgumentsCase refused(const char* what, QStringList arguments, int exitCode) {
    // Refused cases leave every option empty or false, since the test returns before comparing
    // them.
    return ArgumentsCase{what,  std::move(arguments), false,    exitCode, std::nullopt,
                         false, std::nullopt,         QString()};
}

// The cases pin down the limits: --dpi 48 is accepted while 47 and 481 are refused; --wifi takes
// an IPv4 address with a port, or OFF, and refuses a host name or port 70000.
class AppArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(AppArguments, ParsedIntoOptionsOrRefusedWithAMessage) {
    const ArgumentsCase& c = GetParam();
    QString message;
    int exitCode = -1;
    // parseArguments expects the whole list including a program name, so one is put in front of
    // every case.
    const auto options = CVexo_ConsoleApp::parseArguments(
        QStringList{QStringLiteral("vexo_console")} + c.arguments, message, exitCode);
    // Fatal, so a refused case never reaches options->; on a mismatch the parser's message is
    // printed.
    ASSERT_EQ(options.has_value(), c.accepted) << message.toStdString();
    if (!c.accepted) {
        // The cases expect 2 for bad input and 0 for --help, each with a non-empty message.
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_FALSE(message.isEmpty());
        return;
    }
    EXPECT_EQ(options->wifi, c.wifi);
    EXPECT_EQ(options->demo, c.demo);
    EXPECT_EQ(options->dpi, c.dpi);
    EXPECT_EQ(options->screenshot, c.screenshot);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CommandLines, AppArguments,
    ::testing::Values(
        ArgumentsCase{"nothing", {}, true, 0, std::nullopt, false, std::nullopt, {}},
        ArgumentsCase{"the demo at 144 DPI with a screenshot",
                      {"--demo", "--dpi", "144", "--screenshot", "/tmp/shot.png"}, true, 0,
                      std::nullopt, true, 144, "/tmp/shot.png"},
        ArgumentsCase{"Wi-Fi on loopback", {"--wifi", "127.0.0.1:6000"}, true, 0,
                      WifiSetting{true, "127.0.0.1", 6000}, false, std::nullopt, {}},
        ArgumentsCase{"Wi-Fi off", {"--wifi", "OFF"}, true, 0, WifiSetting::off(), false,
                      std::nullopt, {}},
        refused("a host name is refused", {"--wifi", "dsp.example:6000"}, 2),
        refused("a port out of range is refused", {"--wifi", "127.0.0.1:70000"}, 2),
        ArgumentsCase{"the lowest resolution", {"--dpi", "48"}, true, 0, std::nullopt, false, 48,
                      {}},
        refused("below the lowest resolution", {"--dpi", "47"}, 2),
        refused("above the highest resolution", {"--dpi", "481"}, 2),
        refused("a resolution that is no number", {"--dpi", "96dpi"}, 2),
        refused("an unknown option", {"--fast"}, 2),
        refused("help", {"--help"}, 0)));
// clang-format on

}  // namespace
}  // namespace vexo::test
