/*
 * Runs the automatic parameter read-back on the user-interface thread. startReadback asks for
 * EqUser and arms the watchdog. Each watchdog tick either asks again or gives up. The two
 * completion handlers move a finished image from the parser's buffer into the images and the
 * model, and the EqUser completion asks for EqUser2. The parser clears readbackWatchdog on every
 * EqUser packet, so the watchdog only counts silent ticks.
 */
#include "protocol/readback.h"

#include <algorithm>

namespace vexo {

void Readback::startReadback() {
    protocol_.readbackState.store(ReadbackState::Requested);
    commands_.ReadEqUserRequest(false);
    protocol_.followUpSent.store(false);
    link_.setTransferProgress(0);
    // A watchdog count left from an attempt cut short by a lost link would otherwise shorten
    // this attempt's patience.
    protocol_.readbackWatchdog.store(0);
    host_.startTimer(TimerId::Watchdog);
    host_.openProgressWindow();
}

void Readback::watchdogTick() {
    // Until the device information arrives, the count does not advance.
    if (!protocol_.deviceInfoReceived.load()) return;
    // fetch_add returns the old count, so ticks is the count including this tick; the 10th silent
    // tick gives 10 and asks again.
    const int ticks = protocol_.readbackWatchdog.fetch_add(1) + 1;
    if (std::find(std::begin(kRetryTicks), std::end(kRetryTicks), ticks) != std::end(kRetryTicks)) {
        commands_.ReadEqUserRequest(false);
        protocol_.followUpSent.store(false);
        link_.setTransferProgress(0);
    }
    // With kGiveUpTicks 40, the 41st silent tick gives up; the count is reset for the next
    // attempt.
    if (ticks > kGiveUpTicks) {
        link_.setTransferProgress(1000);
        host_.stopTimer(TimerId::Watchdog);
        protocol_.readbackWatchdog.store(0);
        host_.showMessage(MessageKind::ImportFailed, true);
    }
}

ModelChanges Readback::completeEqUserReadback(ReadbackBuffer& received) {
    host_.stopTimer(TimerId::Watchdog);
    received.takeEqUser(images_.eqUser, images_.eqUserShadow);
    const ModelChanges changes = applyEqUser(images_.eqUser, model_);
    commands_.ReadEqUser2Request();
    // Each retry and each start clears followUpSent, so FollowUpRequest goes once per request
    // round even if EqUser completes twice.
    if (!protocol_.followUpSent.load()) {
        protocol_.followUpSent.store(true);
        commands_.FollowUpRequest();
    }
    return changes;
}

ModelChanges Readback::completeEqUser2Readback(ReadbackBuffer& received) {
    received.takeEqUser2(images_.eqUser2, images_.eqUser2Shadow);
    const ModelChanges changes = applyEqUser2(images_.eqUser2, model_);
    host_.startTimer(TimerId::Sync);
    return changes;
}

}  // namespace vexo
