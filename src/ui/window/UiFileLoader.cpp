#include "ui/window/UiFileLoader.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "ui/window/CharResource.h"
#include "ui/window/CtrlFactory.h"
#include "ui/window/VxlContainer.h"
#include "ui/window/WindowTree.h"

namespace {

const char kRootName[] = "__Root";

} // namespace

// Reads the records; every read is bounded by the resource's own bytes, so a
// damaged layout ends where its data ends.
class CUiFileLoader::Reader {
public:
    Reader(const char* text, size_t size) : m_text(text), m_size(size) {}

    bool AtEnd() const { return m_pos >= m_size; }
    size_t Position() const { return m_pos; }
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
    Load(text, resource.GetSize());
}

CUiFileLoader::CUiFileLoader(std::string_view layout, IVxlWindow* root, IComponentFactory* factory)
    : m_layoutName(L""), m_factory(factory), m_root(root), m_registry(GetCtrlFactory())
{
    if (m_root) Load(layout.data(), layout.size());
}

CUiFileLoader::~CUiFileLoader()
{
    if (m_factory) m_factory->Delete();
}

void CUiFileLoader::Load(const char* text, size_t size)
{
    m_names[kRootName] = m_root;
    if (Apply(text, size)) LinkContainers();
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

// The reason a window cannot go where the layout puts it, or none.
const char* CUiFileLoader::CheckPlacement(IVxlWindow* parent, IVxlWindow* child)
{
    if (WouldLoop(parent, child)) return "a window is placed inside itself";
    if (child->GetParent()) return "a window is added a second time";
    return CheckGridPosition(child);
}

// The reason the window's grid position cannot be laid out, or none.
const char* CUiFileLoader::CheckGridPosition(IVxlWindow* window)
{
    IVxlLayoutableItem* item = window->GetLayoutableItem();
    if (!item) return nullptr;
    constexpr int limit = CVxlLayout::kMaxAxisCount;
    if (item->GetX() < 0 || item->GetX() >= limit || item->GetY() < 0 || item->GetY() >= limit)
        return "a grid position lies outside the grid";
    if (item->GetSpanX() > limit || item->GetSpanY() > limit) return "a span reaches outside the grid";
    return nullptr;
}

// Whether a container took the child among its grid's windows but kept it
// out of the grid (it would not fit). A switch panel's pages are not in its
// grid at all.
bool CUiFileLoader::LeftOutOfGrid(IVxlWindow* parent, IVxlWindow* child, int index)
{
    auto* container = dynamic_cast<CVxlContainer*>(parent);
    IVxlLayoutableItem* item = child->GetLayoutableItem();
    if (!container || !item || container->GetChild(index) != child) return false;
    const auto& items = container->GetLayout()->GetItems();
    return std::find(items.begin(), items.end(), item) == items.end();
}

bool CUiFileLoader::Apply(const char* text, size_t size)
{
    Reader reader(text, size);
    std::vector<IVxlWindow*> parents{m_root};
    std::vector<IVxlWindow*> created;
    // How many levels each window built so far holds below itself.
    std::map<IVxlWindow*, int> heights;
    IVxlWindow* current = m_root;
    const char* fault = nullptr;
    bool reading = true;
    while (reading && !fault) {
        const size_t offset = reader.Position();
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
        case ']': {
            IVxlWindow* parent = parents.back();
            if (!current || current == m_root || !parent) break;
            fault = CheckPlacement(parent, current);
            if (fault) break;
            const int index = parent->AddChild(current);
            if (index < 0) break;
            if (LeftOutOfGrid(parent, current, index)) fault = "a window does not fit its container's grid";
            else if (NestingLevel(current) + heights[current] > kMaxWindowNesting) fault = "windows nest too deep";
            int height = heights[current];
            for (IVxlWindow* up = current->GetParent(); up && !fault && up != m_root; up = up->GetParent()) {
                int& known = heights[up];
                known = std::max(known, ++height);
            }
            break;
        }
        case 'i':
            if (!reader.Text(first) || !reader.Int32(number)) {
                reading = false;
                break;
            }
            if (current) SetProperty(current, first, &number, nullptr);
            // A record after the window's ']' moves a window already placed.
            if (current && current != m_root && current->GetParent()) fault = CheckGridPosition(current);
            break;
        case 's':
            if (!reader.Text(first) || !reader.Text(second)) {
                reading = false;
                break;
            }
            if (current) SetProperty(current, first, nullptr, &second);
            if (current && current != m_root && current->GetParent()) fault = CheckGridPosition(current);
            break;
        case 'p':
            if (parents.size() > static_cast<size_t>(kMaxWindowNesting)) fault = "windows nest too deep";
            else parents.push_back(current);
            break;
        case 'o':
            // The root is never popped, however unbalanced the layout.
            if (parents.size() > 1) parents.pop_back();
            break;
        default:   // 'q', the final NUL, or anything else
            reading = false;
            break;
        }
        if (fault) Report(offset, fault);
    }
    if (fault) {
        DiscardAll(created);
        return false;
    }
    DiscardOrphans(created);
    return true;
}

void CUiFileLoader::Report(size_t offset, const char* reason)
{
    const std::wstring name = m_layoutName && *m_layoutName ? m_layoutName : L"(in memory)";
    m_error = L"The layout " + name + L" is damaged at byte " + std::to_wstring(offset) + L": " +
              std::wstring(reason, reason + strlen(reason)) + L". Nothing of it was kept.";
    OutputDebugStringW((m_error + L"\n").c_str());
}

// The created windows that no other created window holds, each with the
// created windows under it (a page of a tab panel lies under the panel's own
// page area, which the layout did not create).
std::vector<IVxlWindow*> CUiFileLoader::TopsOf(const std::vector<IVxlWindow*>& created)
{
    const std::set<IVxlWindow*> made(created.begin(), created.end());
    std::vector<IVxlWindow*> tops;
    for (IVxlWindow* window : created) {
        IVxlWindow* top = window;
        int steps = 0;
        for (IVxlWindow* up = window->GetParent(); up && steps <= kMaxWindowNesting + 1; up = up->GetParent(), ++steps) {
            if (made.count(up)) top = up;
        }
        if (std::find(tops.begin(), tops.end(), top) == tops.end()) tops.push_back(top);
    }
    return tops;
}

void CUiFileLoader::DiscardAll(const std::vector<IVxlWindow*>& created)
{
    for (IVxlWindow* top : TopsOf(created)) {
        if (IVxlWindow* parent = top->GetParent()) parent->RemoveChild(top);
        top->Delete();
    }
    m_names.clear();
    m_names[kRootName] = m_root;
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
        for (int steps = 0; top != m_root && top->GetParent() && steps <= kMaxWindowNesting + 1; ++steps)
            top = top->GetParent();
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
