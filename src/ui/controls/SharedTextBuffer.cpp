#include "SharedTextBuffer.h"

#include <algorithm>
#include <vector>

wchar_t* SharedTextBuffer(size_t length)
{
    thread_local std::vector<wchar_t> buffer;
    if (buffer.size() < length + 1) buffer.resize(length + 1);
    std::fill(buffer.begin(), buffer.end(), L'\0');
    return buffer.data();
}
