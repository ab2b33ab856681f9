#pragma once
// Visual styles, bound at run time: the visual-styles library is loaded when
// the theme object is made and each drawing decision asks IsThemed first.
// Without the library, or without one of its functions, the forwarders answer
// failure (a null handle, E_NOTIMPL, FALSE or 0) and draw nothing.

#include <windows.h>
#include <uxtheme.h>

class CVxlTheme {
public:
    CVxlTheme();
    // Binds the library of that name from the system folder.
    explicit CVxlTheme(const wchar_t* libraryName);
    virtual ~CVxlTheme();
    CVxlTheme(const CVxlTheme&) = delete;
    CVxlTheme& operator=(const CVxlTheme&) = delete;

    // The library is there and the application is themed now (asked again on
    // every call, so a change of the user's setting shows at the next paint).
    bool IsThemed() const;
    bool IsLoaded() const { return m_module != nullptr; }

    HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList) const;
    HRESULT CloseThemeData(HTHEME theme) const;
    HRESULT GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF* color) const;
    HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip) const;
    HRESULT DrawThemeParentBackground(HWND hwnd, HDC dc, const RECT* rect) const;
    HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* rect, UINT edge, UINT flags,
                          RECT* content) const;
    HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int length, DWORD flags,
                          DWORD flags2, const RECT* rect) const;
    BOOL IsAppThemed() const;
    HTHEME GetWindowTheme(HWND hwnd) const;
    HRESULT SetWindowTheme(HWND hwnd, LPCWSTR subAppName, LPCWSTR subIdList) const;
    BOOL IsThemeDialogTextureEnabled(HWND hwnd) const;
    HRESULT EnableThemeDialogTexture(HWND hwnd, DWORD flags) const;
    DWORD GetThemeAppProperties() const;

private:
    using OpenThemeDataFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
    using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME);
    using GetThemeColorFn = HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*);
    using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    using DrawThemeParentBackgroundFn = HRESULT(WINAPI*)(HWND, HDC, RECT*);
    using DrawThemeEdgeFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*);
    using DrawThemeTextFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*);
    using IsAppThemedFn = BOOL(WINAPI*)();
    using GetWindowThemeFn = HTHEME(WINAPI*)(HWND);
    using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    using IsThemeDialogTextureEnabledFn = BOOL(WINAPI*)(HWND);
    using EnableThemeDialogTextureFn = HRESULT(WINAPI*)(HWND, DWORD);
    using GetThemeAppPropertiesFn = DWORD(WINAPI*)();

    template <class F>
    void Bind(F& function, const char* name);

    HMODULE m_module = nullptr;
    OpenThemeDataFn m_openThemeData = nullptr;
    CloseThemeDataFn m_closeThemeData = nullptr;
    GetThemeColorFn m_getThemeColor = nullptr;
    DrawThemeBackgroundFn m_drawThemeBackground = nullptr;
    DrawThemeParentBackgroundFn m_drawThemeParentBackground = nullptr;
    DrawThemeEdgeFn m_drawThemeEdge = nullptr;
    DrawThemeTextFn m_drawThemeText = nullptr;
    IsAppThemedFn m_isAppThemed = nullptr;
    GetWindowThemeFn m_getWindowTheme = nullptr;
    SetWindowThemeFn m_setWindowTheme = nullptr;
    IsThemeDialogTextureEnabledFn m_isThemeDialogTextureEnabled = nullptr;
    EnableThemeDialogTextureFn m_enableThemeDialogTexture = nullptr;
    GetThemeAppPropertiesFn m_getThemeAppProperties = nullptr;
};

// This module's theme object, made on first use and kept until the process
// ends.
CVxlTheme& GetTheme();
