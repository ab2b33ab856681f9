#pragma once
// The units of a quantity as hints and messages list them:
// "[m/s], [km/h], [mph]".

#include "core/tstring.h"

class IQuantity;

tstring ListQuantityUnits(IQuantity* quantity);
