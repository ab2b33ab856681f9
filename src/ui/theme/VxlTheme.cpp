/*
 * Reaches the Windows theme functions through a library loaded at run time, so the program also
 * works where the library or one of its functions is absent. The constructor loads the module and
 * binds each function by name; the methods forward to the bound pointers. A missing function
 * yields a null handle, E_NOTIMPL, FALSE or 0, so callers need no check of their own before a
 * call. GetTheme hands out one shared object, which FreeTheme ends.
 */
#include "ui/theme/VxlTheme.h"

#include "platform/LibrarySingleton.h"

#include <string>

namespace {

// The library is taken from the system folder only, never from the current
// or the program's folder.
HMODULE LoadSystemLibrary(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    // Zero means failure, and a length of MAX_PATH or more is the size needed, in which case the
    // buffer does not hold the folder.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::wstring path(folder, length);
    path += L'\\';
    path += name;
    return ::LoadLibraryW(path.c_str());
}

} // namespace

CVxlTheme::CVxlTheme() : CVxlTheme(L"uxtheme.dll") {}

// The module is loaded before the body runs, as Bind looks names up in it. If loading failed, all
// pointers become null and the object stays usable.
CVxlTheme::CVxlTheme(const wchar_t* libraryName) : m_module(LoadSystemLibrary(libraryName))
{
    Bind(m_openThemeData, "OpenThemeData");
    Bind(m_closeThemeData, "CloseThemeData");
    Bind(m_getThemeColor, "GetThemeColor");
    Bind(m_drawThemeBackground, "DrawThemeBackground");
    Bind(m_drawThemeParentBackground, "DrawThemeParentBackground");
    Bind(m_drawThemeEdge, "DrawThemeEdge");
    Bind(m_drawThemeText, "DrawThemeText");
    Bind(m_isAppThemed, "IsAppThemed");
    Bind(m_getWindowTheme, "GetWindowTheme");
    Bind(m_setWindowTheme, "SetWindowTheme");
    Bind(m_isThemeDialogTextureEnabled, "IsThemeDialogTextureEnabled");
    Bind(m_enableThemeDialogTexture, "EnableThemeDialogTexture");
    Bind(m_getThemeAppProperties, "GetThemeAppProperties");
}

// The bound pointers lead into this module, so no call may go through the object after this.
CVxlTheme::~CVxlTheme()
{
    if (m_module) ::FreeLibrary(m_module);
}

// A name the library does not export leaves just that pointer null. The cast is unchecked: the
// member's type must match the exported function's signature and calling convention.
template <class F>
void CVxlTheme::Bind(F& function, const char* name)
{
    function = m_module ? reinterpret_cast<F>(::GetProcAddress(m_module, name)) : nullptr;
}

bool CVxlTheme::IsThemed() const { return m_isAppThemed && m_isAppThemed(); }

// Null has two causes the caller cannot tell apart: the function is missing, or the current theme
// has no match for the class list.
HTHEME CVxlTheme::OpenThemeData(HWND hwnd, LPCWSTR classList) const
{
    return m_openThemeData ? m_openThemeData(hwnd, classList) : nullptr;
}

HRESULT CVxlTheme::CloseThemeData(HTHEME theme) const { return m_closeThemeData ? m_closeThemeData(theme) : E_NOTIMPL; }

// With E_NOTIMPL the color is not written, so the result must be checked before it is read.
HRESULT CVxlTheme::GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF* color) const
{
    return m_getThemeColor ? m_getThemeColor(theme, part, state, property, color) : E_NOTIMPL;
}

HRESULT CVxlTheme::DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                       const RECT* clip) const
{
    return m_drawThemeBackground ? m_drawThemeBackground(theme, dc, part, state, rect, clip) : E_NOTIMPL;
}

HRESULT CVxlTheme::DrawThemeParentBackground(HWND hwnd, HDC dc, const RECT* rect) const
{
    // The library does not write through the rectangle.
    return m_drawThemeParentBackground ? m_drawThemeParentBackground(hwnd, dc, const_cast<RECT*>(rect)) : E_NOTIMPL;
}

HRESULT CVxlTheme::DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* rect, UINT edge, UINT flags,
                                 RECT* content) const
{
    return m_drawThemeEdge ? m_drawThemeEdge(theme, dc, part, state, rect, edge, flags, content) : E_NOTIMPL;
}

HRESULT CVxlTheme::DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int length, DWORD flags,
                                 DWORD flags2, const RECT* rect) const
{
    return m_drawThemeText ? m_drawThemeText(theme, dc, part, state, text, length, flags, flags2, rect) : E_NOTIMPL;
}

BOOL CVxlTheme::IsAppThemed() const { return m_isAppThemed ? m_isAppThemed() : FALSE; }

HTHEME CVxlTheme::GetWindowTheme(HWND hwnd) const { return m_getWindowTheme ? m_getWindowTheme(hwnd) : nullptr; }

HRESULT CVxlTheme::SetWindowTheme(HWND hwnd, LPCWSTR subAppName, LPCWSTR subIdList) const
{
    return m_setWindowTheme ? m_setWindowTheme(hwnd, subAppName, subIdList) : E_NOTIMPL;
}

BOOL CVxlTheme::IsThemeDialogTextureEnabled(HWND hwnd) const
{
    return m_isThemeDialogTextureEnabled ? m_isThemeDialogTextureEnabled(hwnd) : FALSE;
}

HRESULT CVxlTheme::EnableThemeDialogTexture(HWND hwnd, DWORD flags) const
{
    return m_enableThemeDialogTexture ? m_enableThemeDialogTexture(hwnd, flags) : E_NOTIMPL;
}

DWORD CVxlTheme::GetThemeAppProperties() const { return m_getThemeAppProperties ? m_getThemeAppProperties() : 0; }

namespace {
// Freed by the window framework's finalisation: unloading the library from a
// static destructor would run inside the loader's shutdown.
constinit platform::LibrarySingleton<CVxlTheme> g_theme;
} // namespace

// A reference taken here must not be used after FreeTheme.
CVxlTheme& GetTheme() { return g_theme.Get(); }

namespace ui_detail {
void FreeTheme() { g_theme.Destroy(); }
} // namespace ui_detail
