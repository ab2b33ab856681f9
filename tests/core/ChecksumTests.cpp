/*
 * Checks CRC-32 and MD5 against fixed results, for data in memory, data fed in pieces and files on
 * disk. File contents come from a repeatable byte pattern, so the expected digests can be
 * constants. A file that can't be read must give the all-zero digest, which differs from the
 * digest of an empty file.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "core/Crc32.h"
#include "core/MD5Digest.h"

namespace {

std::string PatternBytes(size_t count)
{
    std::string bytes(count, '\0');
    // The bytes run 7, 38, 69 and so on, and repeat after 256. The digests below are tied to this
    // formula, so changing it invalidates them.
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return bytes;
}

std::string Hex(const unsigned char* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

TEST(Checksums, Crc32)
{
    struct Case { std::string bytes; uint32_t crc; } cases[] = {
        {"", 0u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(1, '\0'), 0xD202EF8Du},
    };
    for (const auto& c : cases) EXPECT_EQ(Crc32(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes;

    const std::string digits = "123456789";
    // Crc32Update neither sets the start value nor inverts the result, so a caller working in
    // pieces does both. Split as 4 and 5 bytes, the sum must equal the one-call result above.
    uint32_t running = 0xFFFFFFFFu;
    running = Crc32Update(running, digits.data(), 4);
    running = Crc32Update(running, digits.data() + 4, 5);
    EXPECT_EQ(~running, 0xCBF43926u);
}

// Digests of the pattern files computed independently with a one-shot MD5.
TEST(Checksums, FileDigestsMatchOneShotMD5)
{
    struct Case { size_t size; const char* digest; const char* text; } cases[] = {
        {0, "d41d8cd98f00b204e9800998ecf8427e", "d41d8cd98f00b204e9800998ecf8427e"},
        {255, "386e25b53c06ea1baeedfe1a98fad030", "386e25b53c06ea1baeedfe1a98fad030"},
        {256, "fa38300ddda3160b19b8daa005c7cdb8", "fa38300ddda3160b19b8daa005c7cdb8"},
        {511, "374332fb6c54c33860a06b681223da83", "374332fb6c54c33860a06b681223da83"},
        {5000, "737e8d6936eb9eea5a227f693aa115a1", "737e8d6936eb9eea5a227f693aa115a1"},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        const std::wstring file = temp.WriteFile(L"data" + std::to_wstring(c.size) + L".bin", PatternBytes(c.size));
        CMD5Digest digest;
        // FromFile returns the digest object, so Bytes can be chained to it, and ToString then
        // reads the same result.
        EXPECT_EQ(Hex(digest.FromFile(tpath(file)).Bytes(), CMD5Digest::kSize), c.digest) << c.size;
        EXPECT_EQ(digest.ToString(), c.text) << c.size;
    }
}

TEST(Checksums, MissingFileGivesTheZeroDigest)
{
    TempFolder temp;
    CMD5Digest digest;
    // A good file is read first, so the zeros below prove that a failed read clears the earlier
    // digest.
    digest.FromFile(tpath(temp.WriteFile(L"some.bin", "abc")));
    digest.FromFile(tpath(temp.File(L"missing.bin")));
    EXPECT_EQ(Hex(digest.Bytes(), CMD5Digest::kSize), std::string(32, '0'));
    EXPECT_EQ(digest.ToString(), std::string(32, '0'));
    EXPECT_EQ(CMD5Digest().ToString(), std::string(32, '0'));
    // A folder's path exists but can't be read as a file, and counts as a failure too.
    EXPECT_EQ(CMD5Digest().FromFile(tpath(temp.Path())).ToString(), std::string(32, '0'));
}

TEST(Checksums, TextFormPrintsEachGroupWithAllEightDigits)
{
    const unsigned char digest[16] = {0x00, 0x0A, 0xBC, 0xDE, 0x01, 0x23, 0x45, 0x67,
                                      0x89, 0xAB, 0xCD, 0xEF, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(FormatMD5Digest(digest), "000abcde0123456789abcdef00000001");
    // Two digests that a shortened form would print alike stay apart.
    const unsigned char a[16] = {0x01, 0x23, 0x45, 0x67, 0x00, 0x00, 0x89, 0xAB};
    // Without leading zeros, a would print as 1234567, 89ab, 0, 0 and b as 12345, 6789ab, 0, 0:
    // both 123456789ab00.
    const unsigned char b[16] = {0x00, 0x01, 0x23, 0x45, 0x00, 0x67, 0x89, 0xAB};
    EXPECT_NE(FormatMD5Digest(a), FormatMD5Digest(b));
}

} // namespace
