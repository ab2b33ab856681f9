#include "ui/window/UiFileLoader.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "ui/window/CharResource.h"
#include "ui/window/CtrlFactory.h"
#include "ui/window/VxlContainer.h"

namespace {

const char kRootName[] = "__Root";

} // namespace

// Reads the records; every read is bounded by the resource's own bytes, so a
// damaged layout ends where its data ends.
class CUiFileLoader::Reader {
public:
    Reader(const char* text, size_t size) : m_text(text), m_size(size) {}

    bool AtEnd() const { return m_pos >= m_size; }
    char Tag() { return AtEnd() ? '\0' : m_text[m_pos++]; }

    // False when the text runs past the end of the layout.
    bool Text(std::string& out)
    {
        if (AtEnd()) return false;
        const char* start = m_text + m_pos;
        const size_t length = strnlen(start, m_size - m_pos);
        if (m_pos + length >= m_size) return false;
        out.assign(start, length);
        m_pos += length + 1;
        return true;
    }

    // A 32-bit little-endian value; false when fewer than 4 bytes are left.
    bool Int32(int& out)
    {
        if (m_size - m_pos < 4) return false;
        const auto* bytes = reinterpret_cast<const unsigned char*>(m_text + m_pos);
        out = static_cast<int>(static_cast<unsigned int>(bytes[0]) | static_cast<unsigned int>(bytes[1]) << 8 |
                               static_cast<unsigned int>(bytes[2]) << 16 | static_cast<unsigned int>(bytes[3]) << 24);
        m_pos += 4;
        return true;
    }

private:
    const char* m_text;
    size_t m_size;
    size_t m_pos = 0;
};

CUiFileLoader::CUiFileLoader(const wchar_t* layoutName, IVxlWindow* root, IComponentFactory* factory)
    : m_layoutName(layoutName), m_factory(factory), m_root(root), m_registry(GetCtrlFactory())
{
    if (!m_layoutName || !m_root) return;
    CCHARResource resource(m_layoutName);
    const char* text = resource.Load();
    if (!text) return;
    m_names[kRootName] = m_root;
    Apply(text, resource.GetSize());
    LinkContainers();
}

CUiFileLoader::~CUiFileLoader()
{
    if (m_factory) m_factory->Delete();
}

IVxlWindow* CUiFileLoader::FindControl(const std::string& instanceName)
{
    if (instanceName == kRootName) return m_root;
    auto it = m_names.find(instanceName);
    return it == m_names.end() ? nullptr : it->second;
}

IVxlWindow* CUiFileLoader::CreateByClass(const std::string& className)
{
    IVxlWindow* window = m_registry->CreateWindow(className);
    if (!window && m_factory) window = m_factory->Create(className);
    return window;
}

void CUiFileLoader::SetProperty(IVxlWindow* window, const std::string& key, const int* number, const std::string* text)
{
    auto* framework = dynamic_cast<CVxlWindow*>(window);
    if (!framework) return;
    INamedProperty* property = framework->GetPropertyMap().Find(key);
    if (!property) return;
    if (number) property->SetFromInt(*number);
    else property->SetFromString(*text);
}

void CUiFileLoader::Apply(const char* text, size_t size)
{
    Reader reader(text, size);
    std::vector<IVxlWindow*> parents{m_root};
    std::vector<IVxlWindow*> created;
    IVxlWindow* current = m_root;
    bool reading = true;
    while (reading) {
        std::string first;
        std::string second;
        int number = 0;
        switch (reader.Tag()) {
        case '[':
            if (!reader.Text(first) || !reader.Text(second)) {
                reading = false;
                break;
            }
            // An unknown class creates nothing: the records that follow, up
            // to the next window, are skipped.
            current = CreateByClass(second);
            if (current) {
                created.push_back(current);
                m_names.emplace(first, current);
            }
            break;
        case ']':
            if (current && current != m_root && parents.back()) parents.back()->AddChild(current);
            break;
        case 'i':
            if (!reader.Text(first) || !reader.Int32(number)) {
                reading = false;
                break;
            }
            if (current) SetProperty(current, first, &number, nullptr);
            break;
        case 's':
            if (!reader.Text(first) || !reader.Text(second)) {
                reading = false;
                break;
            }
            if (current) SetProperty(current, first, nullptr, &second);
            break;
        case 'p':
            parents.push_back(current);
            break;
        case 'o':
            // The root is never popped, however unbalanced the layout.
            if (parents.size() > 1) parents.pop_back();
            break;
        default:   // 'q', the final NUL, or anything else
            reading = false;
            break;
        }
    }
    DiscardOrphans(created);
}

void CUiFileLoader::DiscardOrphans(const std::vector<IVxlWindow*>& created)
{
    // Windows that did not end up in the root's tree (no ']' record, nested in
    // a window of an unknown class, or refused by their parent) belong to
    // nobody: delete each such subtree once, and forget the names in it.
    std::set<IVxlWindow*> dropped;
    std::vector<IVxlWindow*> tops;
    for (IVxlWindow* window : created) {
        IVxlWindow* top = window;
        while (top != m_root && top->GetParent()) top = top->GetParent();
        if (top == m_root) continue;
        dropped.insert(window);
        if (std::find(tops.begin(), tops.end(), top) == tops.end()) tops.push_back(top);
    }
    if (dropped.empty()) return;
    for (auto it = m_names.begin(); it != m_names.end();) {
        it = dropped.count(it->second) ? m_names.erase(it) : std::next(it);
    }
    for (IVxlWindow* top : tops) top->Delete();
}

void CUiFileLoader::LinkContainers()
{
    for (const auto& [name, window] : m_names) {
        auto* container = dynamic_cast<CVxlContainer*>(window);
        if (!container) continue;
        const std::string masterX = container->m_masterX.GetValue();
        if (!masterX.empty() && masterX != name) {
            if (auto* master = dynamic_cast<CVxlContainer*>(FindControl(masterX))) master->AddColumnSlave(container);
        }
        const std::string masterY = container->m_masterY.GetValue();
        if (!masterY.empty() && masterY != name) {
            if (auto* master = dynamic_cast<CVxlContainer*>(FindControl(masterY))) master->AddRowSlave(container);
        }
    }
}
