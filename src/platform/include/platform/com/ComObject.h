#pragma once
// Reference-counted COM objects over a list of interfaces.
//
//   class CThing : public platform::ComObject<IThing, platform::ComAlso<IOther, IDispatch>> { ... };
//   platform::ComPtr<CThing> thing = platform::MakeComObject<CThing>(args...);
//
// QueryInterface answers IUnknown and each listed interface; ComAlso<I, Bases...>
// derives from I and also answers for the interfaces I derives from. Any entry
// with a nested Interface type and a static Answers(iid) is taken the same way
// (Dual<I, Bases...> in Dispatch.h implements IDispatch too). A class that
// answers further interfaces (tear-offs, aggregates) overrides
// QueryExtraInterface. The object deletes itself when its count drops to 0.

#include <objbase.h>
#include <concepts>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/com/ComPtr.h"

namespace platform {

template <class I, class... Bases>
struct ComAlso : public I {
    using Interface = I;
    static bool Answers(REFIID iid) { return IsEqualIID(iid, __uuidof(I)) || (IsEqualIID(iid, __uuidof(Bases)) || ...); }
};

namespace detail {

template <class Entry>
concept ComEntryWithAnswers = requires(REFIID iid) {
    typename Entry::Interface;
    { Entry::Answers(iid) } -> std::convertible_to<bool>;
};

template <class Entry>
struct ComEntryTraits {
    using Interface = Entry;
    static bool Answers(REFIID iid) { return IsEqualIID(iid, __uuidof(Entry)); }
};
template <ComEntryWithAnswers Entry>
struct ComEntryTraits<Entry> {
    using Interface = typename Entry::Interface;
    static bool Answers(REFIID iid) { return Entry::Answers(iid); }
};

template <class First, class... Rest>
struct FirstOf {
    using Type = First;
};

} // namespace detail

template <class... Entries>
class ComObject : public Entries... {
    static_assert(sizeof...(Entries) > 0, "a COM object implements at least one interface");

public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (IsEqualIID(iid, IID_IUnknown)) {
            *out = static_cast<IUnknown*>(static_cast<FirstInterface*>(this));
        } else {
            (TryEntry<Entries>(iid, out) || ...);
        }
        if (!*out) {
            HRESULT hr = QueryExtraInterface(iid, out);
            if (FAILED(hr) || !*out) return E_NOINTERFACE;
            return hr;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0) delete this;
        return static_cast<ULONG>(refs);
    }

    // The object's own IUnknown, for identity comparisons and aggregation.
    IUnknown* GetUnknown() { return static_cast<IUnknown*>(static_cast<FirstInterface*>(this)); }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

    // Further interfaces; the result must carry a reference (AddRef done).
    virtual HRESULT QueryExtraInterface(REFIID iid, void** out) { return E_NOINTERFACE; }

private:
    using FirstInterface = typename detail::ComEntryTraits<typename detail::FirstOf<Entries...>::Type>::Interface;

    template <class Entry>
    bool TryEntry(REFIID iid, void** out)
    {
        using Traits = detail::ComEntryTraits<Entry>;
        if (!Traits::Answers(iid)) return false;
        *out = static_cast<typename Traits::Interface*>(static_cast<Entry*>(this));
        return true;
    }

    volatile LONG m_refs = 0;
};

// Creates an object with a count of 0, as the COM creation functions do before
// their first QueryInterface. Returns null when allocation fails.
template <class T, class... Args>
T* CreateComObject(Args&&... args)
{
    return new (std::nothrow) T(std::forward<Args>(args)...);
}

// Creates an object and holds the first reference.
template <class T, class... Args>
ComPtr<T> MakeComObject(Args&&... args)
{
    return ComPtr<T>(CreateComObject<T>(std::forward<Args>(args)...));
}

// Creates an object and hands out one reference to one of its interfaces.
template <class T, class I, class... Args>
HRESULT CreateComInstance(I** out, Args&&... args)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    ComPtr<T> object = MakeComObject<T>(std::forward<Args>(args)...);
    if (!object) return E_OUTOFMEMORY;
    return object->QueryInterface(__uuidof(I), reinterpret_cast<void**>(out));
}

} // namespace platform
