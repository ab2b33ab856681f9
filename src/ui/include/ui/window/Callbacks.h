#pragma once
// The one-operation callback objects through which the framework binds what
// happens to a window or control to a member function of its owner.
//
// The event arguments are pointer-sized: owners often pass the firing object
// itself as one of them.

#include <windows.h>

#include <memory>
#include <type_traits>

class IVxlWindow;

class CEventHandler {
public:
    virtual int Invoke(INT_PTR a, INT_PTR b, INT_PTR c) = 0;
    virtual ~CEventHandler() = default;
};

class CNotifyEvent {
public:
    virtual int Invoke() = 0;
    virtual ~CNotifyEvent() = default;
};

class CMouseHandler {
public:
    virtual int Invoke(IVxlWindow* window, UINT flags, POINT point) = 0;
    virtual ~CMouseHandler() = default;
};

class CContextMenuHandler {
public:
    virtual int Invoke(IVxlWindow* window, POINT point) = 0;
    virtual ~CContextMenuHandler() = default;
};

namespace callback_detail {

// Calls a bound member function; one that returns nothing counts as 0.
template <class T, class Fn, class... Args>
int CallMember(T* object, Fn fn, Args... args)
{
    if constexpr (std::is_void_v<decltype((object->*fn)(args...))>) {
        (object->*fn)(args...);
        return 0;
    } else {
        return static_cast<int>((object->*fn)(args...));
    }
}

} // namespace callback_detail

template <class T, class Fn = int (T::*)(INT_PTR, INT_PTR, INT_PTR)>
class CBasicEventHandler : public CEventHandler {
public:
    CBasicEventHandler(T* object, Fn fn) : m_object(object), m_fn(fn) {}
    int Invoke(INT_PTR a, INT_PTR b, INT_PTR c) override { return callback_detail::CallMember(m_object, m_fn, a, b, c); }

private:
    T* m_object;   // not owned
    Fn m_fn;
};

template <class T, class Fn = int (T::*)()>
class CNotifyEventDispatch : public CNotifyEvent {
public:
    CNotifyEventDispatch(T* object, Fn fn) : m_object(object), m_fn(fn) {}
    int Invoke() override { return callback_detail::CallMember(m_object, m_fn); }

private:
    T* m_object;   // not owned
    Fn m_fn;
};

template <class T, class Fn = int (T::*)(IVxlWindow*, UINT, POINT)>
class CMouseHandlerT : public CMouseHandler {
public:
    CMouseHandlerT(T* object, Fn fn) : m_object(object), m_fn(fn) {}
    int Invoke(IVxlWindow* window, UINT flags, POINT point) override
    {
        return callback_detail::CallMember(m_object, m_fn, window, flags, point);
    }

private:
    T* m_object;   // not owned
    Fn m_fn;
};

template <class T, class Fn = int (T::*)(IVxlWindow*, POINT)>
class CContextMenuHandlerT : public CContextMenuHandler {
public:
    CContextMenuHandlerT(T* object, Fn fn) : m_object(object), m_fn(fn) {}
    int Invoke(IVxlWindow* window, POINT point) override { return callback_detail::CallMember(m_object, m_fn, window, point); }

private:
    T* m_object;   // not owned
    Fn m_fn;
};

// Made to be handed over to an event, which then owns it.
template <class T, class Fn>
std::unique_ptr<CEventHandler> MakeEventHandler(T* object, Fn fn)
{
    return std::make_unique<CBasicEventHandler<T, Fn>>(object, fn);
}

template <class T, class Fn>
CNotifyEvent* MakeNotifyEvent(T* object, Fn fn)
{
    return new CNotifyEventDispatch<T, Fn>(object, fn);
}

template <class T, class Fn>
CMouseHandler* MakeMouseHandler(T* object, Fn fn)
{
    return new CMouseHandlerT<T, Fn>(object, fn);
}

template <class T, class Fn>
CContextMenuHandler* MakeContextMenuHandler(T* object, Fn fn)
{
    return new CContextMenuHandlerT<T, Fn>(object, fn);
}
