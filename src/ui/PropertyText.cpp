#include "PropertyText.h"

#include <cstdarg>

#include "core/tstring.h"

namespace property_text {

std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    FormatToBuffer(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

} // namespace property_text
