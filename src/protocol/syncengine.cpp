/*
 * Runs the main window's three timer jobs against the shared protocol state. pollTick keeps asking
 * for device information and starts one read-back once it has arrived. syncTick turns the model
 * into images and writes at most one changed chunk per image per tick, comparing against the
 * shadows that the read-back filled. statusTick compares its own record of what is shown with the
 * current state and reports only the differences.
 */
#include "protocol/syncengine.h"

namespace vexo {

void SyncEngine::pollTick() {
    if (link_.anyConnected()) {
        if (infoPollCounter_ == 0) commands_.DeviceInfoRequest();
        // The counter cycles 0..29, so requests go on ticks 1, 31, 61 and so on.
        infoPollCounter_ = (infoPollCounter_ + 1) % kPollTicks;
    } else {
        forgetConnection();
    }
    // After forgetConnection the state is Idle and the flag false, so a read-back waits for a new
    // DeviceInfoReply; startReadback sets Requested, so it starts once.
    if (protocol_.readbackState.load() == ReadbackState::Idle &&
        protocol_.deviceInfoReceived.load()) {
        readback_.startReadback();
    }
}

void SyncEngine::forgetConnection() {
    infoPollCounter_ = 0;
    protocol_.deviceInfoReceived.store(false);
    protocol_.mediaVersionReceived.store(false);
    protocol_.readbackState.store(ReadbackState::Idle);
}

template <size_t N, typename ChunkOf, typename Write>
void SyncEngine::writeFirstChangedChunk(const std::array<uint8_t, N>& image,
                                        std::array<uint8_t, N>& shadow, int chunks, ChunkOf chunkOf,
                                        Write write) {
    for (int k = 0; k < chunks; ++k) {
        const Chunk c = chunkOf(k);
        bool changed = false;
        // Differing bytes are copied into the shadow during the scan, so the chunk is written once
        // with all its changes.
        for (size_t i = c.offset; i < c.offset + c.length; ++i) {
            if (image[i] != shadow[i]) {
                shadow[i] = image[i];
                changed = true;
            }
        }
        if (changed) {
            write(c);
            // Stops at the first changed chunk: edits in chunks 3 and 7 go out on two consecutive
            // ticks.
            return;
        }
    }
}

void SyncEngine::syncTick() {
    buildEqUser(model_, images_.eqUser);
    writeFirstChangedChunk(images_.eqUser, images_.eqUserShadow, kEqUserChunks, eqUserChunk,
                           [this](Chunk c) { commands_.WriteEqUserChunk(c.offset, c.length); });
    buildEqUser2(model_, images_.eqUser2);
    writeFirstChangedChunk(images_.eqUser2, images_.eqUser2Shadow, kEqUser2Chunks, eqUser2Chunk,
                           [this](Chunk c) { commands_.WriteEqUser2Chunk(c.offset, c.length); });
    // Queued after this tick's chunk writes; clearing the flag sends one store per request.
    if (storeRequest_) {
        storeRequest_ = false;
        commands_.StoreSlotCommand();
    }
}

StatusUpdate SyncEngine::statusTick() {
    StatusUpdate u;
    const int saveSlot = protocol_.reportedSaveSlot.load();
    if (saveSlot != shownSaveSlot_) {
        shownSaveSlot_ = saveSlot;
        // Slot 0 shows as 1.
        u.saveMode = saveSlot + 1;
    }
    const int currentSlot = protocol_.currentSlot.load();
    if (currentSlot != shownCurrentSlot_) {
        shownCurrentSlot_ = currentSlot;
        u.currentMode = currentSlot + 1;
    }
    const int source = model_.inputSource.load();
    if (source != model_.shownInputSource) {
        model_.shownInputSource = source;
        u.inputSource = source;
    }
    // The link display shows a processor connected on either link.
    const bool connected = link_.anyConnected();
    if (connected != shownConnected_) {
        shownConnected_ = connected;
        u.connected = connected;
        // UsbLost is posted only on the connected-to-disconnected transition; starting
        // disconnected posts nothing.
        if (!connected) {
            host_.post(ConsoleMessage::UsbLost);
            u.usbLostPosted = true;
        }
    }
    if (link_.upgradeActive()) {
        if (shownUpgrade_ != UpgradeText::Updating) {
            shownUpgrade_ = UpgradeText::Updating;
            u.upgradeText = UpgradeText::Updating;
        }
    } else if (shownUpgrade_ == UpgradeText::Updating) {
        shownUpgrade_ = UpgradeText::Updated;
        updatedShownTicks_ = 0;
        u.upgradeText = UpgradeText::Updated;
    } else if (shownUpgrade_ == UpgradeText::Updated && ++updatedShownTicks_ > kUpdatedTicks) {
        shownUpgrade_ = UpgradeText::None;
        updatedShownTicks_ = 0;
        u.upgradeText = UpgradeText::None;
    }
    return u;
}

}  // namespace vexo
