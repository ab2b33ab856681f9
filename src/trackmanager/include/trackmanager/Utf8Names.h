#pragma once
// Names cut to a field of fixed size in UTF-8 without splitting a character.

#include <string>

#include "core/tstring.h"

// The longest start of the UTF-8 text that fits maxBytes and ends on a whole
// character.
std::string Utf8Prefix(const std::string& utf8, size_t maxBytes);
std::string Utf8Prefix(const tstring& text, size_t maxBytes);
