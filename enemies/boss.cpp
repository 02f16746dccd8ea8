#include "enemies/boss.h"

Kite::InstanceList<Kite::GameBehaviour> Boss::bosses{"Boss.bosses"};
