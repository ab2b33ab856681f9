#pragma once
// The session's cursor-values window ("Values") as the analysis profile
// holds it: a component of the session's root container whose window sits
// in the session window's cursor-values pane. The window lives in a library
// built over this one, which installs the factory; without one the pane
// stays empty.

#include <windows.h>

#include <memory>

class CDelvarSession;
class CRangeKey;
class IChunkReader;
class IChunkWriter;
class IControl;

class IValuesTool {
public:
    virtual ~IValuesTool() = default;

    // Makes the window under the parent once; its handle.
    virtual HWND CreateWindowIn(HWND parent) = 0;
    virtual HWND GetWindow() = 0;
    // The width its columns and their scroll bar take: the window opens so.
    virtual int GetPreferredWidth() = 0;
    // The worksheet's active component: a time/distance graph is followed,
    // anything else (or none) unlinks.
    virtual void SetLinkedControl(IControl* control) = 0;
    virtual void SetRangeKey(CRangeKey* key) = 0;
    // The "CursorWindow" chunk among the reader's children.
    virtual void Load(IChunkReader* reader) = 0;
    virtual void Save(IChunkWriter* writer) = 0;
};

using ValuesToolFactory = std::unique_ptr<IValuesTool> (*)(CDelvarSession* session);

// Installed once by the plug-in (or a test) before sessions make their
// windows; null removes it.
void SetValuesToolFactory(ValuesToolFactory factory);
ValuesToolFactory GetValuesToolFactory();
