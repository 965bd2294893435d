#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/faultinjector.h"
#include "sim/simprocessor.h"

namespace vexo::sim {

// The command line of vexo_dspsim, parsed.
struct DspSimOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 6000;
    SimConfig processor;
    FaultOptions faults;
    bool help = false;
};

// The outcome of parsing: the options, or the message that explains what is wrong.
struct DspSimParse {
    std::optional<DspSimOptions> options;
    std::string error;
};

// Parses the arguments after the program name. Refuses unknown options, missing or malformed
// values, --model together with --version, --burst together with --paced, and a listen
// address that is not loopback. Any thread.
DspSimParse parseDspSimArguments(std::span<const std::string_view> args);

// The text of --help.
std::string dspSimUsage();

}  // namespace vexo::sim
