// A table as a maths item: its output channel and descriptor, the visit of
// the maths actions, and editing through the table editor.
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/ChannelBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/MathItemOutputs.h"
#include "mathlang/tables/MathTable.h"

namespace {

// Until a factory is set, EditWith returns false and opens nothing.
MathTableEditorFactory g_editorFactory = nullptr;

}  // namespace

void SetMathTableEditorFactory(MathTableEditorFactory factory)
{
    g_editorFactory = factory;
}

// Null when the table is in no block or the block has no quantity manager, so callers have to
// treat the unit as optional.
IUnit* CMathTable::FindUnit(const std::string& symbol)
{
    CMathBlock* block = GetBlock();
    IQuantityMgr* units = block ? block->GetQuantityMgr() : nullptr;
    return units ? units->FindUnit(symbol) : nullptr;
}

void CMathTable::CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels)
{
    // Cleared before the active test, so an inactive table ends up with neither old results nor an
    // output channel.
    ResultsFor(channels->GetLayer()).clear();
    if (IsActive()) AddOutputChannel(descriptors, channels, CQualifiedName(m_name.c_str()));
}

bool CMathTable::LoadDescriptors(IChunkReader* reader)
{
    // Same order as SaveDescriptors: the output's descriptor first, then what the base class
    // keeps.
    LoadNamedOutputDescriptor(this, CQualifiedName(m_name.c_str()), reader);
    return CMathItem::LoadDescriptors(reader);
}

void CMathTable::SaveDescriptors(IChunkWriter* writer)
{
    SaveNamedOutputDescriptor(this, CQualifiedName(m_name.c_str()), writer);
    CMathItem::SaveDescriptors(writer);
}

// Runs the modal editor for both table classes. The name, interpolation and rate are handled here,
// while fill and apply carry the class's own axes and values. False can mean no list, no factory,
// no editor or a cancelled dialog.
bool CMathTable::EditWith(HWND parent, const std::function<void(IMathTableEditor&)>& fill,
                          const std::function<void(IMathTableEditor&)>& apply)
{
    CMathItemList* list = GetList();
    if (!list || !g_editorFactory) return false;
    std::unique_ptr<IMathTableEditor> editor = g_editorFactory(list->GetBlock(), GetAxisCount());
    if (!editor) return false;
    // self owns this object while the dialog runs and keeps it alive until AddItem. The early
    // returns come before the removal, so they leave the list as it was.
    std::unique_ptr<CMathItem> self = list->RemoveItem(this);
    fill(*editor);
    editor->SetTableName(FromUtf8(m_name));
    editor->SetInterpolate(m_interpolation == kLinear);
    editor->SetRate(m_rate);
    const bool accepted = editor->DoModal(parent) == IDOK;
    if (accepted) {
        m_name = ToUtf8(editor->GetTableName());
        apply(*editor);
        // Only kLinear counts as interpolating; an accepted edit turns a different stored value
        // into 0.
        m_interpolation = editor->GetInterpolate() ? kLinear : 0;
        m_rate = editor->GetRate();
    }
    // Accepted or not, the table comes back at the end of its list.
    list->AddItem(std::move(self));
    return accepted;
}

bool CMathTable2D::Accept(IMathItemsAction* action)
{
    return action ? action->VisitTable2D(this) : true;
}

bool CMathTable3D::Accept(IMathItemsAction* action)
{
    return action ? action->VisitTable3D(this) : true;
}

void CMathTable2D::GetDefinition(CMathTable2DData& data) const
{
    data.x = GetAxis(0);
    data.values = GetValues();
    data.outputUnit = GetOutputUnit();
}

// The sizes are not compared here. Lookup refuses a table whose values do not match its
// breakpoints.
void CMathTable2D::SetDefinition(const CMathTable2DData& data)
{
    GetAxis(0) = data.x;
    SetValues(data.values.data(), data.values.size());
    SetOutputUnit(data.outputUnit);
}

void CMathTable3D::GetDefinition(CMathTable3DData& data) const
{
    data.x = GetAxis(0);
    data.y = GetAxis(1);
    data.values = GetValues();
    data.outputUnit = GetOutputUnit();
}

void CMathTable3D::SetDefinition(const CMathTable3DData& data)
{
    GetAxis(0) = data.x;
    GetAxis(1) = data.y;
    // Values run along X first: with 3 X breakpoints, values[4] belongs to X index 1 and Y index
    // 1.
    SetValues(data.values.data(), data.values.size());
    SetOutputUnit(data.outputUnit);
}

namespace {

// Edit with the record of the table's class.
template <class Data, class Table>
bool EditDefinition(Table& table, HWND parent, bool (CMathTable::*editWith)(HWND, const std::function<void(IMathTableEditor&)>&, const std::function<void(IMathTableEditor&)>&))
{
    // The pointer to EditWith is formed in the member functions below, so this free function needs
    // no access to it of its own.
    return (table.*editWith)(
        parent,
        [&table](IMathTableEditor& editor) {
            Data data;
            table.GetDefinition(data);
            editor.SetTableData(data);
        },
        [&table](IMathTableEditor& editor) {
            // A fresh record is read back only after acceptance, so cancelling leaves the table's
            // definition untouched.
            Data data;
            editor.GetTableData(data);
            table.SetDefinition(data);
        });
}

}  // namespace

bool CMathTable2D::Edit(HWND parent, IEditMathContext* context)
{
    return EditDefinition<CMathTable2DData>(*this, parent, &CMathTable2D::EditWith);
}

bool CMathTable3D::Edit(HWND parent, IEditMathContext* context)
{
    return EditDefinition<CMathTable3DData>(*this, parent, &CMathTable3D::EditWith);
}
