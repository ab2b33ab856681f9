// Plug-ins built apart from the host reach a dock window by slot: the order
// of the interface's operations is the contract.

#include <gtest/gtest.h>

#include <cstring>

#include "interfaces/window/IVxlDockWindow.h"

namespace {

// The slot of a virtual member, from the Itanium pointer-to-member form
// (1 + its byte offset in the table) that this compiler uses.
template <class F>
ptrdiff_t SlotOf(F member)
{
    ptrdiff_t value = 0;
    std::memcpy(&value, &member, sizeof(value));
    return (value - 1) / static_cast<ptrdiff_t>(sizeof(void*));
}

} // namespace

TEST(DockWindowInterface, SlotsKeepTheirOrder)
{
    // After QueryInterface, AddRef and Release.
    EXPECT_EQ(SlotOf(&IVxlDockWindow::GetName), 3);
    EXPECT_EQ(SlotOf(&IVxlDockWindow::SetFocus), 12);
    EXPECT_EQ(SlotOf(&IVxlDockWindow::IsVisible), 13);
    EXPECT_EQ(SlotOf(&IVxlDockWindow::Show), 14);
    EXPECT_EQ(SlotOf(&IVxlDockWindow::SetMinTrackSize), 23);
    EXPECT_EQ(SlotOf(&IVxlDockWindow::IsDocking), 26);
    EXPECT_EQ(SlotOf(&IVxlDockWindow::SetDockSide), 31);
    EXPECT_EQ(SlotOf(&IVxlDockWindow::SetFloatingRect), 35);
    EXPECT_EQ(SlotOf(&IVxlDockWindow::GetPackedDockState), 40);
    EXPECT_EQ(SlotOf(&IVxlDockWindow::Save), 42);
    EXPECT_EQ(SlotOf(&IVxlDockWindowEvent::OnClose), 0);
    EXPECT_EQ(SlotOf(&IVxlDockWindowEvent::OnEscape), 1);
    EXPECT_EQ(IID_IVxlDockWindow.Data1, 0xA2F12AFEu);
    EXPECT_EQ(IID_IVxlDockWindow.Data4[7], 0x6C);
}
