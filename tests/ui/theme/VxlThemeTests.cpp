// The theme object: binding of the visual-styles library by name, the
// unthemed paths, and the forwarders reaching the library.

#include <gtest/gtest.h>

#include <windows.h>
#include <uxtheme.h>

#include "platform/window/Window.h"
#include "ui/theme/VxlTheme.h"

namespace {

TEST(VxlTheme, OneInstancePerModule) { EXPECT_EQ(&GetTheme(), &GetTheme()); }

TEST(VxlTheme, WithoutTheLibraryEverythingAnswersFailure)
{
    // A separate object with a library name that cannot be found, so the shared instance used by
    // the other tests keeps its own binding.
    CVxlTheme theme(L"vexlo-no-such-theme-library.dll");
    EXPECT_FALSE(theme.IsLoaded());
    EXPECT_FALSE(theme.IsThemed());

    // A real window and device context are passed, so the failures below come from the unbound
    // library and not from bad arguments.
    platform::Window window;
    ASSERT_NE(window.Create(L"STATIC", nullptr, nullptr, nullptr, WS_POPUP), nullptr);
    HDC dc = ::GetDC(window);
    RECT rect{0, 0, 10, 10};
    // The answer follows the return type: handles come back null, HRESULTs as E_NOTIMPL, BOOLs as
    // FALSE and the property flags as 0.
    EXPECT_EQ(theme.OpenThemeData(window, L"BUTTON"), nullptr);
    EXPECT_EQ(theme.CloseThemeData(nullptr), E_NOTIMPL);
    COLORREF color = 0;
    EXPECT_EQ(theme.GetThemeColor(nullptr, 1, 1, 0, &color), E_NOTIMPL);
    EXPECT_EQ(theme.DrawThemeBackground(nullptr, dc, 1, 1, &rect, nullptr), E_NOTIMPL);
    EXPECT_EQ(theme.DrawThemeParentBackground(window, dc, &rect), E_NOTIMPL);
    EXPECT_EQ(theme.DrawThemeEdge(nullptr, dc, 1, 1, &rect, EDGE_RAISED, BF_RECT, nullptr), E_NOTIMPL);
    EXPECT_EQ(theme.DrawThemeText(nullptr, dc, 1, 1, L"x", 1, 0, 0, &rect), E_NOTIMPL);
    EXPECT_FALSE(theme.IsAppThemed());
    EXPECT_EQ(theme.GetWindowTheme(window), nullptr);
    EXPECT_EQ(theme.SetWindowTheme(window, nullptr, nullptr), E_NOTIMPL);
    EXPECT_FALSE(theme.IsThemeDialogTextureEnabled(window));
    EXPECT_EQ(theme.EnableThemeDialogTexture(window, ETDT_ENABLE), E_NOTIMPL);
    EXPECT_EQ(theme.GetThemeAppProperties(), 0u);
    ::ReleaseDC(window, dc);
    window.DestroyWindow();
}

// The library's own answers, got without the theme object.
class DirectTheme {
public:
    DirectTheme() : m_module(::LoadLibraryW(L"uxtheme.dll")) {}
    ~DirectTheme()
    {
        // Windows counts the loads of a module, so this gives back only the reference taken in the
        // constructor and does not unload the library under the theme object.
        if (m_module) ::FreeLibrary(m_module);
    }
    bool IsLoaded() const { return m_module != nullptr; }
    template <class F>
    F Get(const char* name) const
    {
        // The cast is unchecked: F has to match the export's parameters and calling convention. A
        // name that the library does not export yields null.
        return reinterpret_cast<F>(::GetProcAddress(m_module, name));
    }

private:
    HMODULE m_module;
};

TEST(VxlTheme, ForwardsToTheLibrary)
{
    DirectTheme direct;
    // GTEST_SKIP returns from the test, so nothing below runs with a null module.
    if (!direct.IsLoaded()) GTEST_SKIP() << "no visual-styles library";
    CVxlTheme& theme = GetTheme();
    ASSERT_TRUE(theme.IsLoaded());

    auto isAppThemed = direct.Get<BOOL(WINAPI*)()>("IsAppThemed");
    ASSERT_NE(isAppThemed, nullptr);
    // IsThemed is compared with a BOOL reduced to true or false, since a BOOL may be any non-zero
    // number.
    EXPECT_EQ(theme.IsThemed(), isAppThemed() != FALSE);
    EXPECT_EQ(theme.IsAppThemed(), isAppThemed());
    if (auto properties = direct.Get<DWORD(WINAPI*)()>("GetThemeAppProperties")) {
        EXPECT_EQ(theme.GetThemeAppProperties(), properties());
    }

    platform::Window window;
    ASSERT_NE(window.Create(L"BUTTON", nullptr, nullptr, L"b", WS_POPUP), nullptr);
    HTHEME opened = theme.OpenThemeData(window, L"BUTTON");
    HTHEME openedDirectly = direct.Get<HTHEME(WINAPI*)(HWND, LPCWSTR)>("OpenThemeData")(window, L"BUTTON");
    // Only whether a handle was obtained is compared, because two opens need not return the same
    // value. Each handle is then closed by the side that opened it.
    EXPECT_EQ(opened == nullptr, openedDirectly == nullptr);
    if (opened) {
        EXPECT_EQ(theme.CloseThemeData(opened), S_OK);
    }
    if (openedDirectly) direct.Get<HRESULT(WINAPI*)(HTHEME)>("CloseThemeData")(openedDirectly);

    // The order in which the two arguments are evaluated is not fixed, so both sides make the
    // identical call and either may come first.
    EXPECT_EQ(theme.SetWindowTheme(window, nullptr, nullptr),
              direct.Get<HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR)>("SetWindowTheme")(window, nullptr, nullptr));
    EXPECT_EQ(theme.GetWindowTheme(window) == nullptr,
              direct.Get<HTHEME(WINAPI*)(HWND)>("GetWindowTheme")(window) == nullptr);
    EXPECT_EQ(theme.EnableThemeDialogTexture(window, ETDT_ENABLE),
              direct.Get<HRESULT(WINAPI*)(HWND, DWORD)>("EnableThemeDialogTexture")(window, ETDT_ENABLE));
    // Asked after the texture was enabled above, so both sides report on the same state of the
    // window.
    EXPECT_EQ(theme.IsThemeDialogTextureEnabled(window),
              direct.Get<BOOL(WINAPI*)(HWND)>("IsThemeDialogTextureEnabled")(window));
    window.DestroyWindow();
}

} // namespace
