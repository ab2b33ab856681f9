#pragma once
// The buffer through which the edits and combo boxes read their texts: it
// grows to the longest text read and is never shrunk, so reads allocate
// nothing once it is large enough. One per thread (controls are read on the
// thread that owns their windows).

#include <cstddef>

// A buffer of at least length + 1 characters, all zero.
wchar_t* SharedTextBuffer(size_t length);
