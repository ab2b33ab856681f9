#include "core/CachedTexts.h"

#include <windows.h>

#include <array>

#include "platform/LibrarySingleton.h"

namespace {

// An empty text has not been filled yet.
const tstring& FilledFromStringTable(tstring& text, unsigned int id)
{
    if (text.empty()) text.LoadFromResource(id);
    return text;
}

struct ComponentTextIds {
    unsigned int displayName;
    unsigned int nameFormat;
};

constexpr ComponentTextIds kComponentTextIds[ComponentKindCount] = {
    {6230, 6236},   // bar gauge
    {6231, 6237},   // dial gauge
    {6232, 6238},   // wheel gauge
    {6233, 6239},   // status light gauge
    {6234, 6240},   // numeric list gauge
    {6235, 6241},   // numeric gauge
    {11051, 11024}, // time/distance graph
    {11062, 11042}, // outing graph
    {11052, 11026}, // scatter plot
    {11057, 11031}, // histogram
    {11060, 11041}, // FFT
    {11053, 11027}, // mixture map
    {11058, 12920}, // suspension histogram
    {11061, 11033}, // video
    {11150, 11151}, // track position graph
    {11059, 11029}, // rainbow track map
    {11056, 11030}, // track report
    {0, 11040},     // playback
    {0, 11131},     // channels window
    {0, 11155},     // track position window
    {0, 11700},     // graph cursor values
};

// Every text of this file, made on first use and freed by the core
// library's finalisation.
struct CachedTextStore {
    std::array<tstring, ComponentKindCount> displayNames;
    std::array<tstring, ComponentKindCount> nameFormats;
    tstring empty;
    tstring clipboardFormatName;
    tstring loggedDataFolder;
    tstring lastChannelSelection;
    std::array<tstring, 3> scaleModes;
    tstring notAvailable;
};

constinit platform::LibrarySingleton<CachedTextStore> g_texts;

CachedTextStore& Texts() { return g_texts.Get(); }

bool IsComponentKind(EComponentKind kind)
{
    return kind >= 0 && kind < ComponentKindCount;
}

} // namespace

const tstring& EmptyText()
{
    return Texts().empty;
}

const tstring& ControlClipboardFormatName()
{
    tstring& name = Texts().clipboardFormatName;
    if (name.empty()) name.Format(L"Vexlo.Control.%d", static_cast<int>(GetCurrentProcessId()));
    return name;
}

tstring& LoggedDataFolderText()
{
    return Texts().loggedDataFolder;
}

tstring& LastChannelSelectionText()
{
    return Texts().lastChannelSelection;
}

const tstring& ScaleModeText(int mode)
{
    std::array<tstring, 3>& texts = Texts().scaleModes;
    if (mode < 0 || mode >= static_cast<int>(texts.size())) return EmptyText();
    return FilledFromStringTable(texts[static_cast<size_t>(mode)], 6634 + static_cast<unsigned int>(mode));
}

const tstring& NotAvailableText()
{
    return FilledFromStringTable(Texts().notAvailable, 6400);
}

const tstring& ComponentDisplayName(EComponentKind kind)
{
    if (!IsComponentKind(kind)) return EmptyText();
    return FilledFromStringTable(Texts().displayNames[kind], kComponentTextIds[kind].displayName);
}

const tstring& ComponentNameFormat(EComponentKind kind)
{
    if (!IsComponentKind(kind)) return EmptyText();
    return FilledFromStringTable(Texts().nameFormats[kind], kComponentTextIds[kind].nameFormat);
}

namespace core_detail {
void FreeCachedTexts() { g_texts.Destroy(); }
} // namespace core_detail
