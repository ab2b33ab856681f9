#pragma once
// Adds single values as detail channels to a channel block of a details or
// setup-sheet layer. The channel's descriptor is the layer's one of that
// name, made (and added to the layer) when there is none; existing channels
// of the name are the block's affair.

#include <string>

#include "core/tstring.h"

class CChannelBlock;

// A unit the profile's quantities do not know is logged (warning 1012) and
// the value kept without unit. The decimal places go on the descriptor
// itself, replacing a user override.
void AddNumericDetailValue(CChannelBlock* block, const std::string& name, double value, const std::string& unit,
                           int places);
void AddStringDetailValue(CChannelBlock* block, const std::string& name, const tstring& text);
