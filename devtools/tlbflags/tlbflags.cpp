// tlbflags: marks the dual dispatch interfaces of a type library as OLE
// automation interfaces. Runs on the build machine after widl, which writes
// the dispatch side of a dual interface with the dual and dispatchable flags
// only; clients that read the type flags expect the automation flag there too
// (it is implied by dual, and set on the interface side already).
//
//   tlbflags <file.tlb>
//
// The file is changed in place. It is the type library format widl writes:
// a header beginning "MSFT" with the number of type descriptions at 0x20 and
// a flag word at 0x14 whose bit 0x100 adds one word to the 0x54-byte header;
// then one offset per description, then the segment directory, whose first
// entry gives the offset of the descriptions themselves: 0x64 bytes each,
// the kind in the low four bits of their first word, the type flags at 0x30.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMagic = 0x5446534D;  // "MSFT"
constexpr uint32_t kHeaderSize = 0x54;
constexpr uint32_t kHelpDllFlag = 0x100;
constexpr uint32_t kDescriptionSize = 0x64;
constexpr uint32_t kFlagsOffset = 0x30;
constexpr uint32_t kDispatchKind = 4;       // TKIND_DISPATCH
constexpr uint32_t kDualFlag = 0x40;        // TYPEFLAG_FDUAL
constexpr uint32_t kAutomationFlag = 0x100; // TYPEFLAG_FOLEAUTOMATION

class TypeLibraryImage {
public:
    explicit TypeLibraryImage(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

    bool Has(uint32_t offset) const { return offset <= m_bytes.size() && m_bytes.size() - offset >= 4; }
    uint32_t Word(uint32_t offset) const
    {
        return uint32_t(m_bytes[offset]) | uint32_t(m_bytes[offset + 1]) << 8 | uint32_t(m_bytes[offset + 2]) << 16 |
               uint32_t(m_bytes[offset + 3]) << 24;
    }
    void SetWord(uint32_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i) m_bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

// Sets the automation flag on every dual dispatch description; the number
// changed, or -1 with a message when the file is not a type library.
int MarkDualDispatchInterfaces(TypeLibraryImage& image, std::string& error)
{
    if (!image.Has(kHeaderSize) || image.Word(0) != kMagic) {
        error = "not a type library";
        return -1;
    }
    const uint32_t count = image.Word(0x20);
    const uint64_t directory = kHeaderSize + ((image.Word(0x14) & kHelpDllFlag) ? 4 : 0) + 4ull * count;
    if (count > image.Bytes().size() / kDescriptionSize || !image.Has(static_cast<uint32_t>(directory))) {
        error = "truncated type library";
        return -1;
    }
    const uint32_t table = image.Word(static_cast<uint32_t>(directory));
    if (table > image.Bytes().size() || (image.Bytes().size() - table) / kDescriptionSize < count) {
        error = "type descriptions outside the file";
        return -1;
    }
    int changed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = table + kDescriptionSize * i;
        const uint32_t flags = image.Word(entry + kFlagsOffset);
        if ((image.Word(entry) & 0xF) != kDispatchKind || !(flags & kDualFlag) || (flags & kAutomationFlag)) continue;
        image.SetWord(entry + kFlagsOffset, flags | kAutomationFlag);
        ++changed;
    }
    return changed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tlbflags <file.tlb>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tlbflags: cannot read %s\n", argv[1]);
        return 1;
    }
    TypeLibraryImage image(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
    in.close();
    std::string error;
    if (MarkDualDispatchInterfaces(image, error) < 0) {
        std::fprintf(stderr, "tlbflags: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.Bytes().data()), static_cast<std::streamsize>(image.Bytes().size()));
    if (!out.flush()) {
        std::fprintf(stderr, "tlbflags: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
