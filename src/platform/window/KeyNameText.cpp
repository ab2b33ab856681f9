#include "platform/window/KeyNameText.h"

#include <iterator>

namespace platform {

namespace {

struct KeySymbolName {
    const wchar_t* symbol;
    const wchar_t* name;
};

// The keys menus and accelerators use whose X symbol names differ from the
// names of an English Windows layout. The "do not care" bit asks for one
// name for the left and right modifier keys.
constexpr KeySymbolName kKeySymbolNames[] = {
    {L"Control_L", L"Ctrl"},     {L"Control_R", L"Ctrl"},       {L"Shift_L", L"Shift"},
    {L"Shift_R", L"Shift"},      {L"Alt_L", L"Alt"},            {L"Alt_R", L"Alt"},
    {L"Meta_L", L"Alt"},         {L"Meta_R", L"Alt"},           {L"ISO_Level3_Shift", L"Alt"},
    {L"Escape", L"Esc"},         {L"Return", L"Enter"},         {L"KP_Enter", L"Num Enter"},
    {L"BackSpace", L"Backspace"}, {L"space", L"Space"},         {L"Prior", L"Page Up"},
    {L"Next", L"Page Down"},     {L"Caps_Lock", L"Caps Lock"},  {L"Num_Lock", L"Num Lock"},
    {L"Scroll_Lock", L"Scroll Lock"}, {L"Print", L"Prnt Scrn"}, {L"KP_Add", L"Num +"},
    {L"KP_Subtract", L"Num -"},  {L"KP_Multiply", L"Num *"},    {L"KP_Divide", L"Num /"},
    {L"KP_Decimal", L"Num Del"}, {L"ISO_Left_Tab", L"Tab"},
};

} // namespace

std::wstring WindowsKeyName(const std::wstring& name)
{
    for (const KeySymbolName& entry : kKeySymbolNames) {
        if (name == entry.symbol) return entry.name;
    }
    return name;
}

std::wstring KeyNameText(LONG lParam)
{
    wchar_t name[64] = {};
    const int length = ::GetKeyNameTextW(lParam, name, static_cast<int>(std::size(name)));
    if (length <= 0) return {};
    return WindowsKeyName(std::wstring(name, static_cast<size_t>(length)));
}

} // namespace platform
