#pragma once
// Texts that name details of a log between apostrophes ('Venue' lap): each
// reference is replaced by the detail's value text.

#include "core/tstring.h"

class CChannelBlock;

// Unknown names, channels that are no details and references never closed
// are dropped.
tstring ExpandDetailReferences(const tstring& text, CChannelBlock* details);
