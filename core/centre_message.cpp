// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/centre_message.h"

namespace Kite {

SingleInstance<CentreMessage> CentreMessage::current{"CentreMessage.current"};

}  // namespace Kite
