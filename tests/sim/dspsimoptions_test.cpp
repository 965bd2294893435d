/*
 * Checks parseDspSimArguments on its own, with no process: the defaults, the field each option's
 * value lands in across host, port, processor and fault settings, and that bad command lines give
 * no options but an error naming the offending option or the conflict. A result holds either
 * options or an error text, so each test asserts on the options first and prints the error when
 * they are absent.
 */
#include "sim/dspsimoptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexo::sim {
namespace {

DspSimParse parse(std::vector<std::string_view> args) { return parseDspSimArguments(args); }

TEST(DspSimOptions, DefaultsListenOnTheProcessorPortOfLoopback) {
    const auto p = parse({});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->host, "127.0.0.1");
    EXPECT_EQ(p.options->port, 6000);
    // The default firmware version is checked through the model it maps to, 5, rather than through
    // its text.
    EXPECT_EQ(deviceModelForVersion(p.options->processor.firmwareVersion), 5);
    EXPECT_FALSE(p.options->processor.noAux34);
    EXPECT_EQ(p.options->faults.dropFraction, 0.0);
    EXPECT_FALSE(p.options->faults.silent);
    EXPECT_EQ(p.options->faults.pace.count(), 0);
}

TEST(DspSimOptions, EveryOptionLandsInItsField) {
    const auto p =
        parse({"--listen", "127.0.0.5:0", "--model", "0", "--drop", "0.25", "--corrupt", "0.5",
               "--silent", "--close-after", "12", "--paced", "2", "--no-aux34", "--seed", "99"});
    ASSERT_TRUE(p.options) << p.error;
    const DspSimOptions& o = *p.options;
    EXPECT_EQ(o.host, "127.0.0.5");
    // Port 0 is accepted here, unlike --close-after 0 or --paced 0 in the refused cases below.
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(deviceModelForVersion(o.processor.firmwareVersion), 0);
    EXPECT_EQ(o.faults.dropFraction, 0.25);
    EXPECT_EQ(o.faults.corruptFraction, 0.5);
    EXPECT_TRUE(o.faults.silent);
    EXPECT_EQ(o.faults.closeAfter, 12u);
    EXPECT_EQ(o.faults.pace.count(), 2);
    EXPECT_TRUE(o.processor.noAux34);
    EXPECT_EQ(o.faults.seed, 99u);

    // --version sets the firmware text directly, a bracketed IPv6 address loses its brackets in
    // host, and --burst is accepted when --paced is absent.
    const auto v = parse({"--version", "XYG-1", "--listen", "[::1]:7000", "--burst"});
    ASSERT_TRUE(v.options) << v.error;
    EXPECT_EQ(versionString(v.options->processor.firmwareVersion), "XYG-1");
    EXPECT_EQ(v.options->host, "::1");
    EXPECT_EQ(v.options->port, 7000);
    // --help alone still parses into options, with the help flag set.
    EXPECT_TRUE(parse({"--help"}).options->help);
}

TEST(DspSimOptions, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string_view> args;
        const char* mentions;
    };
    // Each row pairs a command line with a word the error must contain: the option at fault,
    // "loopback" for a non-loopback host, "exclude" for options that cannot be combined, "unknown"
    // for an unrecognised flag.
    const Case cases[] = {
        {{"--listen", "192.168.10.254:6000"}, "loopback"},
        {{"--listen", "0.0.0.0:6000"}, "loopback"},
        {{"--listen", "6000"}, "--listen"},
        {{"--listen", "127.0.0.1:70000"}, "--listen"},
        {{"--listen"}, "--listen"},
        {{"--model", "6"}, "--model"},
        {{"--model", "x"}, "--model"},
        {{"--version", "123456789012345"}, "--version"},
        {{"--version", ""}, "--version"},
        {{"--model", "1", "--version", "V18"}, "exclude"},
        {{"--drop", "1.5"}, "--drop"},
        {{"--drop", "-0.1"}, "--drop"},
        {{"--corrupt", "half"}, "--corrupt"},
        {{"--close-after", "0"}, "--close-after"},
        {{"--paced", "0"}, "--paced"},
        {{"--burst", "--paced", "2"}, "exclude"},
        {{"--seed", "-1"}, "--seed"},
        {{"--frobnicate"}, "unknown"},
    };
    for (const Case& c : cases) {
        const auto p = parse(c.args);
        std::string line;
        // Rebuilds the command line only for the failure message.
        for (auto a : c.args) line += std::string(a) + " ";
        EXPECT_FALSE(p.options) << line;
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << line << ": " << p.error;
    }
}

}  // namespace
}  // namespace vexo::sim
