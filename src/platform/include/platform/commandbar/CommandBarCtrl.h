#pragma once
// A menu bar drawn as a tool bar: one button per top-level entry of a menu,
// opened by a click, by Alt and the arrow keys or by Alt and a mnemonic,
// with hot tracking from one menu to the next while a menu is open like a
// native menu bar. Popup items are owner drawn through DrawItem with the
// images the bar holds, keyed by command id. The bar watches its top-level
// window's messages (custom drawing of its buttons) and, through per-thread
// hooks, the keyboard and the menu loop.
//
//   class CMyBar : public platform::CommandBarCtrlImpl<CMyBar> {
//   public:
//       static platform::WindowClassInfo GetWndClassInfo();   // a superclass of the toolbar
//   };

#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/window/AppMessages.h"
#include "platform/controls/ToolBarCtrl.h"
#include "platform/gdi/CommandImages.h"
#include "platform/window/ContainedWindow.h"
#include "platform/window/WindowImpl.h"

namespace platform {

// Extended command-bar styles.
constexpr DWORD kCommandBarTransparent = 0x1;
constexpr DWORD kCommandBarShareMenu = 0x2;      // AttachMenu never destroys the menu it held
constexpr DWORD kCommandBarAltFocusMode = 0x4;   // Alt gives the bar the focus
constexpr DWORD kCommandBarTrackAlways = 0x8;

// What a popup item drawn by the bar shows.
struct CommandBarItem {
    std::wstring text;
    UINT type = 0;     // MFT_ flags before owner drawing
    int image = -1;    // index in the bar's image list, -1 for none
    UINT id = 0;
    ULONG_PTR data = 0;   // the item's own data, given back afterwards
};

class CommandBarCtrl : public WindowImplBase<ToolBarCtrlT<Window>> {
public:
    CommandBarCtrl();
    virtual ~CommandBarCtrl();

    void SetAlphaImages(bool on) { m_alphaImages = on; }
    // Image size; menu items use buttons 6 pixels larger.
    void SetImageSize(int cx, int cy);
    SIZE GetImageSize() const { return m_imageSize; }
    int GetItemButtonWidth() const { return m_imageSize.cx + 6; }
    DWORD GetCommandBarExtendedStyle() const { return m_extendedStyle; }
    void SetCommandBarExtendedStyle(DWORD style) { m_extendedStyle = style; }

    // One button per top-level entry, labelled with its text.
    bool AttachMenu(HMENU menu);
    HMENU GetMenu() const { return m_menu; }

    HIMAGELIST GetImages() const { return m_images.Normal(); }
    // The same images greyed, for disabled items.
    HIMAGELIST GetDisabledImages() const { return m_images.Disabled(); }
    int FindImage(UINT commandId) const;
    // Only bitmaps of exactly the image size are taken.
    bool AddBitmap(HBITMAP bitmap, UINT commandId);
    bool ReplaceBitmap(HBITMAP bitmap, UINT commandId);
    bool RemoveImage(UINT commandId);
    COLORREF GetImageMaskColor() const { return m_maskColor; }
    COLORREF SetImageMaskColor(COLORREF color);

    // A popup with the bar's drawing and images; 0 when the handle is no
    // menu. With TPM_RETURNCMD the chosen command id.
    int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, TPMPARAMS* exclude);

    // Opens the menu of a button as a click or the keyboard does; returns
    // when the menu is closed.
    void OpenButtonMenu(int index, bool byKeyboard);
    bool IsKeyboardMode() const { return m_keyboardMode; }
    int GetOpenMenuIndex() const { return m_openIndex; }
    HWND GetTopLevelParent() const;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    HWND CreateControl(RegisteredWindowClass& windowClass, const WindowClassInfo& info, HWND parent, DWORD style,
                       UINT id);

    // Custom drawing of the bar's buttons, seen in the top-level window.
    virtual LRESULT OnParentCustomDraw(NMCUSTOMDRAW* draw) { return CDRF_DODEFAULT; }
    virtual void DrawItem(const DRAWITEMSTRUCT* draw, const CommandBarItem& item);
    virtual void MeasureItem(MEASUREITEMSTRUCT* measure, const CommandBarItem& item);

    HFONT GetMenuFont() const { return m_menuFont; }

private:
    struct Converted {
        HMENU menu;
        UINT position;
        CommandBarItem* item;
    };

    static LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MenuFilterHook(int code, WPARAM wParam, LPARAM lParam);

    void Register();
    void Unregister();
    bool OnThreadMessage(MSG& message);
    bool OnMenuLoopMessage(const MSG& message);
    void ConvertToOwnerDraw(HMENU menu);
    void ChooseFirstEnabledItem(HMENU menu);
    void RestoreOwnerDraw();
    int DoTrackPopupMenu(HMENU menu, UINT flags, int x, int y, TPMPARAMS* exclude);
    void SwitchTo(int index, bool byKeyboard);
    int ButtonAt(POINT screen) const;
    int FindMnemonic(wchar_t key) const;
    void EnterKeyboardMode(int hot);
    void LeaveKeyboardMode(bool restoreFocus);
    bool OnKeyDown(UINT key);
    LRESULT OnMenuChar(wchar_t key, HMENU menu);
    void DestroyImages();

    HMENU m_menu = nullptr;   // owned unless shared
    CommandImages m_images;
    std::vector<UINT> m_imageIds;    // command id of each image
    SIZE m_imageSize{16, 16};
    bool m_alphaImages = false;
    COLORREF m_maskColor = RGB(192, 192, 192);
    DWORD m_extendedStyle = kCommandBarShareMenu | kCommandBarTrackAlways;
    HFONT m_menuFont = nullptr;   // owned
    ContainedWindow m_parentHook;

    std::vector<std::unique_ptr<CommandBarItem>> m_items;
    std::vector<Converted> m_converted;

    // Menu loop state.
    int m_openIndex = -1;
    HMENU m_topPopup = nullptr;     // not owned
    HMENU m_currentMenu = nullptr;  // not owned
    bool m_selectedIsPopup = false;
    // Opened from the keyboard: the first item that can run is chosen.
    bool m_choosingFirstEnabled = false;
    int m_pendingNext = -1;
    bool m_pendingByKeyboard = false;
    bool m_escaped = false;
    bool m_clickedOwnButton = false;

    // Keyboard state.
    bool m_altPressed = false;
    bool m_keyboardMode = false;
    HWND m_focusBefore = nullptr;   // not owned
    bool m_registered = false;
};

template <class T>
class CommandBarCtrlImpl : public CommandBarCtrl {
public:
    HWND Create(HWND parent, DWORD style, UINT id)
    {
        return CreateControl(Registration(), T::GetWndClassInfo(), parent, style, id);
    }

private:
    static LRESULT CALLBACK ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return WindowRouter::ClassWindowProc(Registration(), hwnd, message, wParam, lParam);
    }
    static RegisteredWindowClass& Registration()
    {
        static RegisteredWindowClass registration(&ClassProc);
        return registration;
    }
};

} // namespace platform
