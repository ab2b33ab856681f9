/*
 * Computes the MD5 digest of a file through the Windows CryptoAPI and formats it as hexadecimal
 * text. FromFile opens a provider context, a hash object and the file in turn, feeds the file to
 * the hash in blocks and copies the finished value into the object. A failure at one of these
 * steps leaves the digest all zeros.
 */
#include "core/MD5Digest.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstdarg>
#include <cstring>

#include "platform/Handles.h"

namespace {

constexpr wchar_t kProviderName[] = L"Microsoft Base Cryptographic Provider v1.0";

class CryptContext {
public:
    CryptContext()
    {
        // Hashing needs no stored keys, so the context is opened without a key container. A zero
        // handle marks failure, which CryptHash and the destructor test for.
        if (!CryptAcquireContextW(&m_handle, nullptr, kProviderName, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) m_handle = 0;
    }
    ~CryptContext()
    {
        if (m_handle) CryptReleaseContext(m_handle, 0);
    }
    CryptContext(const CryptContext&) = delete;
    CryptContext& operator=(const CryptContext&) = delete;
    HCRYPTPROV Get() const { return m_handle; }

private:
    HCRYPTPROV m_handle = 0;
};

class CryptHash {
public:
    explicit CryptHash(const CryptContext& context)
    {
        if (!context.Get() || !CryptCreateHash(context.Get(), CALG_MD5, 0, 0, &m_handle)) m_handle = 0;
    }
    ~CryptHash()
    {
        if (m_handle) CryptDestroyHash(m_handle);
    }
    CryptHash(const CryptHash&) = delete;
    CryptHash& operator=(const CryptHash&) = delete;
    HCRYPTHASH Get() const { return m_handle; }

private:
    HCRYPTHASH m_handle = 0;
};

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const tstring& path)
        // The spreadsheet program keeps its workbook open while scripts ask.
        : m_handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr))
    {
    }
    bool IsOpen() const { return !m_handle.IsNull(); }
    HANDLE Get() const { return m_handle.Handle(); }

private:
    platform::FileHandle m_handle;
};

// Hashes the file's bytes; a read error ends the data like the end of the file.
bool HashFile(const CryptHash& hash, const ReadOnlyFile& file)
{
    unsigned char buffer[4096];
    DWORD read = 0;
    // At the end of a file ReadFile succeeds with zero bytes read, so both conditions are needed
    // to stop the loop.
    while (ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        if (!CryptHashData(hash.Get(), buffer, read, 0)) return false;
    }
    return true;
}

// The bytes 01 02 03 04 become 0x01020304, so printing the word in hexadecimal shows them in their
// stored order.
uint32_t BigEndianWord(const unsigned char* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

} // namespace

const CMD5Digest& CMD5Digest::FromFile(const tpath& path)
{
    // Cleared first so that an early return cannot leave the digest of a previously read file.
    std::memset(m_bytes, 0, sizeof(m_bytes));
    if (!path.Exists()) return *this;
    const CryptContext context;
    // Declared after the context so that it is destroyed first; the hash must go before the
    // provider it was created from.
    const CryptHash hash(context);
    if (!hash.Get()) return *this;
    const ReadOnlyFile file(path.GetString());
    if (!file.IsOpen() || !HashFile(hash, file)) return *this;
    unsigned char value[kSize];
    DWORD size = sizeof(value);
    // Reading the value finishes the hash, so no more data can be added. An empty file also gets
    // here and yields MD5's value for no data, not zeros.
    if (CryptGetHashParam(hash.Get(), HP_HASHVAL, value, &size, 0) && size == kSize)
        std::memcpy(m_bytes, value, kSize);
    return *this;
}

std::string CMD5Digest::ToString() const
{
    return FormatMD5Digest(m_bytes);
}

std::string FormatMD5Digest(const unsigned char* digest)
{
    // Each word is padded to eight digits, so leading zeros survive and the text has 32 lower-case
    // digits.
    return FormatNarrow("%08lx%08lx%08lx%08lx", static_cast<unsigned long>(BigEndianWord(digest)),
                        static_cast<unsigned long>(BigEndianWord(digest + 4)),
                        static_cast<unsigned long>(BigEndianWord(digest + 8)),
                        static_cast<unsigned long>(BigEndianWord(digest + 12)));
}
