/*
 * Keeps the open dialog's placement, splitter positions, pane switches and columns in a chunk file
 * between uses. Load finds the FileOpen element, reads the simple values and leaves those that are
 * absent untouched, then hands the Detail elements to ReadColumns, which accepts all of them or
 * none. Save writes the same keys back, so a key changed in one must be changed in the other.
 */
#include "dataselect/openfile/DataFileOpenState.h"

#include <shlwapi.h>

#include "core/chunks/ChunkFile.h"
#include "core/chunks/XML10ChunkWriter.h"

namespace {

const char kRootChunk[] = "FileOpen";
const char kDetailChunk[] = "Detail";
const char* const kSplitterKeys[CDataFileOpenState::kSplitterCount] = {"AbsSplitterPos0", "AbsSplitterPos1",
                                                                        "AbsSplitterPos2"};

// Sets the pane only if the key can be read, which keeps "not stored" distinct from a stored
// false.
void ReadPane(IChunkReader* reader, const char* key, std::optional<bool>& pane)
{
    bool shown = false;
    if (reader->ReadBool(key, shown)) pane = shown;
}

} // namespace

tstring CDataFileOpenState::GetPath(const tstring& sessionFolder)
{
    wchar_t path[MAX_PATH] = {};
    // PathCombineW fails when the joined path does not fit MAX_PATH; the caller then gets an empty
    // string.
    if (!PathCombineW(path, sessionFolder.c_str(), kFileName)) return tstring();
    return path;
}

bool CDataFileOpenState::Load(const tstring& path, tstring* error)
{
    IChunkReader* root = nullptr;
    tstring reason;
    if (!OpenChunkFile(path, root, &reason)) {
        // The opener may fail without giving a reason, so a general text is put in to keep the
        // error from being empty.
        if (reason.empty()) reason = FormatString(L"%s is missing or is not an XML document", path.c_str());
        if (error) *error = reason;
        return false;
    }
    // Releases the root on every return below, including the early one for a missing element.
    struct Releaser {
        IChunkReader* reader;
        ~Releaser() { reader->Release(); }
    } releaser{root};
    IChunkReader* state = root->GetFirstChild();
    while (state && !state->IsNamed(kRootChunk)) state = root->GetNextChild();
    if (!state) {
        if (error) *error = FormatString(L"%s has no \"FileOpen\" element", path.c_str());
        return false;
    }
    // Cleared only once the element is found, so a missing or foreign file leaves the present
    // columns alone.
    columns.Clear();

    WINDOWPLACEMENT read{sizeof(WINDOWPLACEMENT)};
    SIZE maxPos{}, minPos{};
    // An empty or inverted rectangle would give a dialog nobody can see.
    if (state->ReadRect("Position", read.rcNormalPosition) && state->ReadSize("MaxPosition", maxPos) &&
        state->ReadSize("MinPosition", minPos) && !IsRectEmpty(&read.rcNormalPosition)) {
        read.ptMaxPosition = {maxPos.cx, maxPos.cy};
        read.ptMinPosition = {minPos.cx, minPos.cy};
        // No show state is stored, so the placement is restored as a normal window even if the
        // dialog was closed maximised.
        read.showCmd = SW_SHOWNORMAL;
        placement = read;
    }
    for (int i = 0; i < kSplitterCount; ++i) {
        int position = 0;
        if (state->ReadInt(kSplitterKeys[i], position)) splitterPos[i] = position;
    }
    ReadPane(state, "ShowFolders", showFolders);
    ReadPane(state, "ShowSelected", showSelected);
    ReadPane(state, "ShowDetails", showDetails);
    // The values above are already set by now and stay set when the columns turn out to be
    // damaged.
    return ReadColumns(state, error);
}

// Reads the columns and their sorting. A bad element does not stop the loop, so the error text
// describes the last one found; afterwards a single failure discards all columns.
bool CDataFileOpenState::ReadColumns(IChunkReader* root, tstring* error)
{
    bool failed = false;
    for (IChunkReader* child = root->GetFirstChild(); child; child = root->GetNextChild()) {
        if (!child->IsNamed(kDetailChunk)) continue;
        int id = 0, order = 0, width = 0, flags = 0;
        tstring name;
        if (!child->ReadInt("Index", id) || !child->ReadInt("Order", order) || !child->ReadInt("Width", width) ||
            !child->ReadInt("Flags", flags) || !child->ReadTString("Name", name)) {
            failed = true;
            if (error) *error = L"a \"Detail\" element lacks Index, Order, Width, Flags or Name";
            continue;
        }
        // Ids index the twenty details of an entry: any other id is damage.
        if (id < 0 || id >= CLogFileColumn::kCount || columns.Find(id)) {
            // A repeated id ends up here too, because Find already returns the column read before
            // it.
            failed = true;
            if (error) *error = FormatString(L"a \"Detail\" element has the index %d", id);
            continue;
        }
        // The bits in kTypeFlags are taken from the id and not from the file, so an edited file
        // cannot change how a column's values are treated. The other bits are kept as stored.
        const unsigned kept = (static_cast<unsigned>(flags) & ~CLogFileColumn::kTypeFlags) | CLogFileColumn::GetTypeFlags(id);
        columns.Append(new CLogFileColumn(id, order, name, width, kept));
    }
    if (failed) {
        columns.Clear();
        return false;
    }
    int sortColumn = 0;
    bool ascending = true;
    // Sorting needs both keys. The matching column gets 1 for ascending or -1 for descending and
    // the others get 0; an id that matches no column leaves the list unsorted.
    if (root->ReadInt("SortColumn", sortColumn) && root->ReadBool("SortOrder", ascending)) {
        for (const auto& column : columns)
            column->SetSort(column->GetId() == sortColumn ? (ascending ? 1 : -1) : 0);
    }
    return true;
}

bool CDataFileOpenState::Save(const tstring& path) const
{
    CXML10ChunkWriterRoot* root = nullptr;
    if (!CreateChunkFile(path, root) || !root) return false;
    IChunkWriter* chunk = root->CreateChild(kRootChunk);
    if (!chunk) {
        root->Release();
        return false;
    }
    if (placement) {
        chunk->WriteRect("Position", placement->rcNormalPosition);
        // The two points are stored as sizes, x as the width and y as the height, and Load turns
        // them back.
        chunk->WriteSize("MaxPosition", SIZE{placement->ptMaxPosition.x, placement->ptMaxPosition.y});
        chunk->WriteSize("MinPosition", SIZE{placement->ptMinPosition.x, placement->ptMinPosition.y});
    }
    for (int i = 0; i < kSplitterCount; ++i)
        if (splitterPos[i]) chunk->WriteInt(kSplitterKeys[i], *splitterPos[i]);
    // A pane that was never set is written as shown, so the next Load finds a definite value.
    chunk->WriteBool("ShowSelected", showSelected.value_or(true));
    chunk->WriteBool("ShowFolders", showFolders.value_or(true));
    chunk->WriteBool("ShowDetails", showDetails.value_or(true));
    if (const CLogFileColumn* sorted = columns.FindSorted()) {
        chunk->WriteInt("SortColumn", sorted->GetId());
        chunk->WriteBool("SortOrder", sorted->GetSort() > 0);
    }
    for (const auto& column : columns) {
        IChunkWriter* detail = chunk->CreateChild(kDetailChunk);
        if (!detail) continue;
        detail->WriteInt("Index", column->GetId());
        detail->WriteInt("Order", column->GetOrder());
        detail->WriteTString("Name", column->GetName());
        detail->WriteInt("Width", column->GetWidth());
        detail->WriteInt("Flags", static_cast<int>(column->GetFlags()));
    }
    // The result is kept in a variable because the root must not be used after Release.
    const bool saved = root->Save();
    root->Release();
    return saved;
}
