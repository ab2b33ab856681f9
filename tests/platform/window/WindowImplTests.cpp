// Window objects: binding at creation, message-map dispatch, chaining to base
// and member maps, the default procedure, self-deleting objects and handlers
// that throw.

#include <gtest/gtest.h>
#include <cstring>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/window/WindowImpl.h"

using platform::WindowClassInfo;

namespace {

// Numbers from WM_APP up are free for private use, so a nonzero answer to one of these can come
// only from a handler below. The default procedure answers them with 0, which is how the tests
// recognise that no map took a message.
constexpr UINT kAdd = WM_APP + 1;
constexpr UINT kShared = WM_APP + 2;
constexpr UINT kBaseOnly = WM_APP + 3;
constexpr UINT kDerivedOnly = WM_APP + 4;
constexpr UINT kMemberOnly = WM_APP + 5;
constexpr UINT kSeenByBoth = WM_APP + 6;
constexpr UINT kDestroySelf = WM_APP + 7;
constexpr UINT kThrow = WM_APP + 8;

class Recorder : public platform::WindowImpl<Recorder> {
public:
    static WindowClassInfo GetWndClassInfo() { return {L"PlatformTests.Recorder"}; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        // Map 0 is the only one served here. Returning false for another map leaves the message to
        // whoever comes next.
        if (mapId != 0) return false;
        switch (message) {
        case WM_NCCREATE:
            // WM_NCCREATE arrives while Create is still running and has returned no handle yet, so
            // the comparison holds only if the window procedure binds the object on its way in.
            // The case breaks instead of returning true because the default processing must still
            // answer TRUE, or the window would not be created.
            boundAtNcCreate = (m_hWnd == hwnd);
            break;
        case kAdd:
            result = OnAdd(static_cast<int>(wParam), static_cast<int>(lParam));
            return true;
        case WM_LBUTTONDOWN:
            // MAKELPARAM(-5, 7) packs -5 as 0xFFFB in the low word. The conversion has to extend
            // the sign, or the x coordinate would come back as 65531; negative values are normal
            // while the mouse is captured.
            OnLButtonDown(platform::PointFromLParam(lParam));
            return true;
        case WM_SETTEXT:
            result = OnSetText();
            return true;
        }
        return false;
    }

    int OnAdd(int a, int b) { return a + b; }
    void OnLButtonDown(POINT point) { clicked = point; }
    LRESULT OnSetText()
    {
        // Called without arguments, so it works only while a message is being handled. It has to
        // run before the text is read, since this step stores the text. Its result is kept because
        // GetWindowText sends a further message to the same window before this handler returns.
        const LRESULT result = DefWindowProc();   // the current message's default processing
        textAfterDefault = GetWindowText();
        return result;
    }

    bool boundAtNcCreate = false;
    POINT clicked{};
    std::wstring textAfterDefault;
};

TEST(WindowImpl, BindsAtCreationAndDispatchesThroughTheMap)
{
    TestHost host;
    Recorder recorder;
    // No rectangle or styles are passed, so the window gets the defaults, which the style check
    // below relies on.
    HWND hwnd = recorder.Create(host);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(recorder.m_hWnd, hwnd);
    EXPECT_TRUE(recorder.boundAtNcCreate);

    wchar_t className[64] = {};
    ::GetClassNameW(hwnd, className, 64);
    EXPECT_STREQ(className, L"PlatformTests.Recorder");
    EXPECT_EQ(recorder.GetStyle() & (WS_CHILD | WS_VISIBLE), DWORD(WS_CHILD | WS_VISIBLE));

    EXPECT_EQ(::SendMessageW(hwnd, kAdd, 2, 40), 42);
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 7));
    EXPECT_EQ(recorder.clicked.x, -5);
    EXPECT_EQ(recorder.clicked.y, 7);

    // The call returns what OnSetText passes on from the default processing. A handler that
    // dropped that result and answered 0 would make it fail although the text had been stored.
    EXPECT_TRUE(::SetWindowTextW(hwnd, L"stored by default"));
    EXPECT_EQ(recorder.textAfterDefault, L"stored by default");
    // A message no map handles reaches DefWindowProc.
    EXPECT_EQ(::SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 17);

    ::DestroyWindow(hwnd);
    // DestroyWindow sends the last message before it returns, so the object must already be
    // unbound here.
    EXPECT_EQ(recorder.m_hWnd, nullptr);
}

TEST(WindowImpl, CreatesWindowsWithTheTraitsOrTheGivenStyles)
{
    TestHost host;
    Recorder first, second;
    RECT place{5, 6, 55, 36};
    // Styles given explicitly replace the defaults and are not added to them: WS_VISIBLE, present
    // in the first test's default window, must be missing from this one.
    ASSERT_NE(first.Create(host, &place, L"text", WS_CHILD, WS_EX_CLIENTEDGE, 77), nullptr);
    EXPECT_EQ(first.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN), DWORD(WS_CHILD));
    EXPECT_TRUE(first.GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_EQ(first.GetDlgCtrlID(), 77);
    EXPECT_EQ(first.GetWindowText(), L"text");
    RECT window{};
    // The rectangle is in screen coordinates and depends on where the host stands, so only the
    // size is compared: 55 - 5 = 50 wide and 36 - 6 = 30 high.
    first.GetWindowRect(&window);
    EXPECT_EQ(window.right - window.left, 50);
    EXPECT_EQ(window.bottom - window.top, 30);

    // The class is registered once; a bound object does not create twice.
    ASSERT_NE(second.Create(host), nullptr);
    // The mask keeps the upper 16 bits, which hold the general window styles, and drops the lower
    // ones, whose meaning depends on the window class. WS_DISABLED is left out of the comparison.
    EXPECT_EQ(second.GetStyle() & ~WS_DISABLED & 0xFFFF0000, DWORD(platform::ControlTraits::kStyle));
    EXPECT_EQ(first.Create(host), nullptr);
}

// The maps below answer with numbers of their own, 10 to 12 here, 20 and 21 in the derived class
// and 30 in the member, so a result tells which map handled the message.
class BaseMap : public platform::WindowImpl<BaseMap> {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId != 0) return false;
        switch (message) {
        case kShared:
            result = 10;
            return true;
        case kBaseOnly:
            result = 11;
            return true;
        case kSeenByBoth:
            log.push_back(L"base");
            result = 12;
            return true;
        }
        return false;
    }
    std::vector<std::wstring> log;
};

// Has no window of its own: it sees just the messages its owner passes on.
class MemberMap : public platform::MessageMap {
public:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD mapId) override
    {
        if (mapId == 0 && message == kMemberOnly) {
            result = 30;
            return true;
        }
        return false;
    }
};

// WindowImpl is instantiated for BaseMap, not for this class, so its map is reached only through
// the virtual call. The order is own cases, then the member, then the base, and the first to
// return true ends the search.
class DerivedMap : public BaseMap {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        // Only the class's own cases depend on the map number. It is handed on unchanged, so the
        // member and the base decide for themselves.
        if (mapId == 0) {
            switch (message) {
            case kShared:
                result = 20;
                return true;
            case kDerivedOnly:
                result = 21;
                return true;
            case kSeenByBoth:
                // The result is not touched here, so the sender gets the 12 that the base map
                // sets.
                log.push_back(L"derived");   // and on down the chain
                break;
            }
        }
        if (member.ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId)) return true;
        return BaseMap::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    }
    MemberMap member;
};

TEST(WindowImpl, ChainsToTheBaseClassAndMemberMaps)
{
    TestHost host;
    DerivedMap window;
    ASSERT_NE(window.Create(host), nullptr);

    struct Case {
        UINT message;
        LRESULT expected;
    };
    const Case cases[] = {
        {kShared, 20},                         // the derived map comes first
        {kDerivedOnly, 21}, {kBaseOnly, 11},   // chained to the base class
        {kMemberOnly, 30},                     // chained to a member
        {kSeenByBoth, 12},                     // a handler that leaves the message to the chain
        {WM_APP + 99, 0},                      // nobody: DefWindowProc
    };
    for (const Case& c : cases) {
        EXPECT_EQ(::SendMessageW(window, c.message, 0, 0), c.expected) << "message " << c.message;
    }
    // Only kSeenByBoth writes to the log, so two entries in this order show that each map saw it
    // once, the derived one first.
    EXPECT_EQ(window.log, (std::vector<std::wstring>{L"derived", L"base"}));
}

// Deletes itself on its final message and tells the log when.
class SelfDeleting final : public platform::WindowImpl<SelfDeleting> {
public:
    // The log is held by reference and written to by the destructor, so it must outlive the
    // object. The tests declare it before creating the window.
    explicit SelfDeleting(std::vector<std::wstring>& log) : m_log(log) {}
    ~SelfDeleting() { m_log.push_back(L"deleted"); }

    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD mapId) override
    {
        if (mapId != 0) return false;
        switch (message) {
        case kDestroySelf:
            OnDestroySelf();
            result = 1;
            return true;
        case WM_NCDESTROY:
            // Recorded but not claimed: returning false lets the final message go through its
            // normal processing.
            m_log.push_back(L"ncdestroy");
            break;
        }
        return false;
    }
    // DestroyWindow sends WM_NCDESTROY from within this handler, so m_hWnd is already null when it
    // returns. Reading members afterwards is possible only because OnFinalMessage is held back
    // until the outer message is done.
    void OnDestroySelf()
    {
        ::DestroyWindow(m_hWnd);
        // Still alive here: the final message waits for this message to end.
        m_log.push_back(m_hWnd ? L"handler end, bound" : L"handler end, unbound");
    }
    // The object must come from new, and neither this method nor its caller may use a member after
    // the delete.
    void OnFinalMessage(HWND) override
    {
        m_log.push_back(L"final");
        delete this;
    }

private:
    std::vector<std::wstring>& m_log;
};

TEST(WindowImpl, ObjectsDeleteThemselvesOnTheirFinalMessage)
{
    TestHost host;
    {
        std::vector<std::wstring> log;
        auto* window = new SelfDeleting(log);
        HWND hwnd = window->Create(host);
        ASSERT_NE(hwnd, nullptr);
        ::DestroyWindow(hwnd);
        // No other message is being handled here, so the final call follows WM_NCDESTROY directly.
        EXPECT_EQ(log, (std::vector<std::wstring>{L"ncdestroy", L"final", L"deleted"}));
    }
    {
        std::vector<std::wstring> log;
        auto* window = new SelfDeleting(log);
        HWND hwnd = window->Create(host);
        ASSERT_NE(hwnd, nullptr);
        // The object is gone by the time this returns, yet the handler's 1 arrives, so the result
        // cannot be kept in the object.
        EXPECT_EQ(::SendMessageW(hwnd, kDestroySelf, 0, 0), 1);
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(log, (std::vector<std::wstring>{L"ncdestroy", L"handler end, unbound", L"final", L"deleted"}));
    }
}

// Storage for one self-deleting window that outlives the object: deleting
// it fills the storage with a mark, so anything written after shows.
class MarkedOnDelete final : public platform::WindowImpl<MarkedOnDelete> {
public:
    static constexpr unsigned char kFreed = 0xDD;
    // Each new returns the same static buffer, so only one such object may exist at a time.
    static void* operator new(size_t size)
    {
        EXPECT_LE(size, sizeof(storage));
        return storage;
    }
    // The buffer is static and stays readable after the delete, which lets the test inspect it.
    // The class is final, so size is exactly that of the object.
    static void operator delete(void* object, size_t size) { std::memset(object, kFreed, size); }

    explicit MarkedOnDelete(std::vector<std::wstring>& log) : m_log(log) {}
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&, DWORD mapId) override
    {
        // Shows that DestroyWindow does not clear the handle up front: were it cleared before the
        // call, the log would read "destroy".
        if (mapId == 0 && message == WM_DESTROY) m_log.push_back(m_hWnd == hwnd ? L"destroy, bound" : L"destroy");
        return false;
    }
    void OnFinalMessage(HWND) override { delete this; }

    alignas(std::max_align_t) static inline unsigned char storage[512];

private:
    std::vector<std::wstring>& m_log;
};

// DestroyWindow on an object that deletes itself on its final message
// touches nothing of it afterwards; the handlers still see the handle.
TEST(WindowImpl, DestroyWindowLeavesASelfDeletedObjectAlone)
{
    TestHost host;
    std::vector<std::wstring> log;
    auto* window = new MarkedOnDelete(log);
    HWND hwnd = window->Create(host);
    ASSERT_NE(hwnd, nullptr);
    const size_t size = sizeof(MarkedOnDelete);
    // The object is deleted while its own member function is still running, so whatever that
    // function needs to return must not be read from the object.
    EXPECT_TRUE(window->DestroyWindow());
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(log, std::vector<std::wstring>{L"destroy, bound"});
    for (size_t i = 0; i < size; ++i) {
        ASSERT_EQ(MarkedOnDelete::storage[i], MarkedOnDelete::kFreed) << "byte " << i << " written after delete";
    }

    // A plain wrapper whose window cannot be destroyed (it is gone already)
    // keeps its handle.
    platform::Window stale(hwnd);
    EXPECT_FALSE(stale.DestroyWindow());
    EXPECT_EQ(stale.m_hWnd, hwnd);
}

TEST(WindowImpl, ObjectGoneBeforeItsWindowLeavesTheWindowToItsDefaultProcedure)
{
    TestHost host;
    HWND hwnd = nullptr;
    {
        // The recorder goes out of scope while its window lives on. Its destructor has to detach
        // the window, or the next message would be dispatched to a dead object.
        Recorder recorder;
        hwnd = recorder.Create(host);
        ASSERT_NE(hwnd, nullptr);
    }
    ASSERT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(::SendMessageW(hwnd, kAdd, 2, 40), 0);   // no map any more
    EXPECT_TRUE(::SetWindowTextW(hwnd, L"still works"));
    EXPECT_EQ(::SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 11);
    EXPECT_TRUE(::DestroyWindow(hwnd));
}

class Throwing : public platform::WindowImpl<Throwing> {
public:
    // For kThrow, wParam picks what is thrown: 1 an int, 2 a text of 4000 characters, anything
    // else a short text.
    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) override
    {
        if (mapId != 0) return false;
        switch (message) {
        case WM_CREATE:
            if (throwOnCreate) throw std::runtime_error("creation refused");
            break;
        case kThrow:
            if (wParam == 1) throw 42;   // not even an std::exception
            if (wParam == 2) throw std::runtime_error(std::string(4000, 'x'));
            throw std::runtime_error("handler failed");
        case WM_SETTEXT:
            throw std::runtime_error("text refused");
        case WM_PAINT:
            // Counted before the throw, so each entry into the handler shows.
            ++paints;
            throw std::runtime_error("paint failed");
        case kAdd:
            result = 7;
            return true;
        }
        return false;
    }
    void OnFinalMessage(HWND) override
    {
        if (throwOnFinal) throw std::runtime_error("final message failed");
    }

    bool throwOnCreate = false;
    bool throwOnFinal = false;
    int paints = 0;
};

TEST(WindowImpl, ExceptionsStopAtTheWindowProcedure)
{
    TestHost host;
    Throwing window;
    ASSERT_NE(window.Create(host), nullptr);

    EXPECT_EQ(::SendMessageW(window, kThrow, 0, 0), 0);
    EXPECT_EQ(::SendMessageW(window, kThrow, 1, 0), 0);
    EXPECT_EQ(::SendMessageW(window, kThrow, 2, 0), 0);   // a text far longer than the report's line
    EXPECT_EQ(::SendMessageW(window, kAdd, 0, 0), 7);   // the window goes on working

    // The failed handler's message still gets its default processing: the
    // text is stored, and the failed paint validates the window so it is not
    // asked to paint again and again.
    EXPECT_TRUE(::SetWindowTextW(window, L"kept"));
    EXPECT_EQ(window.GetWindowText(), L"kept");
    RECT place{0, 0, 50, 50};
    window.MoveWindow(place);
    window.Invalidate();
    ::SendMessageW(window, WM_PAINT, 0, 0);
    EXPECT_EQ(window.paints, 1);
    // With a null rectangle the call only tells whether an update region is left. One would make
    // the system send WM_PAINT again.
    EXPECT_FALSE(::GetUpdateRect(window, nullptr, FALSE));

    // Nor does an exception from the final message.
    {
        Throwing failingFinal;
        failingFinal.throwOnFinal = true;
        HWND hwnd = failingFinal.Create(host);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_TRUE(::DestroyWindow(hwnd));
        // The handle must be cleared even though OnFinalMessage throws.
        EXPECT_EQ(failingFinal.m_hWnd, nullptr);
    }

    Throwing refusing;
    refusing.throwOnCreate = true;
    // Creation cannot follow the rule of the other messages: the default answer to WM_CREATE is 0,
    // which would let it go on. A throw here has to make Create fail and leave the object unbound.
    EXPECT_EQ(refusing.Create(host), nullptr);
    EXPECT_EQ(refusing.m_hWnd, nullptr);
}

// The report of a failed handler fits its fixed buffer whatever the length of
// the exception's text, and always ends its line.
TEST(WindowImpl, HandlerFailureReportStaysInItsBuffer)
{
    struct Case {
        const char* what;
        const char* expected;   // none: cut to fit
    };
    // The cases keep a pointer into this string, so it must outlive them.
    const std::string longText(5000, 'w');
    const Case cases[] = {
        {"paint failed", "Window message 0x000F: handler failed (paint failed); default processing used\n"},
        {nullptr, "Window message 0x000F: handler failed (unknown exception); default processing used\n"},
        {longText.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        // The guard directly follows the text, so a write of up to 64 characters past the end
        // changes a '#'.
        struct {
            char text[platform::kHandlerFailureTextSize];
            char guard[64];
        } buffer;
        std::memset(&buffer, '#', sizeof(buffer));
        const size_t length = platform::FormatHandlerFailure(buffer.text, WM_PAINT, c.what);
        EXPECT_EQ(std::string(buffer.guard, sizeof(buffer.guard)), std::string(sizeof(buffer.guard), '#'));
        // Strictly less, which leaves room for the terminator that the string built next depends
        // on.
        ASSERT_LT(length, sizeof(buffer.text));
        const std::string text(buffer.text);
        EXPECT_EQ(text.size(), length);
        if (c.expected) {
            EXPECT_EQ(text, c.expected);
        } else {
            EXPECT_EQ(text.rfind("Window message 0x000F: handler failed (www", 0), 0u) << text;
            const std::string ending = "); default processing used\n";
            // Must hold before the subtraction below, which would wrap around for a shorter text.
            // The ending has to survive whole, so the exception's text is what gets cut.
            ASSERT_GT(text.size(), ending.size());
            EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << text;
        }
    }
}

} // namespace
