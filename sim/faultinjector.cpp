/*
 * Decides the fate of each outgoing frame on one simulated link: paced, dropped, corrupted or
 * sent. It also counts received frames to tell when the connection must close. Random choices come
 * from a seeded generator.
 */
#include "sim/faultinjector.h"

namespace vexo::sim {

FaultInjector::FaultInjector(const FaultOptions& options)
    : options_(options), rngState_(options.seed), silent_(options.silent) {}

double FaultInjector::draw() {
    uint64_t z = (rngState_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits scaled by 2^-53 give at most (2^53-1)/2^53, so the result stays below 1.
    return double(z >> 11) * 0x1.0p-53;
}

bool FaultInjector::sendReplies(const std::vector<std::vector<uint8_t>>& replies,
                                const SendFrame& send, const Wait& wait) {
    for (size_t i = 0; i < replies.size(); ++i) {
        // The wait comes only between replies, never before the first.
        if (i > 0 && options_.pace.count() > 0 && !wait(options_.pace)) return false;
        // While silent, no draws are made, so the drop and corrupt pattern resumes where it
        // stopped.
        if (silent_.load()) continue;
        // Both draws are made for every frame so that one option does not shift the other's
        // pattern.
        const bool drop = draw() < options_.dropFraction;
        const bool corrupt = draw() < options_.corruptFraction;
        if (drop) {
            ++dropped_;
            continue;
        }
        if (!send(replies[i], corrupt)) return false;
        ++sent_;
        if (corrupt) ++corrupted_;
    }
    return true;
}

bool FaultInjector::frameReceived() {
    ++framesThisConnection_;
    // With closeAfter 3, the third frame returns true; with 0 it never does.
    return options_.closeAfter != 0 && framesThisConnection_ >= options_.closeAfter;
}

void FaultInjector::newConnection() { framesThisConnection_ = 0; }

}  // namespace vexo::sim
