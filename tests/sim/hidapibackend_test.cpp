#include "link/hidapibackend.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

// No processor exists on this machine; what can be checked is that the backend fails
// cleanly where nothing is there.
TEST(HidapiBackend, OpeningAPathWithoutADeviceFails) {
    HidapiBackend backend;
    EXPECT_EQ(backend.open("/dev/hidraw-vexo-does-not-exist"), nullptr);
    EXPECT_EQ(backend.open(""), nullptr);
    for (const auto& info : backend.enumerate()) EXPECT_FALSE(info.path.empty());
}

}  // namespace
}  // namespace vexo
