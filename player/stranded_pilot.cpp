#include "player/stranded_pilot.h"

Kite::InstanceList<Kite::GameBehaviour> StrandedPilot::strandedPilots{"StrandedPilot.strandedPilots"};
