#pragma once
// The enumerator every automation collection of the system hands out from
// _NewEnum.

#include "platform/com/EnumVariant.h"

using CEnumVariant = platform::EnumVariant;
