// The rows of the details dialog: a tree of groups and details, read from
// the profile's "Details.xml" or built in.
#include "analysis/details/DetailsDialog.h"

#include <libxml/tree.h>

#include <span>

#include "../res/DetailsStrings.h"
#include "analysis/details/DetailsEditorDlg.h"
#include "core/TextConversion.h"
#include "core/xml/XmlFile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"

namespace {

using CDetail = CDetailsDialog::CDetail;

// The type is tested first because the white space between elements arrives as text nodes among
// the children.
bool IsElement(xmlNodePtr node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST name) == 0;
}

// The attribute's text; false when absent.
bool ReadAttribute(xmlNodePtr node, const char* name, std::string& value)
{
    // xmlGetProp returns a copy that the caller must free, hence the copy into value before
    // xmlFree. When the attribute is absent, value is left untouched.
    xmlChar* text = xmlGetProp(node, BAD_CAST name);
    if (!text) return false;
    value = reinterpret_cast<const char*>(text);
    xmlFree(text);
    return true;
}

// Id is required, as it is the key for looking the detail up in a log. Name is only the label and
// falls back to the Id.
bool LoadDetail(xmlNodePtr node, CDetail* parent)
{
    std::string id, name;
    if (!ReadAttribute(node, "Id", id)) return false;
    if (!ReadAttribute(node, "Name", name)) name = id;
    parent->AddChild(new CDetail(FromUtf8(name), id));
    return true;
}

// Calls itself for nested groups. A group without a Name is dropped together with everything below
// it, while an Editor is optional because GetEditor can take one from a parent.
bool LoadGroup(xmlNodePtr node, CDetail* parent)
{
    std::string name, editor;
    if (!ReadAttribute(node, "Name", name)) return false;
    auto* group = new CDetail(FromUtf8(name), std::string());
    if (ReadAttribute(node, "Editor", editor)) group->SetEditor(editor.c_str());
    parent->AddChild(group);
    bool loaded = true;
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (IsElement(child, "Group"))
            loaded = LoadGroup(child, group) && loaded;
        else if (IsElement(child, "Detail"))
            loaded = LoadDetail(child, group) && loaded;
    }
    return loaded;
}

// Pairs the string resource of the label with the detail name used as key in the log.
struct BuiltInRow {
    int nameId;
    const char* key;
};

constexpr BuiltInRow kMisc[] = {
    {IDS_DETAILS_DRIVER, "Driver"},          {IDS_DETAILS_LOG_DATE, "Log Date"},
    {IDS_DETAILS_LOG_TIME, "Log Time"},      {IDS_DETAILS_FILE_NAME, "File Name"},
    {IDS_DETAILS_FILE_SIZE, "File Size"},    {IDS_DETAILS_DEVICE_TYPE, "Device Type"},
    {IDS_DETAILS_DEVICE_VERSION, "Device Version"}, {IDS_DETAILS_DEVICE_SERIAL, "Device Serial"},
    {IDS_DETAILS_OPTIONS, "Device Options"}, {IDS_DETAILS_SHORT_COMMENT, "Short Comment"},
};
constexpr BuiltInRow kEvent[] = {
    {IDS_DETAILS_EVENT_NAME, "Event"}, {IDS_DETAILS_SESSION, "Session"}, {IDS_DETAILS_LONG_COMMENT, "Long Comment"},
};
constexpr BuiltInRow kVenue[] = {
    {IDS_DETAILS_VENUE_NAME, "Venue"},          {IDS_DETAILS_VENUE_TYPE, "Venue Type"},
    {IDS_DETAILS_VENUE_LENGTH, "Venue Length"}, {IDS_DETAILS_BEST_TIME, "Venue Best Lap"},
    {IDS_DETAILS_LAPS_TANK, "Vehicle Laps/Tank"}, {IDS_DETAILS_VENUE_COMMENT, "Venue Comment"},
};
constexpr BuiltInRow kVehicle[] = {
    {IDS_DETAILS_VEHICLE_ID, "Vehicle Id"},     {IDS_DETAILS_VEHICLE_DESC, "Vehicle Desc"},
    {IDS_DETAILS_ENGINE_ID, "Engine Id"},       {IDS_DETAILS_VEHICLE_TYPE, "Vehicle Type"},
    {IDS_DETAILS_DRIVE_TYPE, "Vehicle Drive Type"}, {IDS_DETAILS_WEIGHT, "Vehicle Weight"},
    {IDS_DETAILS_FUEL_TANK, "Fuel Tank Capacity"}, {IDS_DETAILS_TRACK, "Vehicle Track"},
    {IDS_DETAILS_WHEELBASE, "Vehicle Wheelbase"}, {IDS_DETAILS_DIFF_RATIO, "Diff Ratio"},
};
constexpr int kGearCount = 10;

// Returns the new group so that the caller can nest further groups in it. The group's own key is
// empty, since only its rows stand for details.
CDetail* AddGroup(CDetail* parent, int nameId, std::span<const BuiltInRow> rows)
{
    auto* group = new CDetail(nameId, std::string());
    parent->AddChild(group);
    for (const BuiltInRow& row : rows) group->AddChild(new CDetail(row.nameId, row.key));
    return group;
}

} // namespace

CDetail::CDetail(const tstring& name, const std::string& key, bool expanded)
    : m_name(name), m_key(key), m_expanded(expanded)
{
}

CDetail::CDetail(int nameId, const std::string& key, bool expanded)
    : CDetail(LoadResourceString(nameId), key, expanded)
{
}

CDetail::~CDetail()
{
    Clear();
}

// Sets the parent link that GetEditor climbs and by which InsertRows tells the root, which has
// none, from a visible row.
void CDetail::AddChild(CDetail* child)
{
    child->m_parent = this;
    m_children.emplace_back(child);
}

void CDetail::Clear()
{
    m_children.clear();
}

// The nearest editor up the tree wins: a row in a gear group inside a vehicle group uses the
// vehicle's editor if neither the row nor the gear group names one. The result is empty when no
// ancestor has one.
std::string CDetail::GetEditor() const
{
    if (!m_editor.empty() || !m_parent) return m_editor;
    return m_parent->GetEditor();
}

// Grows the list as needed and leaves skipped places empty: index 2 on an empty list makes three
// entries, the first two blank.
void CDetail::SetValue(size_t index, const tstring& text)
{
    if (m_values.size() <= index) m_values.resize(index + 1);
    m_values[index] = text;
}

// A row with children has no value of its own and passes the call down. The source must not be
// null, as it is used unchecked.
void CDetail::FillValues(size_t index, CDataSource* source)
{
    if (HasChildren()) {
        for (const auto& child : m_children) child->FillValues(index, source);
        return;
    }
    tstring text;
    CQualifiedName id;
    id.Set(m_key.c_str());
    if (auto* detail = dynamic_cast<CDetailChannel*>(source->GetDetailsLayer()->FindChannel(id)))
        detail->FormatValue(text);
    // One line: what follows the first line break is hinted at.
    if (const size_t end = text.find_first_of(L"\r\n"); end != tstring::npos) text = text.substr(0, end) + L"...";
    // Stored even when the detail was not found, so an old value at this index is replaced by
    // empty text.
    SetValue(index, text);
}

// Adds rows depth first, each parent directly above its children. Every row carries a plain
// pointer to its CDetail, so the list has to be emptied before the details are destroyed.
void CDetail::InsertRows(CVxlCustomListView* list)
{
    if (m_parent) {
        const int row = list->InsertItem(list->GetItemCount(), m_name.c_str(), reinterpret_cast<LPARAM>(this));
        // Column 0 holds the name, so value 0 goes to column 1.
        for (size_t i = 0; i < m_values.size(); ++i)
            list->SetItemText(row, static_cast<int>(i) + 1, m_values[i].c_str());
    }
    // Applies to the root as well: if it is collapsed, no rows appear at all.
    if (!m_expanded) return;
    for (const auto& child : m_children) child->InsertRows(list);
}

// True only when the user closed the editor with OK. The page, focus detail and source are set
// before DoModal because the call returns only once the dialog has closed.
bool CDetail::Edit(CDataSource* source)
{
    if (!source) return false;
    CDetailsDialog* dialog = GetDialog();
    CDetailsEditorDlg* editor = dialog ? dialog->GetDetailsEditor() : nullptr;
    const std::string editorName = GetEditor();
    if (!editor || editorName.empty()) return false;
    editor->SelectEditor(m_key.c_str(), editorName.c_str());
    editor->SetDataSource(source);
    return editor->DoModal(dialog->GetHwnd()) == CVxlBaseDialog::kEndedByOK;
}

// False means that the file could not be read or that some row was incomplete; rows that did load
// stay under root even then. The top element's name is not checked, and only groups directly below
// it are read, so a detail at that level is ignored.
bool CDetailsDialog::LoadDetailsFile(const tstring& path, CDetail* root)
{
    xmlDocPtr document = LoadXmlFile(path);
    if (!document) return false;
    bool loaded = true;
    xmlNodePtr top = xmlDocGetRootElement(document);
    for (xmlNodePtr child = top ? top->children : nullptr; child; child = child->next)
        if (IsElement(child, "Group")) loaded = LoadGroup(child, root) && loaded;
    xmlFreeDoc(document);
    return loaded;
}

// Appends to m_root without clearing it, so the tree should be empty beforehand or the groups
// appear twice.
void CDetailsDialog::BuildDefaultDetails()
{
    AddGroup(&m_root, IDS_DETAILS_MISC, kMisc);
    AddGroup(&m_root, IDS_DETAILS_EVENT, kEvent);
    AddGroup(&m_root, IDS_DETAILS_VENUE, kVenue);
    CDetail* vehicle = AddGroup(&m_root, IDS_DETAILS_VEHICLE, kVehicle);
    auto* gears = new CDetail(IDS_DETAILS_GEAR_RATIOS, std::string());
    vehicle->AddChild(gears);
    // The label ids are computed, so the ten gear strings must have consecutive ids from
    // IDS_DETAILS_GEAR_1 on. With gear at 2, the label id is IDS_DETAILS_GEAR_1 + 2 and the key
    // "Gear 3".
    for (int gear = 0; gear < kGearCount; ++gear)
        gears->AddChild(new CDetail(IDS_DETAILS_GEAR_1 + gear, FormatNarrow("Gear %d", gear + 1)));
}
