#pragma once
// The MD5 digest of a whole file, through the platform's crypto provider, and
// its text form.

#include <string>

#include "core/tpath.h"

class CMD5Digest {
public:
    static constexpr size_t kSize = 16;

    // All zero: no digest.
    CMD5Digest() = default;

    // Fills the digest with the MD5 of the file's bytes; all zero when the
    // file cannot be read or no provider or hash can be had.
    const CMD5Digest& FromFile(const tpath& path);

    // The bytes as the hash object delivered them, byte 0 first.
    const unsigned char* Bytes() const { return m_bytes; }
    std::string ToString() const;

private:
    unsigned char m_bytes[kSize] = {};
};

// The text form of a 16-byte digest: four 32-bit groups in byte order, each as
// eight lower-case hexadecimal digits, so that two digests give the same text
// only when they are equal. The setup-sheet scripts compare these texts.
std::string FormatMD5Digest(const unsigned char* digest);
