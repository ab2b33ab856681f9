/*
 * Shows a workbook sheet through a live CWorksheet that it owns, keeping the base class's name,
 * focus and data source name in step with it. Setters write to the base and then to the worksheet,
 * while a rename that starts in the worksheet comes back through OnNotify. Loading lets the
 * worksheet build its controls first, then copies the XML of components it did not make, and
 * saving adds those copies after the worksheet's own output. A component that could not be made
 * thus survives a load and save.
 */
#include "analysis/workbooks/DisplayWorksheet.h"

#include <cstring>

#include "analysis/workbooks/Worksheets.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/XML10ChunkReader.h"
#include "core/chunks/XML10ChunkWriter.h"
#include "core/TextConversion.h"
#include "core/notifier/ObserverEvents.h"
#include "display/worksheet/Worksheet.h"

namespace {

// The match ignores case, and a null node or name gives false, so callers can pass either
// unchecked.
bool IsElementNamed(xmlNodePtr node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && name && xmlStrcasecmp(node->name, BAD_CAST name) == 0;
}

// Gives an empty string when the attribute is missing. xmlGetProp returns an allocated copy, which
// has to be freed here after the conversion.
tstring ElementName(xmlNodePtr element)
{
    xmlChar* value = xmlGetProp(element, BAD_CAST "Name");
    if (!value) return {};
    tstring name = FromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return name;
}

// Looks at direct children only and returns the first match. A null parent gives null, which lets
// callers chain it after a failed cast.
xmlNodePtr FindChildElement(xmlNodePtr parent, const char* name)
{
    for (xmlNodePtr child = parent ? parent->children : nullptr; child; child = child->next) {
        if (IsElementNamed(child, name)) return child;
    }
    return nullptr;
}

} // namespace

CDisplayWorksheet::CDisplayWorksheet(IWorksheetOwner* owner) : m_sheet(std::make_unique<CWorksheet>(owner))
{
    // The worksheet comes with a name of its own, so the base takes it over before the first
    // rename can be reported.
    CWorkbookSheet::SetName(m_sheet->GetName());
    m_sheet->Subscribe(this, kWorksheetRenamed);
}

CDisplayWorksheet::~CDisplayWorksheet()
{
    // Unsubscribed first, so that nothing the worksheet reports while it is taken down reaches
    // this object.
    m_sheet->Unsubscribe(this, 0);
    // The worksheet leaves its workbook's container before it goes.
    if (IControlContainer* host = m_sheet->GetHost()) host->RemoveChildContainer(m_sheet.get());
    m_sheet.reset();
}

void CDisplayWorksheet::SetName(const tstring& name)
{
    CWorkbookSheet::SetName(name);
    m_sheet->SetName(name);
}

// The cast gives the address of the worksheet's CSubject part, which is what the sender is
// compared with. kNotifyImmediate is masked out, so an event that shares just that bit with
// kWorksheetRenamed does not count as a rename.
void CDisplayWorksheet::OnNotify(ISubject* subject, DWORD events)
{
    if (subject != static_cast<CSubject*>(m_sheet.get()) || (events & kWorksheetRenamed & ~kNotifyImmediate) == 0) return;
    CWorkbookSheet::SetName(m_sheet->GetName());
    // The list and the session window hear of it as a change of the sheet.
    NotifyChanged(kWorksheetRenamed);
}

// The worksheet loads first, because the steps after it read its results. The base setters are
// called by their qualified names, as the overrides here would write the same values back into the
// worksheet.
bool CDisplayWorksheet::Load(IChunkReader* reader)
{
    if (!reader || !m_sheet->Load(reader)) return false;
    CWorkbookSheet::SetName(m_sheet->GetName());
    CWorkbookSheet::SetDataSourceName(m_sheet->GetDataSourceName());
    KeepUnmadeComponents(reader);
    return true;
}

// Has to run after the worksheet's load, since a component counts as unmade when its name is
// absent from the control map. With A and B in the file and A alone in the map, B is copied.
// Unnamed elements are passed over, and a reader that is not the XML 1.0 one leaves nothing kept.
void CDisplayWorksheet::KeepUnmadeComponents(IChunkReader* reader)
{
    // The pointers in m_kept lead into m_keptDoc, which owns the nodes, so they are dropped before
    // the document is.
    m_kept.clear();
    m_keptDoc.reset();
    auto* xmlReader = dynamic_cast<CXML10ChunkReader*>(reader);
    const CChunkNameTable& names = GetChunkNameTable();
    xmlNodePtr list = FindChildElement(xmlReader ? xmlReader->GetElement() : nullptr, names.GetName(kChunkControls));
    if (!list) return;
    const auto& made = m_sheet->GetControlMap();
    for (xmlNodePtr item = list->children; item; item = item->next) {
        if (!IsElementNamed(item, names.GetName(kChunkControl))) continue;
        const tstring name = ElementName(item);
        if (name.empty() || made.count(name)) continue;
        // The document is made for the first component that needs it, so a sheet with nothing to
        // keep has none.
        if (!m_keptDoc) {
            m_keptDoc.reset(xmlNewDoc(BAD_CAST "1.0"));
            if (!m_keptDoc) return;
            xmlDocSetRootElement(m_keptDoc.get(), xmlNewDocNode(m_keptDoc.get(), nullptr, BAD_CAST "Kept", nullptr));
        }
        // A deep copy into a document of our own, so that it outlives the reader's tree.
        if (xmlNodePtr copy = xmlDocCopyNode(item, m_keptDoc.get(), 1)) {
            xmlAddChild(xmlDocGetRootElement(m_keptDoc.get()), copy);
            m_kept.push_back(copy);
        }
    }
}

void CDisplayWorksheet::SaveTo(IChunkWriter* parent)
{
    IChunkWriter* chunk = parent ? parent->CreateChildById(kChunkWorksheet) : nullptr;
    if (!chunk) return;
    // The worksheet writes first, so its list of controls is there for the kept components to
    // join.
    m_sheet->Save(chunk);
    WriteKeptComponents(chunk);
}

// Adds the kept components to the list the worksheet wrote, or to a new list if it wrote none.
// m_kept is left unchanged, so a component skipped here is tried again at the next save.
void CDisplayWorksheet::WriteKeptComponents(IChunkWriter* chunk)
{
    if (m_kept.empty()) return;
    auto* xmlChunk = dynamic_cast<CXML10ChunkWriter*>(chunk);
    xmlNodePtr sheet = xmlChunk ? xmlChunk->GetNode() : nullptr;
    if (!sheet) return;
    const char* listName = GetChunkNameTable().GetName(kChunkControls);
    xmlNodePtr list = FindChildElement(sheet, listName);
    if (!list) {
        auto* created = dynamic_cast<CXML10ChunkWriter*>(chunk->CreateChildById(kChunkControls));
        list = created ? created->GetNode() : nullptr;
    }
    if (!list) return;
    const auto& made = m_sheet->GetControlMap();
    for (xmlNodePtr kept : m_kept) {
        // A component made since under the same name wins; the file could
        // not hold both.
        if (made.count(ElementName(kept))) continue;
        // Copied again instead of moved: the target document takes ownership of what is added, and
        // the kept node is needed for later saves.
        if (xmlNodePtr copy = xmlDocCopyNode(kept, list->doc, 1)) xmlAddChild(list, copy);
    }
}

void CDisplayWorksheet::Activate()
{
    m_sheet->Activate();
}

void CDisplayWorksheet::Deactivate()
{
    m_sheet->Deactivate();
}

void CDisplayWorksheet::SetHasFocus(bool focus)
{
    CWorkbookSheet::SetHasFocus(focus);
    m_sheet->SetHasFocus(focus);
}

void CDisplayWorksheet::SetDataSourceName(const tstring& name)
{
    CWorkbookSheet::SetDataSourceName(name);
    m_sheet->SetDataSourceName(name);
}

std::unique_ptr<CWorkbookSheet> CDisplayWorksheetFactory::CreateWorksheet(CWorksheets* owner)
{
    if (!owner) return nullptr;
    return std::make_unique<CDisplayWorksheet>(owner->GetSheetOwner());
}

// The static is made at the first call and lasts to the end of the program, so callers hold the
// pointer without owning it.
IWorksheetFactory* GetDisplayWorksheetFactory()
{
    static CDisplayWorksheetFactory factory;
    return &factory;
}
