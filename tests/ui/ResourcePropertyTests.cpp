/*
 * Checks properties that hold a resource id or stock index and turn it into a text, bitmap, icon
 * or font when asked, along with a colour property that is read from and written to text. Each
 * test walks a property through a sequence of states, so later expectations, callback counts above
 * all, depend on the calls before them. An id of -1 means that no resource is named. GDI handles
 * are probed after replacement or destruction to establish which ones the property deletes and
 * which stay with the caller.
 */
#include <gtest/gtest.h>

#include "ChangeCounter.h"

#include "TestResources.h"
#include "ui/properties/BitmapResProperty.h"
#include "ui/properties/ColorProperty.h"
#include "ui/properties/FontProperty.h"
#include "ui/properties/IconResProperty.h"
#include "ui/properties/StringResProperty.h"

namespace {

// Whether the handle still names a live GDI object.
bool IsLiveGdiObject(HGDIOBJ object)
{
    // GetObjectType returns zero for a handle that names no object. Windows may reuse handle
    // values, so probe a deleted handle before creating further GDI objects.
    return GetObjectType(object) != 0;
}

TEST(StringResProperty, LoadsLazilyAndFollowsTheId)
{
    ChangeCounter counter;
    // Declared before the label, the counter and the map are destroyed after it.
    CNamedPropertyMap map;
    CStringResProperty label("Label", -1, &map);
    counter.Watch(label);
    EXPECT_FALSE(label.HasValue());
    EXPECT_EQ(label.GetText(), L"");

    // The empty read at id -1 does not block loading: with no text held yet, the next GetText
    // fetches the string for the new id.
    label.SetFromInt(IDS_TEST_NAME);
    EXPECT_EQ(label.GetText(), L"&Name :");
    EXPECT_EQ(label.ToString(), "8503");
    label.Assign(IDS_TEST_NAME);      // same id: text kept, no callback
    EXPECT_EQ(counter.calls, 0);
    label.Assign(IDS_TEST_LONG);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(label.GetText(), L"A label longer than most, to show that entries are read whole");

    // HasValue goes by the id, not by whether the string exists. The second read shows that a
    // failed load gives the same empty text again.
    label.Assign(IDS_TEST_MISSING);
    EXPECT_TRUE(label.HasValue());
    EXPECT_EQ(label.GetText(), L"");
    EXPECT_EQ(label.GetText(), L"");

    // The text is taken as UTF-8: the bytes C3 A9 become the single character U+00E9. The callback
    // stays silent here, so the count of 2 comes from the two Assign calls with new ids.
    label.SetFromString("&Text \xC3\xA9");
    EXPECT_EQ(label.GetValue(), -1);
    EXPECT_EQ(label.GetText(), L"&Text \u00e9");
    EXPECT_EQ(label.ToString(), "-1");
    EXPECT_EQ(counter.calls, 2);

    // By name the id changes but the text stays until something drops it.
    label.SetFromInt(IDS_TEST_NAME);
    EXPECT_EQ(label.GetText(), L"&Text \u00e9");
}

TEST(StringResProperty, AssignText)
{
    ChangeCounter counter;
    CStringResProperty label("Label", IDS_TEST_NAME);
    counter.Watch(label);
    EXPECT_EQ(label.GetText(), L"&Name :");
    label.AssignText(L"&Name :");     // the text held already: no callback, but literal now
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(label.GetValue(), -1);
    EXPECT_EQ(label.GetText(), L"&Name :");
    label.AssignText(L"Other");
    EXPECT_EQ(counter.calls, 1);
    EXPECT_TRUE(label.HasValue());
    // With this flag even an unchanged text is announced, which takes the count from 1 to 2.
    label.SetAlwaysNotify(true);
    label.AssignText(L"Other");
    EXPECT_EQ(counter.calls, 2);

    CNamedPropertyMap map;
    CStringResProperty copy(label, &map);
    EXPECT_EQ(map.Find("Label"), &copy);
    EXPECT_EQ(copy.GetValue(), -1);
    EXPECT_EQ(copy.GetText(), L"");   // no text is copied
    EXPECT_EQ(copy.GetModule(), label.GetModule());
}

TEST(BitmapResProperty, LoadsOwnsAndReleases)
{
    CBitmapResProperty bitmap("Bitmap", -1);
    // The non-zero start proves that GetSize writes zeros when there is no bitmap, rather than
    // leaving the structure alone.
    SIZE size{7, 7};
    EXPECT_EQ(bitmap.GetBitmap(), nullptr);
    EXPECT_EQ(bitmap.GetSize(&size), &size);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);

    CBitmapResProperty missing("Bitmap", 999);
    EXPECT_EQ(missing.GetBitmap(), nullptr);
    missing.GetSize(&size);
    EXPECT_EQ(size.cx, 0);

    bitmap.SetFromInt(IDB_TEST_5X3);
    HBITMAP loaded = bitmap.GetBitmap();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(bitmap.GetBitmap(), loaded);
    bitmap.GetSize(&size);
    EXPECT_EQ(size.cx, 5);
    EXPECT_EQ(size.cy, 3);

    bitmap.Assign(-1);                // a new id drops the owned bitmap
    EXPECT_FALSE(IsLiveGdiObject(loaded));
    EXPECT_FALSE(bitmap.HasValue());

    HBITMAP mine = CreateBitmap(2, 2, 1, 32, nullptr);
    {
        CBitmapResProperty borrowed("Bitmap", IDB_TEST_5X3);
        // Loading first makes the property own a bitmap, so SetBitmap has to switch it from an
        // owned handle to a borrowed one. The end of the scope then shows that the borrowed one is
        // not deleted.
        borrowed.GetBitmap();
        borrowed.SetBitmap(mine);
        EXPECT_EQ(borrowed.GetBitmap(), mine);
        EXPECT_TRUE(borrowed.HasValue());
    }
    EXPECT_TRUE(IsLiveGdiObject(mine));
    DeleteObject(mine);
}

TEST(BitmapResProperty, LoadFromFile)
{
    ChangeCounter counter;
    CBitmapResProperty bitmap("Bitmap", IDB_TEST_5X3);
    counter.Watch(bitmap);
    bitmap.LoadFromFile(L"data\\test5x3.bmp");   // tests run beside their data folder
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(bitmap.GetValue(), -1);
    ASSERT_NE(bitmap.GetBitmap(), nullptr);
    SIZE size{};
    bitmap.GetSize(&size);
    EXPECT_EQ(size.cx, 5);
    // A failed load also drops the bitmap held before, and with the id at -1 there is no resource
    // to fall back on.
    bitmap.LoadFromFile(L"no such file.bmp");
    EXPECT_EQ(counter.calls, 2);      // heard even when the load failed
    EXPECT_EQ(bitmap.GetBitmap(), nullptr);
}

TEST(IconResProperty, DisplaySizeIsNotTheImageSize)
{
    CNamedPropertyMap map;
    CIconResProperty icon("Icon", -1, &map, 0, 0);
    SIZE size{1, 1};
    EXPECT_EQ(icon.GetIcon(), nullptr);
    // Unlike the bitmap property, an icon property without an icon returns null and leaves the
    // caller's size untouched.
    EXPECT_EQ(icon.GetSize(&size), nullptr);
    EXPECT_EQ(size.cx, 1);

    icon.SetFromString("400");
    HICON loaded = icon.GetIcon();
    ASSERT_NE(loaded, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(loaded, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof(colour), &colour);
    EXPECT_EQ(colour.bmWidth, 32);
    // GetIconInfo creates new bitmaps for the caller, who must delete both.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(icon.GetSize(&size), &size);
    // A requested size of 0 by 0 becomes 16 by 16, although the image is 32 wide.
    EXPECT_EQ(size.cx, 16);
    EXPECT_EQ(size.cy, 16);

    CIconResProperty large("Icon", IDI_TEST_32, nullptr, 24, 20);
    large.GetSize(&size);
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(size.cy, 20);
    large.Assign(IDI_TEST_32);        // same id: the icon stays
    EXPECT_NE(large.GetIcon(), nullptr);
    large.Assign(-1);
    EXPECT_EQ(large.GetIcon(), nullptr);
}

TEST(FontProperty, StockAndOwnFonts)
{
    CFontProperty font(DEFAULT_GUI_FONT);
    EXPECT_EQ(font.GetHandle(), static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    ASSERT_TRUE(font.CreatePointFont(90, L"Tahoma"));
    HFONT first = font.GetHandle();
    EXPECT_EQ(first, font.GetOwnFont());
    LOGFONTW description{};
    GetObjectW(first, sizeof(description), &description);
    HDC screen = GetDC(nullptr);
    // The size is in tenths of a point: at 96 dots per inch, 90 gives -(90 * 96 / 720) = -12. A
    // negative height asks for character height rather than cell height.
    EXPECT_EQ(description.lfHeight, -MulDiv(90, GetDeviceCaps(screen, LOGPIXELSY), 720));
    ReleaseDC(nullptr, screen);

    // A second creation replaces the first font and frees it.
    ASSERT_TRUE(font.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    EXPECT_FALSE(IsLiveGdiObject(first));
    HFONT second = font.GetHandle();
    GetObjectW(second, sizeof(description), &description);
    EXPECT_EQ(description.lfHeight, -20);
    EXPECT_EQ(description.lfWeight, FW_BOLD);

    font.Assign(SYSTEM_FONT);         // a new index: the stock font from now on
    EXPECT_EQ(font.GetHandle(), static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    // Assigning an index changes what GetHandle returns but does not delete the created font.
    EXPECT_TRUE(IsLiveGdiObject(second));
    ASSERT_TRUE(font.CreatePointFont(100, L"Tahoma"));
    EXPECT_NE(font.GetHandle(), static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    // Marking the property stale makes GetHandle return to the stock font of the current index.
    font.SetStale(true);
    EXPECT_EQ(font.GetHandle(), static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

TEST(ColorProperty, Texts)
{
    CNamedPropertyMap map;
    CCOLORREFProperty colour("Color", RGB(1, 2, 3), &map);
    colour.SetFromString("255,128,0");
    EXPECT_EQ(colour.GetValue(), RGB(255, 128, 0));
    EXPECT_EQ(colour.ToString(), "255,128,0");
    // Components keep only their low byte, so 256 becomes 0 and -1 becomes 255. Spaces may precede
    // a number but not a comma, and a refused text leaves the initial 9,9,9.
    struct Case {
        const char* text;
        COLORREF value;
    } cases[] = {
        {"256,0,0", RGB(0, 0, 0)}, {"-1,0,0", RGB(255, 0, 0)}, {" 1, 2, 3", RGB(1, 2, 3)},
        {"10,20", RGB(9, 9, 9)}, {"1 ,2,3", RGB(9, 9, 9)}, {"", RGB(9, 9, 9)},
    };
    for (const Case& c : cases) {
        CCOLORREFProperty p("C", RGB(9, 9, 9));
        p.SetFromString(c.text);
        EXPECT_EQ(p.GetValue(), c.value) << c.text;
    }
    // A COLORREF keeps red in its lowest byte: 0x10 is 16, 0x20 is 32 and 0x30 is 48, so blue is
    // printed last.
    colour.SetFromInt(0x00102030);
    EXPECT_EQ(colour.ToString(), "48,32,16");
    CCOLORREFProperty unnamed(RGB(4, 5, 6));
    EXPECT_STREQ(unnamed.GetName(), "");
}

TEST(ColorProperty, ReadCommaField)
{
    // The second argument is a character offset, not a field number. A field needs digits and a
    // comma somewhere after them: offset 3 reaches "34", which no comma follows, and gives -1.
    EXPECT_EQ(ReadCommaField(L"12,34", 0), 12);
    EXPECT_EQ(ReadCommaField(L"12,34", 3), -1);
    EXPECT_EQ(ReadCommaField(L"1,,3", 2), -1);
    EXPECT_EQ(ReadCommaField(L"1,-7,3", 2), -7);
    EXPECT_EQ(ReadCommaField(L" 5x,", 0), 5);
    EXPECT_EQ(ReadCommaField(L"", 0), -1);
}

} // namespace
