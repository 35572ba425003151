// The player character's status component: a marker the combat component keeps a reference to; it has
// no fields and no behaviour of its own.
#pragma once
#include "ombrix/core/component.h"

namespace dreamweave {

class PlayerStatu : public ombrix::Component {};

}  // namespace dreamweave
