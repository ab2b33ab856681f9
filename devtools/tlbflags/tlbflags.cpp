// tlbflags: finishes a type library widl wrote. Runs on the build machine
// after widl.
// - It marks the dual dispatch interfaces as OLE automation interfaces: widl
//   writes the dispatch side of a dual interface with the dual and
//   dispatchable flags only; clients that read the type flags expect the
//   automation flag there too (it is implied by dual, and set on the
//   interface side already).
// - It writes the text constants of modules, which widl leaves out (it
//   writes each module empty): given the interface files that declare the
//   modules, every line `const char* Name = "value";` inside
//   `module Name { ... };` becomes a constant of that module's description.
//
//   tlbflags <file.tlb> [<file.idl>...]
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
#include <regex>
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
    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }
    // Appends the bytes, padded to a word with the format's filler "W";
    // their offset.
    uint32_t Append(const std::vector<unsigned char>& bytes)
    {
        const uint32_t at = Size();
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        while (m_bytes.size() % 4) m_bytes.push_back('W');
        return at;
    }
    // Moves the segment to the end of the file, so that it can grow there.
    void MoveSegmentToEnd(uint32_t entry)
    {
        const uint32_t offset = Word(entry), length = Word(entry + 4);
        std::vector<unsigned char> bytes;
        if (offset != 0xFFFFFFFFu && length) bytes.assign(m_bytes.begin() + offset, m_bytes.begin() + offset + length);
        SetWord(entry, Append(bytes));
        SetWord(entry + 4, static_cast<uint32_t>(bytes.size()));
    }
    // Appends to the segment last moved to the end; the offset within it.
    uint32_t AppendToSegment(uint32_t entry, const std::vector<unsigned char>& bytes)
    {
        const uint32_t within = Word(entry + 4);
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        while ((within + bytes.size()) % 4 && m_bytes.size() % 4) m_bytes.push_back('W');
        SetWord(entry + 4, Size() - Word(entry));
        return within;
    }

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

struct Constant {
    std::string name;
    std::string value;
};

struct Module {
    std::string name;
    std::vector<Constant> constants;
};

// The modules of the interface files with their text constants.
std::vector<Module> ReadModules(const std::vector<std::string>& files, std::string& error)
{
    static const std::regex start(R"(^\s*module\s+([A-Za-z_]\w*))");
    static const std::regex constant(R"re(^\s*const\s+char\s*\*\s*([A-Za-z_]\w*)\s*=\s*"([^"\\]*)"\s*;)re");
    static const std::regex end(R"(^\s*\}\s*;)");
    std::vector<Module> modules;
    for (const std::string& file : files) {
        std::ifstream in(file);
        if (!in) {
            error = "cannot read " + file;
            return {};
        }
        std::string line;
        bool inside = false;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!inside && std::regex_search(line, match, start)) {
                modules.push_back({match[1], {}});
                inside = true;
            } else if (inside && std::regex_search(line, match, constant)) {
                modules.back().constants.push_back({match[1], match[2]});
            } else if (inside && std::regex_search(line, match, end)) {
                inside = false;
            }
        }
    }
    return modules;
}

constexpr uint32_t kModuleKind = 2;          // TKIND_MODULE
constexpr uint32_t kSegmentEntrySize = 16;
constexpr uint32_t kNameTableSegment = 7;
constexpr uint32_t kCustomDataSegment = 11;
constexpr uint32_t kNameOffset = 0x34;
constexpr uint32_t kMemberOffset = 0x04;
constexpr uint32_t kElementCount = 0x18;
constexpr uint32_t kStringType = 0x80080008; // VT_BSTR, written in place
constexpr uint32_t kConstantKind = 2;        // VAR_CONST
constexpr uint32_t kVarRecordSize = 0x14;
constexpr uint32_t kVarDescSize = 0x34;
constexpr uint32_t kFirstVarId = 0x40000000;

void PutWord(std::vector<unsigned char>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The name of the name-table entry at that offset.
std::string NameAt(const TypeLibraryImage& image, uint32_t table, uint32_t offset)
{
    const uint32_t at = table + offset;
    if (!image.Has(at + 8)) return {};
    const uint32_t length = image.Word(at + 8) & 0xFF;
    if (at + 12 + length > image.Size()) return {};
    return std::string(image.Bytes().begin() + at + 12, image.Bytes().begin() + at + 12 + length);
}

// Gives each module description of the file its constants; false with a
// message when a module is not in the file or a text does not fit.
bool WriteModuleConstants(TypeLibraryImage& image, const std::vector<Module>& modules, std::string& error)
{
    if (modules.empty()) return true;
    const uint32_t count = image.Word(0x20);
    const uint32_t directory = kHeaderSize + ((image.Word(0x14) & kHelpDllFlag) ? 4 : 0) + 4 * count;
    const uint32_t table = image.Word(directory);
    const uint32_t names = directory + kSegmentEntrySize * kNameTableSegment;
    const uint32_t custom = directory + kSegmentEntrySize * kCustomDataSegment;
    // Both segments grow at the end of the file; the values follow the names.
    image.MoveSegmentToEnd(names);
    std::vector<std::pair<const Module*, uint32_t>> found;   // the module and its description
    for (const Module& module : modules) {
        uint32_t entry = 0;
        for (uint32_t i = 0; i < count && !entry; ++i) {
            const uint32_t at = table + kDescriptionSize * i;
            if ((image.Word(at) & 0xF) == kModuleKind && NameAt(image, image.Word(names), image.Word(at + kNameOffset)) == module.name)
                entry = at;
        }
        if (!entry) {
            error = "no module " + module.name;
            return false;
        }
        found.push_back({&module, entry});
    }
    std::vector<std::vector<uint32_t>> nameOffsets;
    for (const auto& [module, entry] : found) {
        nameOffsets.emplace_back();
        for (const Constant& constant : module->constants) {
            if (constant.name.size() > 0xFF) {
                error = "name too long: " + constant.name;
                return false;
            }
            std::vector<unsigned char> intro;
            PutWord(intro, entry - table);     // the description the name belongs to
            PutWord(intro, 0xFFFFFFFFu);       // no next name of the same hash
            PutWord(intro, static_cast<uint32_t>(constant.name.size()));
            intro.insert(intro.end(), constant.name.begin(), constant.name.end());
            while (intro.size() % 4) intro.push_back('W');
            nameOffsets.back().push_back(image.AppendToSegment(names, intro));
        }
    }
    image.MoveSegmentToEnd(custom);
    std::vector<std::vector<uint32_t>> valueOffsets;
    for (const auto& [module, entry] : found) {
        valueOffsets.emplace_back();
        for (const Constant& constant : module->constants) {
            // VT_BSTR, the length and the text.
            std::vector<unsigned char> value = {8, 0};
            PutWord(value, static_cast<uint32_t>(constant.value.size()));
            value.insert(value.end(), constant.value.begin(), constant.value.end());
            while (value.size() % 4) value.push_back('W');
            valueOffsets.back().push_back(image.AppendToSegment(custom, value));
        }
    }
    // Each module's members: the records, then their ids, names and record
    // offsets.
    for (size_t m = 0; m < found.size(); ++m) {
        const auto& [module, entry] = found[m];
        const uint32_t n = static_cast<uint32_t>(module->constants.size());
        std::vector<unsigned char> block;
        PutWord(block, n * kVarRecordSize);
        for (uint32_t i = 0; i < n; ++i) {
            PutWord(block, kVarRecordSize | (i << 16));
            PutWord(block, kStringType);
            PutWord(block, 0);                                   // no flags
            PutWord(block, kConstantKind | (kVarDescSize << 16));
            PutWord(block, valueOffsets[m][i]);
        }
        for (uint32_t i = 0; i < n; ++i) PutWord(block, kFirstVarId + i);
        for (uint32_t i = 0; i < n; ++i) PutWord(block, nameOffsets[m][i]);
        for (uint32_t i = 0; i < n; ++i) PutWord(block, i * kVarRecordSize);
        image.SetWord(entry + kMemberOffset, image.Append(block));
        image.SetWord(entry + kElementCount, n << 16);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tlbflags <file.tlb> [<file.idl>...]\n");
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
    const std::vector<Module> modules = ReadModules(std::vector<std::string>(argv + 2, argv + argc), error);
    if (!error.empty() || !WriteModuleConstants(image, modules, error)) {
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
