#pragma once

#include "model/deviceimages.h"

namespace vexo {

// The two parameter images built from the model and their shadows, the bytes the processor is
// believed to hold. Written only on the user-interface thread: by the synchronisation tick and
// by the handlers that complete a read-back.
struct ImageSet {
    EqUserImage eqUser{};
    EqUserImage eqUserShadow{};
    EqUser2Image eqUser2{};
    EqUser2Image eqUser2Shadow{};
};

}  // namespace vexo
