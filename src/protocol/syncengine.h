#pragma once

#include <cstddef>

#include "link/linkstate.h"
#include "model/parametermodel.h"
#include "protocol/commandsender.h"
#include "protocol/consolehost.h"
#include "protocol/imageset.h"
#include "protocol/protocolstate.h"
#include "protocol/readback.h"
#include "protocol/statusupdate.h"

namespace vexo {

// A fixed range of an image written by one chunk command.
struct Chunk {
    size_t offset;
    size_t length;
    bool operator==(const Chunk&) const = default;
};

// EqUser: 43 chunks covering the image without gaps: 0/55, then 56k-1/56 for k = 1..41, and
// 2351/20 last.
inline constexpr int kEqUserChunks = 43;
constexpr Chunk eqUserChunk(int k) {
    if (k == 0) return {0, 55};
    if (k == kEqUserChunks - 1) return {2351, 20};
    return {56 * size_t(k) - 1, 56};
}
// EqUser2: 8 chunks, 56 bytes from 56k for k = 0..6 and 392/13 last.
inline constexpr int kEqUser2Chunks = 8;
constexpr Chunk eqUser2Chunk(int k) {
    return k == kEqUser2Chunks - 1 ? Chunk{392, 13} : Chunk{56 * size_t(k), 56};
}

// The timer work of the main window: the information poll (10 ms), the synchronisation of the
// model with the processor (100 ms) and the status displays (300 ms).
// All functions: user-interface thread only.
class SyncEngine {
  public:
    static constexpr int kPollTicks = 30;     // DeviceInfoRequest every 30th 10 ms tick
    static constexpr int kUpdatedTicks = 13;  // "Updated" goes on the tick after the 13th

    SyncEngine(ParameterModel& model, LinkState& link, ProtocolState& protocol, ImageSet& images,
               CommandSender& commands, Readback& readback, ConsoleHost& host)
        : model_(model),
          link_(link),
          protocol_(protocol),
          images_(images),
          commands_(commands),
          readback_(readback),
          host_(host) {}

    // Timer 2: while a link is connected, queues DeviceInfoRequest on the first tick and every
    // 30th after; while none is, forgets the device information and the read-back. Then starts
    // the read-back when the device information has arrived and none has been started.
    void pollTick();

    // Timer 10: rebuilds both images from the model and queues, for each, the first chunk whose
    // bytes differ from the shadow (copying them into the shadow first); then StoreSlotCommand
    // when a save to a slot asked for it. At most three frames per tick.
    void syncTick();

    // Timer 11: what the status displays must show now. Posts UsbLost (1140) when the console
    // goes from connected (on either link) to disconnected.
    StatusUpdate statusTick();

    // Forgets the connection: the poll counter, the device information and the read-back
    // state, so the next connection shows the version again and runs a new read-back. Done by
    // pollTick on every tick without a link and by the USB removal handler at once (a device
    // found again before the next tick would otherwise never be read back).
    void forgetConnection();

    // A save to a device slot: the next syncTick queues StoreSlotCommand after its chunks.
    void requestStore() { storeRequest_ = true; }
    bool storeRequested() const { return storeRequest_; }
    int infoPollCounter() const { return infoPollCounter_; }

  private:
    template <size_t N, typename ChunkOf, typename Write>
    void writeFirstChangedChunk(const std::array<uint8_t, N>& image, std::array<uint8_t, N>& shadow,
                                int chunks, ChunkOf chunkOf, Write write);

    ParameterModel& model_;
    LinkState& link_;
    ProtocolState& protocol_;
    ImageSet& images_;
    CommandSender& commands_;
    Readback& readback_;
    ConsoleHost& host_;

    int infoPollCounter_ = 0;
    bool storeRequest_ = false;
    int shownSaveSlot_ = 0;
    int shownCurrentSlot_ = 0;
    bool shownConnected_ = false;
    UpgradeText shownUpgrade_ = UpgradeText::None;
    int updatedShownTicks_ = 0;
};

}  // namespace vexo
