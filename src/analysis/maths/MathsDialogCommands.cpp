// The maths dialog's commands on maths files and on math items.
#include "analysis/maths/MathsDialog.h"

#include <string>

#include "../res/MathsStrings.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/maths/AddMathsDialog.h"
#include "analysis/maths/MathConstDialog.h"
#include "analysis/maths/MathExprDialog.h"
#include "analysis/maths/MathTableDialog.h"
#include "analysis/maths/MathFilterDialog.h"
#include "analysis/maths/MathPluginDialog.h"
#include "analysis/maths/MathScaleOffsetDialog.h"
#include "analysis/maths/MathsFileChoice.h"
#include "analysis/session/SafeNames.h"
#include "core/chunks/ChunkClipboard.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/tpath.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/constants/MathEditors.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/items/MathFilter.h"
#include "mathlang/items/MathPlugin.h"
#include "mathlang/items/MathScaleOffset.h"
#include "mathlang/tables/MathTable.h"
#include "mathlang/tables/MathTableClipboard.h"

namespace {

// The data type of the PI constant in a new file, and the type a pasted constant starts with
// before it is loaded.
constexpr wchar_t kFloatType[] = L"Vexlo.Float";
// A constant pasted under a taken name is numbered; past this the paste is
// given up.
constexpr int kMaxPasteNumber = 10000;

// Returns the button pressed, so a question has to be compared with IDYES; closing the box in
// another way must not count as consent.
int Ask(HWND owner, UINT text, UINT caption, UINT flags)
{
    return ::MessageBoxW(owner, LoadResourceString(text).c_str(), LoadResourceString(caption).c_str(), flags);
}

constexpr MathsFileKind kMathsFile{IDS_MATHS_FILE_FILTER, L"*.xml", L"xml"};

// The group of an item kind by its type name; -1 for none.
int GroupOf(const char* typeName)
{
    // Names are compared without regard to case, and both table kinds share one group:
    // "MathTable2D" and "mathtable3d" each give kTables. A null name matches nothing and gives -1.
    const struct {
        const char* type;
        int group;
    } kinds[] = {
        {"MathExpression", CMathsDialog::kExpressions}, {"MathPlugin", CMathsDialog::kPlugins},
        {"MathFilter", CMathsDialog::kFilters},         {"MathScaleOffset", CMathsDialog::kScaleOffsets},
        {"MathTable2D", CMathsDialog::kTables},         {"MathTable3D", CMathsDialog::kTables},
        {"MathConstant", CMathsDialog::kConstants},
    };
    for (const auto& kind : kinds)
        if (typeName && _stricmp(typeName, kind.type) == 0) return kind.group;
    return -1;
}

} // namespace

bool CMathsDialog::HasEditor(IMathBase* item)
{
    // Plug-ins show their own settings; the other kinds' editors are
    // installed as they are built.
    if (!item) return false;
    const int group = GroupOf(item->GetTypeName());
    // Tables' editors come from the table editor factory this library installs.
    return group == kPlugins || group == kTables || HasMathItemEditor(item->GetTypeName());
}

// Tells which groups can be added at all, whatever the block. UpdateControls combines it with the
// permissions of the current block.
bool CMathsDialog::CanAddKind(int group)
{
    return group == kExpressions || group == kTables || group == kConstants || group == kScaleOffsets ||
           group == kFilters || group == kPlugins;
}

// The paste check by type name: "MathTable3D" falls in the tables group and so asks
// CanAddExpressions. An unknown name or a null block is refused.
bool CMathsDialog::CanAdd(CMathBlock* block, const char* typeName)
{
    if (!block) return false;
    switch (GroupOf(typeName)) {
    case kExpressions:
    case kTables:
    case kConstants: return block->CanAddExpressions();
    case kPlugins: return block->CanAddPlugins();
    case kFilters: return block->CanAddFilters();
    case kScaleOffsets: return block->CanAddScaleOffsets();
    default: return false;
    }
}

// Files

void CMathsDialog::CreateMathsFile()
{
    if (!m_profile) return;
    CAddMathsDialog prompt;
    prompt.SetFolder(m_folder);
    if (prompt.DoModal(m_hWnd) != kEndedByOK) return;
    const tstring path = CAddMathsDialog::PathOf(m_folder, prompt.GetName());
    auto item = std::make_unique<CSessionChannelProfile::CMathItem>(path);
    // The block belongs to the item. Moving the unique_ptr into the profile below does not move
    // the item itself, so this pointer can still be used for the refresh.
    CMathBlock* block = item->GetMathBlock();
    block->GetConstants().AddConstant(std::make_unique<CMathConstant>("PI", "3.14159265", ToUtf8(kFloatType), ""));
    // A file that could not be written is no maths file of the session.
    if (!item->Save()) {
        const tstring text = FormatResourceString(IDS_MATHS_CREATE_FAILED, path.c_str());
        ::MessageBoxW(m_hWnd, text.c_str(), LoadResourceString(IDS_MATHS_CREATE_CAPTION).c_str(), MB_ICONERROR | MB_OK);
        return;
    }
    // Added after the save has succeeded; on failure the early return destroys the item and the
    // profile stays unchanged.
    m_profile->AddItem(std::move(item));
    SetModified(false);
    RefreshTree(block->GetName());
    RefreshList(nullptr);
    UpdateControls();
}

void CMathsDialog::DeleteMathsFile()
{
    CMathBlock* block = GetCurrentBlock();
    if (!m_profile || !block || !block->CanDelete()) return;
    // An empty block is deleted without a question.
    if (!block->HasNoItems() &&
        Ask(m_hWnd, IDS_MATHS_DELETE_FILE_QUESTION, IDS_MATHS_DELETE_FILE_CAPTION, MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    CSessionChannelProfile::CItem* item = m_profile->FindItem(block->GetDataBlock());
    if (!item) return;
    // The block is about to be destroyed with its item. Left in the set, its pointer would dangle
    // and ApplyChanges would try to save it.
    m_unsaved.erase(block);
    // RemoveItem hands over ownership, so the item lives just long enough to delete its file and
    // is freed at the end of this statement.
    if (const std::unique_ptr<CSessionChannelProfile::CItem> removed = m_profile->RemoveItem(item)) removed->DeleteFile();
    // The old nodes still carry the freed block's pointer, so the tree is rebuilt before anything
    // asks for the current block.
    RefreshTree(tstring());
    RefreshList(nullptr);
    UpdateControls();
    SetModified(true);
}

void CMathsDialog::RenameMathsFile()
{
    CMathBlock* block = GetCurrentBlock();
    if (!m_profile || !block || !block->CanRename()) return;
    CSessionChannelProfile::CItem* item = m_profile->FindItem(block->GetDataBlock());
    if (!item) return;
    const tpath current(item->GetPath());
    CAddMathsDialog prompt;
    prompt.SetLabel(LoadResourceString(IDS_MATHS_RENAME_CAPTION).c_str());
    // The prompt starts with the file's present folder and name, and the new path is put together
    // from that folder.
    prompt.SetFolder(current.GetFolder().GetString());
    prompt.SetName(NameOfFile(current.GetString()));
    if (prompt.DoModal(m_hWnd) != kEndedByOK) return;
    // If the rename fails, the tree and list are left as they were.
    if (!item->Rename(CAddMathsDialog::PathOf(prompt.GetFolder(), prompt.GetName()))) {
        Ask(m_hWnd, IDS_MATHS_RENAME_FAILED, IDS_MATHS_RENAME_FAILED_CAPTION, MB_ICONERROR | MB_OK);
        return;
    }
    // The name is read from the block after the rename, so the search uses whatever name it has
    // now.
    RefreshTree(block->GetName());
    RefreshList(nullptr);
    UpdateControls();
    SetModified(false);
}

// A path passed in skips the file dialog; an empty one opens it, and cancelling that ends the
// import.
void CMathsDialog::ImportMathsFile(const tstring& chosen)
{
    if (!m_profile) return;
    tpath source(chosen.empty() ? ChooseMathsFile(m_hWnd, kMathsFile, GetMyDocumentsFolder(), false) : chosen);
    if (source.GetString().empty()) return;
    tpath target(m_folder, source.GetFileName());
    source.Canonicalize();
    target.Canonicalize();
    // TRUE makes the copy fail if the target exists, so a maths file of the same name is not
    // overwritten. Importing a file that already lies in the maths folder fails for the same
    // reason.
    if (!::CopyFileW(source.GetString().c_str(), target.GetString().c_str(), TRUE)) {
        Ask(m_hWnd, IDS_MATHS_IMPORT_FAILED, IDS_MATHS_IMPORT_FAILED_CAPTION, MB_ICONERROR | MB_OK);
        return;
    }
    auto made = std::make_unique<CSessionChannelProfile::CMathItem>(target.GetString());
    // Kept because made is empty after the move; the profile owns the item from then on.
    CSessionChannelProfile::CMathItem* item = made.get();
    m_profile->AddItem(std::move(made));
    RefreshTree(item->GetMathBlock()->GetName());
    RefreshList(nullptr);
    UpdateControls();
    SetModified(true);
}

// Works for a block that is not editable as well, since the block's contents are not changed.
void CMathsDialog::ExportMathsFile(const tstring& chosen)
{
    CMathBlock* block = GetCurrentBlock();
    if (!m_profile || !block) return;
    CSessionChannelProfile::CItem* item = m_profile->FindItem(block->GetDataBlock());
    if (!item) return;
    const tstring path = chosen.empty() ? ChooseMathsFile(m_hWnd, kMathsFile, GetMyDocumentsFolder(), true) : chosen;
    if (path.empty()) return;
    // The file holds the block under the file's name; the block keeps its own.
    const tstring name = block->GetName();
    block->SetName(NameOfFile(path));
    const bool exported = item->GetDataBlock()->Export(path);
    // The old name is put back before the result is looked at, so a failed export restores it too.
    // The message box lets other messages run, and they must not meet the temporary name.
    block->SetName(name);
    if (!exported) Ask(m_hWnd, IDS_MATHS_EXPORT_FAILED, IDS_MATHS_EXPORT_FAILED_CAPTION, MB_ICONERROR | MB_OK);
}

// Items

void CMathsDialog::EditItem()
{
    IMathBase* item = GetSelectedItem();
    CMathBlock* block = GetCurrentBlock();
    if (!item || !block || !block->IsEditable() || !HasEditor(item)) return;
    // False from the editor ends the command without a refresh, a save or a merge.
    if (!item->Edit(m_hWnd, nullptr)) return;
    // The rows hold copies of the name and summary, so they have to be built again to show the
    // edit; passing the item keeps it selected.
    RefreshList(item);
    SaveCurrentFile();
    SetModified(true);
}

void CMathsDialog::AddExpression()
{
    CMathBlock* block = GetCurrentBlock();
    if (!block || !block->CanAddExpressions()) return;
    CMathExprDialog editor(nullptr, block, nullptr);
    if (editor.DoModal(m_hWnd) != kEndedByOK) return;
    // The expression is made after OK, so cancelling leaves the block untouched.
    auto made = std::make_unique<CMathExpression>(editor.GetChannelName(), editor.GetScript());
    made->SetSampleRate(editor.GetSampleRate());
    made->SetUnit(editor.GetUnitName());
    made->SetFlags(editor.GetItemFlags());
    // The list takes ownership, and the pointer it returns selects the new row.
    RefreshList(block->GetExpressions().AddItem(std::move(made)));
    SaveCurrentFile();
    SetModified(true);
    UpdateControls();
}

void CMathsDialog::AddTable(bool threeD)
{
    CMathBlock* block = GetCurrentBlock();
    if (!block || !block->CanAddExpressions()) return;
    std::unique_ptr<CMathTableDialog> editor;
    if (threeD) editor = std::make_unique<CMath3DTableDialog>(block);
    else editor = std::make_unique<CMath2DTableDialog>(block);
    if (editor->DoModal(m_hWnd) != kEndedByOK) return;
    std::unique_ptr<CMathTable> table = NewMathTable(threeD ? "MathTable3D" : "MathTable2D");
    // The 2D and 3D tables take different data structures, so the object's real class decides
    // which one the dialog fills. Name, interpolation and rate are common to both and set
    // afterwards.
    if (auto* table3D = dynamic_cast<CMathTable3D*>(table.get())) {
        CMathTable3DData data;
        editor->GetTableData(data);
        table3D->SetDefinition(data);
    } else if (auto* table2D = dynamic_cast<CMathTable2D*>(table.get())) {
        CMathTable2DData data;
        editor->GetTableData(data);
        table2D->SetDefinition(data);
    }
    table->SetName(ToUtf8(editor->GetName()));
    table->SetInterpolation(editor->GetInterpolate() ? CMathTable::kLinear : 0);
    table->SetRate(editor->GetRate());
    RefreshList(block->GetTables().AddItem(std::move(table)));
    SaveCurrentFile();
    SetModified(true);
    UpdateControls();
}

void CMathsDialog::AddConstant()
{
    CMathBlock* block = GetCurrentBlock();
    if (!block || !block->CanAddExpressions()) return;
    CMathConstDialog editor(nullptr, m_profile);
    if (editor.DoModal(m_hWnd) != kEndedByOK) return;
    auto constant = std::make_unique<CMathConstant>(editor.GetName(), editor.GetValueText(), editor.GetDataType(),
                                                    editor.GetUnitSymbol());
    // If the block refuses the constant, nothing has changed, so neither the list nor the file is
    // touched.
    if (!block->GetConstants().AddConstant(std::move(constant))) {
        Ask(m_hWnd, IDS_MATHS_CONST_NOT_ADDED, IDS_MATHS_ERROR_CAPTION, MB_OK);
        return;
    }
    RefreshList(nullptr);
    SaveCurrentFile();
    SetModified(true);
    UpdateControls();
}

void CMathsDialog::AddScaleOffset()
{
    CMathBlock* block = GetCurrentBlock();
    if (!block || !block->CanAddScaleOffsets()) return;
    CMathScaleOffsetDialog editor(nullptr, block, nullptr);
    if (editor.DoModal(m_hWnd) != kEndedByOK) return;
    // The item joins the block first and is then filled in place from the dialog, which is already
    // closed with OK by this point.
    CMathScaleOffset* item = block->GetScaleOffsets().AddItem(std::make_unique<CMathScaleOffset>());
    // A new scale/offset keeps its own active flag.
    editor.SetActive(item->IsActive());
    editor.StoreInItem(item);
    RefreshList(item);
    SaveCurrentFile();
    SetModified(true);
    UpdateControls();
}

void CMathsDialog::AddFilter()
{
    CMathBlock* block = GetCurrentBlock();
    if (!block || !block->CanAddFilters()) return;
    CMathFilterDialog editor(nullptr, block, nullptr);
    if (editor.DoModal(m_hWnd) != kEndedByOK) return;
    CMathFilter* item = block->GetFilters().AddItem(std::make_unique<CMathFilter>());
    editor.StoreInItem(item);
    RefreshList(item);
    SaveCurrentFile();
    SetModified(true);
    UpdateControls();
}

void CMathsDialog::AddPlugin()
{
    CMathBlock* block = GetCurrentBlock();
    if (!block || !block->CanAddPlugins()) return;
    CMathPluginDialog chooser;
    // OK without a chosen plug-in counts as cancelled.
    if (chooser.DoModal(m_hWnd) != kEndedByOK || chooser.GetPluginKey().empty()) return;
    CMathPlugin* plugin = block->GetPlugins().AddItem(block->CreatePlugin(chooser.GetPluginKey()));
    plugin->Register();
    // The result is ignored on purpose of the flow here: the plug-in is already in the block and
    // stays, even if its settings are not confirmed.
    plugin->Edit(m_hWnd, nullptr);
    RefreshList(plugin);
    SaveCurrentFile();
    SetModified(true);
    UpdateControls();
}

void CMathsDialog::DoubleClickItem()
{
    CMathBlock* block = GetCurrentBlock();
    if (!block || !block->IsEditable()) return;
    // A selected row is edited, and EditItem does nothing for a kind without an editor; it does
    // not fall through to adding.
    if (GetSelectedItem()) {
        EditItem();
        return;
    }
    // An empty list: the first kind the block takes.
    if (block->CanAddExpressions())
        AddExpression();
    else if (block->CanAddFilters())
        AddFilter();
    else if (block->CanAddScaleOffsets())
        AddScaleOffset();
}

void CMathsDialog::DestroyItem(IMathBase* item)
{
    // Read before Remove, because the item no longer exists afterwards.
    CMathBlock* block = item->GetBlock();
    if (!item->Remove()) return;   // handed back and gone at once
    // Runs after the item has gone, so that its descriptors are gathered from what is left in the
    // block.
    if (block) block->CollectChannelDescriptors();
}

void CMathsDialog::DeleteItem()
{
    IMathBase* item = GetSelectedItem();
    CMathBlock* block = GetCurrentBlock();
    if (!item || !block || !block->IsEditable()) return;
    if (Ask(m_hWnd, IDS_MATHS_DELETE_ITEM_QUESTION, IDS_MATHS_DELETE_ITEM_CAPTION, MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    DestroyItem(item);
    // The item is destroyed, so it cannot be passed on; null selects the first remaining row.
    RefreshList(nullptr);
    SaveCurrentFile();
    SetModified(true);
    UpdateControls();
}

void CMathsDialog::MoveItem(bool up)
{
    IMathBase* item = GetSelectedItem();
    CMathBlock* block = GetCurrentBlock();
    if (!item || !block || !block->IsEditable()) return;
    // False means the item did not move, and then nothing is refreshed or saved.
    if (!(up ? item->MoveUp() : item->MoveDown())) return;
    // The item keeps its address when it moves, so it stays selected and the button can be pressed
    // again to move it further.
    RefreshList(item);
    SaveCurrentFile();
    UpdateControls();
}

void CMathsDialog::CopyItem()
{
    IMathBase* item = GetSelectedItem();
    if (!item || !GetCurrentBlock()) return;
    CMemBlobStream stream;
    // The record is named after the item's type; PasteItem compares that name to learn what to
    // build.
    auto* writer = new CMemBlobChunkWriter(item->GetTypeName(), stream);
    item->Save(writer);
    // Constants are written without this part. PasteItem reads the descriptors back for plug-ins,
    // expressions, filters and scale/offsets.
    if (auto* mathItem = dynamic_cast<CMathItem*>(item)) mathItem->SaveDescriptors(writer);
    // Must come before the stream goes to the clipboard, since the record is not complete until
    // then.
    writer->Release();   // writes the record
    const UINT format = ::RegisterClipboardFormatW(GetClipboardFormatName().c_str());
    if (format) CopyChunkBlobToClipboard(m_hWnd, format, stream);
    // The clipboard may now hold an item, so paste can become available.
    UpdateControls();
}

void CMathsDialog::CutItem()
{
    IMathBase* item = GetSelectedItem();
    CMathBlock* block = GetCurrentBlock();
    if (!item || !block || !block->IsEditable()) return;
    // The copy reads the selected item, so it has to come before the item is destroyed. Unlike
    // DeleteItem, cutting asks no question.
    CopyItem();
    DestroyItem(item);
    RefreshList(nullptr);
    SaveCurrentFile();
    SetModified(true);
    UpdateControls();
}

// Reads the clipboard record, finds its type, checks that the current block takes that type and
// then builds the item. The early returns leave the block unchanged, and the refresh, save and
// merge at the end are shared by all kinds.
void CMathsDialog::PasteItem()
{
    CMathBlock* block = GetCurrentBlock();
    if (!block || !block->IsEditable()) return;
    const UINT format = ::RegisterClipboardFormatW(GetClipboardFormatName().c_str());
    CMemBlobStream stream;
    if (!format || !PasteChunkBlobFromClipboard(m_hWnd, format, stream)) return;
    CMemBlobChunkReader reader(stream);
    if (!reader.IsValid()) return;
    const char* types[] = {"MathExpression", "MathPlugin",  "MathFilter",  "MathScaleOffset",
                           "MathTable2D",    "MathTable3D", "MathConstant"};
    const char* type = nullptr;
    for (const char* candidate : types)
        if (reader.IsNamed(candidate)) {
            type = candidate;
            break;
        }
    // Only what the block may hold: no plug-in in a log's local maths.
    if (!type || !CanAdd(block, type)) {
        ::MessageBeep(MB_ICONWARNING);
        return;
    }
    IMathBase* pasted = nullptr;
    switch (GroupOf(type)) {
    case kConstants: {
        auto constant = std::make_unique<CMathConstant>("", "", ToUtf8(kFloatType), "");
        constant->Load(&reader);
        const std::string loaded = constant->GetName();
        // Numbers are added to the loaded name, not to the last attempt. With "Mass" and "Mass
        // (1)" taken, the name goes from "Mass" to "Mass (1)" to "Mass (2)", which is free and
        // ends the loop, instead of growing to "Mass (1) (2)".
        for (int n = 1; block->GetConstants().FindConstant(constant->GetName()); ++n) {
            if (n > kMaxPasteNumber) return;
            constant->SetName(loaded + " (" + std::to_string(n) + ")");
        }
        // pasted stays null for a constant, so the refresh below selects the first row instead of
        // the new one.
        block->GetConstants().AddConstant(std::move(constant));
        break;
    }
    case kTables: {
        // The reader has already consumed part of the stream, while the table code takes the
        // stream itself and needs it from the start.
        stream.Rewind();
        pasted = PasteMathTableBlob(stream, block);
        if (!pasted) return;
        break;
    }
    case kPlugins: {
        std::string progId;
        // The id is needed before the object exists, because the block creates the plug-in from
        // it. Without one there is nothing to build.
        if (!reader.ReadString("ProgId", progId) || progId.empty()) return;
        std::unique_ptr<CMathPlugin> made = block->CreatePlugin(progId);
        made->Load(&reader);
        // The plug-in is placed in the block first, then gets its descriptors and is registered
        // last, the point at which AddPlugin registers a new one too.
        CMathPlugin* plugin = block->GetPlugins().AddItem(std::move(made));
        plugin->LoadDescriptors(&reader);
        plugin->Register();
        pasted = plugin;
        break;
    }
    default: {
        // Filters and scale/offsets derive from CMathExpression, so one pointer type serves the
        // three kinds, and the object and its list are chosen together.
        std::unique_ptr<CMathExpression> made;
        CMathItemList* list = nullptr;
        if (GroupOf(type) == kFilters) {
            made = std::make_unique<CMathFilter>();
            list = &block->GetFilters();
        } else if (GroupOf(type) == kScaleOffsets) {
            made = std::make_unique<CMathScaleOffset>();
            list = &block->GetScaleOffsets();
        } else {
            made = std::make_unique<CMathExpression>();
            list = &block->GetExpressions();
        }
        // The contents are loaded before the item joins the list, the descriptors after it.
        made->Load(&reader);
        CMathExpression* expression = list->AddItem(std::move(made));
        expression->LoadDescriptors(&reader);
        pasted = expression;
        break;
    }
    }
    RefreshList(pasted);
    SaveCurrentFile();
    SetModified(true);
    UpdateControls();
}
