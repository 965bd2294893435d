#pragma once

#include "link/linkstate.h"
#include "model/modelchanges.h"
#include "model/parametermodel.h"
#include "protocol/commandsender.h"
#include "protocol/consolehost.h"
#include "protocol/imageset.h"
#include "protocol/protocolstate.h"
#include "protocol/readbackbuffer.h"

namespace vexo {

// The user-interface half of the parameter read-back that follows every connection: its
// start, its watchdog, and the window's handlers that complete each image.
// All functions: user-interface thread only.
class Readback {
  public:
    static constexpr int kRetryTicks[] = {10, 20, 30};  // 1, 2, 3 s without an EqUser packet
    static constexpr int kGiveUpTicks = 40;             // "Import failed" on the tick above

    Readback(LinkState& link, ProtocolState& protocol, ParameterModel& model, ImageSet& images,
             CommandSender& commands, ConsoleHost& host)
        : link_(link),
          protocol_(protocol),
          model_(model),
          images_(images),
          commands_(commands),
          host_(host) {}

    // Starts the automatic read-back: state requested, ReadEqUserRequest(255), followUpSent
    // cleared, progress 0, watchdog timer started, progress window opened (modal in the
    // application). The watchdog count starts again from 0 too.
    void startReadback();

    // One step of the 100 ms watchdog timer, only while the device information has arrived:
    // re-requests after 1, 2 and 3 s without an EqUser packet; above 4 s sets the progress to
    // 1000 (closing the progress window), stops the timer and shows "Import failed".
    void watchdogTick();

    // Handler of EqUserRead (1139), while the parser waits: stops the watchdog, copies the
    // received packets into EqUser and its shadow, converts the image into the model, queues
    // ReadEqUser2Request and, once per automatic read-back, FollowUpRequest. Returns what the
    // window must repaint.
    ModelChanges completeEqUserReadback(ReadbackBuffer& received);

    // Handler of EqUser2Read (1135), while the parser waits: copies the received packets into
    // EqUser2 and its shadow, converts it into the model and starts the synchronisation timer.
    ModelChanges completeEqUser2Readback(ReadbackBuffer& received);

  private:
    LinkState& link_;
    ProtocolState& protocol_;
    ParameterModel& model_;
    ImageSet& images_;
    CommandSender& commands_;
    ConsoleHost& host_;
};

}  // namespace vexo
