#pragma once

#include <cstdint>

namespace vexo {

// What a model operation changed, so that the user interface repaints exactly that.
// Channel fields are bitmasks: bit n = channel n (CH1 = bit 0).
struct ModelChanges {
    uint16_t delay = 0;      // channelDelay
    uint16_t output = 0;     // channelAtten and the channel's mute bit
    uint16_t phase = 0;      // the channel's bit of phaseInvertMask
    uint16_t bands = 0;      // any band frequency, gain or Q
    uint16_t crossover = 0;  // cutoffs, types or slopes
    uint16_t routing = 0;    // routingMask
    bool master = false;     // masterAtten and the master mute bit
    bool highLevelMix = false;
    bool inputVolumes = false;
    bool everything = false;  // a reset: repaint all controls and the graph

    bool any() const {
        return everything || master || highLevelMix || inputVolumes ||
               (delay | output | phase | bands | crossover | routing) != 0;
    }
    bool channelChanged(int channel) const {
        const uint16_t bit = uint16_t(1u << channel);
        return everything || ((delay | output | phase | bands | crossover | routing) & bit) != 0;
    }
    ModelChanges& operator|=(const ModelChanges& o) {
        delay |= o.delay;
        output |= o.output;
        phase |= o.phase;
        bands |= o.bands;
        crossover |= o.crossover;
        routing |= o.routing;
        master = master || o.master;
        highLevelMix = highLevelMix || o.highLevelMix;
        inputVolumes = inputVolumes || o.inputVolumes;
        everything = everything || o.everything;
        return *this;
    }
    static ModelChanges all() {
        ModelChanges c;
        c.delay = c.output = c.phase = c.bands = c.crossover = c.routing = 0x0FFF;
        c.master = c.highLevelMix = c.inputVolumes = c.everything = true;
        return c;
    }
};

}  // namespace vexo
