#pragma once

// A ConsoleCore with a test host and window on the test thread, its parser threads not
// started: tests hand payloads to the parsers directly and read what reached the send rings.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "model/parametermodel.h"
#include "protocol/consolecore.h"
#include "support/testsupport.h"
#include "testhost.h"
#include "testwindow.h"

namespace vexo::test {

// Takes every frame queued so far and returns each payload as hex ("0F 4B FF"), USB ring
// first, then the TCP ring.
inline std::vector<std::string> takeSent(ConsoleCore& core) {
    std::vector<std::string> out;
    while (const UsbReport* r = core.hidSendRing().front()) {
        const auto p = usbReportPayload(*r);
        out.push_back(p ? hex(*p) : "bad report");
        core.hidSendRing().pop();
    }
    while (const TcpSendSlot* s = core.tcpSendRing().front()) {
        out.push_back(s->length >= 3 ? hex(std::span(s->bytes).subspan(2, s->length - 3))
                                     : "bad frame");
        core.tcpSendRing().pop();
    }
    return out;
}

// The first `n` bytes of each payload in `sent`.
inline std::vector<std::string> heads(const std::vector<std::string>& sent, size_t n) {
    std::vector<std::string> out;
    for (const std::string& s : sent) out.push_back(s.substr(0, std::min(s.size(), 3 * n - 1)));
    return out;
}

// A read-back packet: code, index, data.
inline std::vector<uint8_t> packet(uint8_t code, int index, std::span<const uint8_t> data) {
    std::vector<uint8_t> p(2 + data.size());
    p[0] = code;
    p[1] = uint8_t(index);
    std::copy(data.begin(), data.end(), p.begin() + 2);
    return p;
}

class CoreTest : public ::testing::Test {
  protected:
    explicit CoreTest(int uiLanguageId = 1033)
        : core(model, host, ConsoleCore::Options{uiLanguageId, kParserPace}) {
        resetToDefaults(model);
    }

    void parse(Transport t, std::string_view payloadHex) { parse(t, bytes(payloadHex)); }
    void parse(Transport t, const std::vector<uint8_t>& payload) {
        core.parser(t).parse(payload);
        host.pump();
    }
    void parseUsb(std::string_view payloadHex) { parse(Transport::Usb, payloadHex); }

    EventLog log;
    TestHost host{log};
    ParameterModel model;
    ConsoleCore core;
    TestWindow window{core, host};
};

}  // namespace vexo::test
