#pragma once
// What the open-log-file dialog keeps from one use to the next in
// "FileOpen.xml": its placement, splitter positions, visible panes, sort
// column and column set. The file's top element is the chunk "FileOpen".

#include <windows.h>

#include <optional>

#include "core/tstring.h"
#include "dataselect/openfile/LogFileColumn.h"

class IChunkReader;

struct CDataFileOpenState {
    static constexpr int kSplitterCount = 3;   // tree, details, log files
    static constexpr const wchar_t* kFileName = L"FileOpen.xml";

    // Only when all three were read (or are to be written).
    std::optional<WINDOWPLACEMENT> placement;
    std::optional<int> splitterPos[kSplitterCount];
    std::optional<bool> showFolders, showSelected, showDetails;
    CLogFileColumns columns;

    // "FileOpen.xml" in the session's folder.
    static tstring GetPath(const tstring& sessionFolder);

    // Reads the file. True when the column set was read whole (also when it
    // has no columns); otherwise the columns are emptied and error tells why,
    // while placement, splitters and panes keep what could be read.
    bool Load(const tstring& path, tstring* error = nullptr);
    // Writes the file (its folder made when missing); false when it could not
    // be written.
    bool Save(const tstring& path) const;

private:
    bool ReadColumns(IChunkReader* root, tstring* error);
};
