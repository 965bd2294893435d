/*
 * Turns the arguments after the program name into DspSimOptions, one option at a time, taking an
 * option's value from the next argument and checking it with a parser that needs the whole text to
 * match. Any bad or missing value ends parsing at once with a message. Rules that span several
 * options are checked only after the loop, so option order never matters. When an option repeats,
 * the last one wins.
 */
#include "sim/dspsimoptions.h"

#include <charconv>
#include <cstdlib>
#include <vector>

#include "sim/simtcpserver.h"

namespace vexo::sim {

namespace {

// Fails on empty text, on trailing characters ("12x") and on values out of range for T ("70000"
// for uint16_t).
template <typename T>
bool parseInteger(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so `ptr == end` is what rejects
    // "12x".
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseFraction(std::string_view text, double& out) {
    // strtod wants a terminated string; from_chars for double is not in every library yet.
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    // "0.25" passes, while "1.5" and "0.5x" fail. "nan" parses, but every comparison with NaN is
    // false, so it is refused.
    return !copy.empty() && end == copy.c_str() + copy.size() && out >= 0.0 && out <= 1.0;
}

// HOST:PORT, where HOST may be a bracketed IPv6 address ("[::1]:6000").
bool parseListen(std::string_view text, std::string& host, uint16_t& port) {
    // Splitting at the last colon lets a bracketed IPv6 host keep its own colons: "[::1]:6000"
    // becomes host "::1" and port 6000.
    const size_t colon = text.rfind(':');
    // A colon at position 0 means an empty host, as in ":6000".
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view h = text.substr(0, colon);
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    // Port 0 is accepted here; the usage text says it picks a free port.
    if (!parseInteger(text.substr(colon + 1), port)) return false;
    host = std::string(h);
    return true;
}

// An empty `options` is how callers recognise failure, and `error` holds the text to show.
DspSimParse fail(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

DspSimParse parseDspSimArguments(std::span<const std::string_view> args) {
    DspSimOptions o;
    bool haveModel = false;
    bool haveVersion = false;
    bool burst = false;
    bool paced = false;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Moves `i` past the value it returns, so the loop does not read that value again as an
        // option. It returns nullopt when the option is the last argument.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--silent") {
            o.faults.silent = true;
        } else if (arg == "--burst") {
            burst = true;
            // This pace is already the default; the `burst` flag exists only so the conflict with
            // --paced can be caught.
            o.faults.pace = std::chrono::milliseconds(0);
        } else if (arg == "--no-aux34") {
            o.processor.noAux34 = true;
        } else if (arg == "--listen") {
            const auto v = value();
            if (!v || !parseListen(*v, o.host, o.port)) return fail("--listen needs HOST:PORT");
        } else if (arg == "--model") {
            const auto v = value();
            int model = -1;
            // versionTextForModel gives nullopt for a number it has no text for, and that also
            // rejects the -1 left by a failed parse.
            if (!v || !parseInteger(*v, model) || !versionTextForModel(model)) {
                return fail("--model needs a model number 0..5");
            }
            o.processor.firmwareVersion = *versionTextForModel(model);
            haveModel = true;
        } else if (arg == "--version") {
            const auto v = value();
            const auto text = v ? firmwareVersionText(*v) : std::nullopt;
            // The empty check runs on the raw value, whatever the conversion makes of an empty
            // text.
            if (!text || v->empty()) return fail("--version needs a text of 1 to 14 characters");
            o.processor.firmwareVersion = *text;
            haveVersion = true;
        } else if (arg == "--drop" || arg == "--corrupt") {
            const auto v = value();
            double f = 0;
            if (!v || !parseFraction(*v, f)) {
                return fail(std::string(arg) + " needs a fraction between 0 and 1");
            }
            (arg == "--drop" ? o.faults.dropFraction : o.faults.corruptFraction) = f;
        } else if (arg == "--close-after") {
            const auto v = value();
            // 0 means "never close" in FaultOptions, so it is refused here. A negative number
            // fails because closeAfter is unsigned.
            if (!v || !parseInteger(*v, o.faults.closeAfter) || o.faults.closeAfter == 0) {
                return fail("--close-after needs a frame count of 1 or more");
            }
        } else if (arg == "--paced") {
            const auto v = value();
            int ms = 0;
            if (!v || !parseInteger(*v, ms) || ms < 1 || ms > 10000) {
                return fail("--paced needs a gap of 1 to 10000 milliseconds");
            }
            o.faults.pace = std::chrono::milliseconds(ms);
            paced = true;
        } else if (arg == "--seed") {
            const auto v = value();
            if (!v || !parseInteger(*v, o.faults.seed)) return fail("--seed needs a number");
        } else {
            return fail("unknown option " + std::string(arg));
        }
    }
    if (haveModel && haveVersion) return fail("--model and --version exclude each other");
    if (burst && paced) return fail("--burst and --paced exclude each other");
    // With --help the listen address is not checked, so the help text shows even beside a bad
    // --listen.
    if (!o.help && !SimTcpServer::isLoopbackHost(o.host)) {
        return fail("refusing to listen on " + o.host + ": only loopback addresses are allowed");
    }
    // Success leaves `error` empty.
    return {o, {}};
}

std::string dspSimUsage() {
    return "Usage: vexo_dspsim [options]\n"
           "A simulated processor that a console reaches over TCP (its Wi-Fi link).\n"
           "\n"
           "  --listen HOST:PORT  address to listen on, loopback only (default 127.0.0.1:6000;\n"
           "                      port 0 picks a free port)\n"
           "  --model N           processor model 0..5 (default 5), by a fitting version text\n"
           "  --version TEXT      the firmware version text itself (up to 14 characters)\n"
           "  --no-aux34          the processor has no AUX3/AUX4 inputs\n"
           "  --drop F            drop this fraction (0..1) of the frames sent\n"
           "  --corrupt F         send this fraction (0..1) of the frames with a bad checksum\n"
           "  --silent            act on commands but send nothing\n"
           "  --close-after N     close the connection after answering N frames\n"
           "  --burst             send the read-back packets back to back (default)\n"
           "  --paced MS          leave MS milliseconds between the packets of one answer\n"
           "  --seed S            seed of the drop and corrupt choices (default 1)\n"
           "  --help              this text\n"
           "\n"
           "Runs until interrupted (Ctrl+C) or terminated.\n";
}

}  // namespace vexo::sim
