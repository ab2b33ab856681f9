#pragma once
// How a channel is shown and treated: its id, its data type and a property
// bag of display settings. Values read through the session's override of
// the same id first; user changes go there, so every open log of that
// channel shows them.

#include <memory>
#include <string>

#include "core/notifier/Notifier.h"
#include "core/TextConversion.h"
#include "data/IDataType.h"
#include "data/PropertyBag.h"
#include "interfaces/notify/SubjectTypes.h"
#include "platform/com/ComPtr.h"

class CAliasChannel;
class CChannel;
class IChunkReader;
class IChunkWriter;
class CChannelBlock;
class CChannelDescriptorBlock;
class CChannelProfile;
class IQuantity;
class IUnit;

// Property names the system uses.
constexpr const char* kPropDisplayName = "DisplayName";
constexpr const char* kPropDisplayUnit = "DisplayUnit";
constexpr const char* kPropDisplayDPS = "DisplayDPS";
constexpr const char* kPropDisplayColorIndex = "DisplayColorIndex";
constexpr const char* kPropDisplayMin = "DisplayMin";
constexpr const char* kPropDisplayMax = "DisplayMax";
constexpr const char* kPropDisplayPriority = "DisplayPriority";
constexpr const char* kPropInterpolationMode = "AnalysisInterpolationMode";

// Event bits of descriptors (and of the channels that pass them on): see
// core/notifier/ObserverEvents.h.

class CChannelDescriptor : public CSubject, public IObserver {
public:
    // Descriptor flags.
    static constexpr int kNoOverride = 0x1;
    static constexpr int kHasLoggedName = 0x2;
    static constexpr int kHasLoggedUnit = 0x4;

    CChannelDescriptor();
    explicit CChannelDescriptor(const CQualifiedName& id);
    ~CChannelDescriptor() override;
    CChannelDescriptor& operator=(const CChannelDescriptor&) = delete;

    // ISubject
    int GetTypeId() override { return kDescriptorSubjectType; }
    INotifier* GetNotifier() override;
    // IObserver
    void OnNotify(ISubject* subject, DWORD events) override;

    virtual std::unique_ptr<CChannelDescriptor> Clone() const { return std::unique_ptr<CChannelDescriptor>(new CChannelDescriptor(*this)); }
    virtual bool GetBoolProperty(const char* name, bool& value);
    virtual bool GetColorProperty(const char* name, COLORREF& value);
    virtual bool GetFloatProperty(const char* name, float& value);
    virtual bool GetIntProperty(const char* name, int& value);
    virtual bool GetAsciiProperty(const char* name, std::string& value);
    virtual bool GetStringProperty(const char* name, tstring& value);
    virtual bool SetBoolProperty(const char* name, bool value);
    virtual bool SetColorProperty(const char* name, COLORREF value);
    virtual bool SetFloatProperty(const char* name, float value);
    virtual bool SetIntProperty(const char* name, int value);
    virtual bool SetAsciiProperty(const char* name, const std::string& value);
    virtual bool SetStringProperty(const char* name, const tstring& value);
    // The channel this descriptor stands for in the block (recursively).
    virtual CChannel* FindChannel(CChannelBlock* block);

    const CQualifiedName& GetId() const { return m_id; }
    void SetId(const CQualifiedName& id) { m_id = id; }
    CChannelDescriptorBlock* GetDescriptorBlock() const { return m_block; }
    void SetDescriptorBlock(CChannelDescriptorBlock* block) { m_block = block; }
    CChannelProfile* GetProfile() const;

    const std::string& GetDataTypeName() const { return m_typeName; }
    void SetDataTypeName(const std::string& name);
    // From the application context's registry, on first use.
    IDataType* GetDataType();
    // The display unit through the profile's quantity manager, on first use.
    IUnit* GetUnit();
    IQuantity* GetQuantity();
    tstring GetTitle(bool withUnit);

    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    void ModifyFlags(int set, int clear) { m_flags = (m_flags | set) & ~clear; }

    std::string GetDisplayUnitName();
    void SetDisplayUnitName(const std::string& symbol) { SetAsciiProperty(kPropDisplayUnit, symbol); }
    int GetDisplayDPS() { return IntOr(kPropDisplayDPS, 2); }
    void SetDisplayDPS(int places) { SetIntProperty(kPropDisplayDPS, places); }
    int GetDisplayColorIndex() { return IntOr(kPropDisplayColorIndex, 0); }
    void SetDisplayColorIndex(int index) { SetIntProperty(kPropDisplayColorIndex, index); }
    float GetDisplayMin() { return FloatOr(kPropDisplayMin, 0.0f); }
    void SetDisplayMin(float value) { SetFloatProperty(kPropDisplayMin, value); }
    float GetDisplayMax() { return FloatOr(kPropDisplayMax, 0.0f); }
    void SetDisplayMax(float value) { SetFloatProperty(kPropDisplayMax, value); }
    int GetDisplayPriority() { return IntOr(kPropDisplayPriority, 0); }
    void SetDisplayPriority(int priority) { SetIntProperty(kPropDisplayPriority, priority); }
    int GetInterpolationMode() { return IntOr(kPropInterpolationMode, 3); }
    void SetInterpolationMode(int mode);
    void InitNumericDefaults();

    const tstring& GetLoggedName() const { return m_loggedName; }
    void SetLoggedName(const tstring& name);
    const std::string& GetLoggedUnit() const { return m_loggedUnit; }
    void SetLoggedUnit(const std::string& unit);

    CChannelDescriptor* GetOverride();
    bool HasOwnProperty(const char* name) const { return m_bag.HasProperty(name); }
    bool HasOverride(const char* name);
    bool HasProperty(const char* name) { return HasOwnProperty(name) || HasOverride(name); }
    bool HasAnyOverride();
    bool RemoveProperty(const char* name);
    void RemoveOverride(const char* name);
    const CPropertyBag& GetOwnProperties() const { return m_bag; }

    void NotifyChanged(DWORD flags);
    CAliasChannel* CreateAliasChannel(CChannelBlock* block);
    // Opens the properties dialog of the descriptor over the owner window,
    // with the channel (or none) whose facts it shows; true when the user
    // confirmed it. Nothing opens until a dialog library installs its editor.
    bool EditProperties(HWND owner, CChannel* channel);

    // The chunk form: "Id" (name part), "Type" and every own property.
    void Save(IChunkWriter* writer);
    // Reads "Id", "Type" and the scale and display keys into the own bag.
    void Load(IChunkReader* reader);

    // 's' wide text, 'i' integer, 'f' float, 'a' narrow text, 0 unknown.
    static char GetPropertyType(const char* name);

protected:
    CChannelDescriptor(const CChannelDescriptor& other);

    // Whether a float would show differently in this descriptor's unit and
    // decimals.
    bool FloatsDiffer(float a, float b);
    void DropUnit() { m_unitResolved = false; m_unit = nullptr; }
    void NotifyObservers(DWORD flags);

private:
    class CPropertyObserver : public CPropertyBag::IEvents {
    public:
        explicit CPropertyObserver(CChannelDescriptor& owner) : m_owner(owner) {}
        void OnPropertyChanged(const char* name) override;

    private:
        CChannelDescriptor& m_owner;
    };

    int IntOr(const char* name, int fallback)
    {
        GetIntProperty(name, fallback);
        return fallback;
    }
    float FloatOr(const char* name, float fallback)
    {
        GetFloatProperty(name, fallback);
        return fallback;
    }
    // Where a write of a changed value goes: the override when it holds the
    // name already or when the own value differs, else the own bag.
    template <class Value, class Getter, class Differs>
    bool RoutesToOverride(CChannelDescriptor* override, const char* name, const Value& value, Getter get, Differs differs);

    CQualifiedName m_id;
    CChannelDescriptorBlock* m_block = nullptr;   // not owned
    CChannelDescriptor* m_override = nullptr;     // not owned: the overrides block holds it
    std::string m_typeName;
    platform::ComPtr<IDataType> m_type;
    IUnit* m_unit = nullptr;                      // not owned
    bool m_unitResolved = false;
    int m_flags = 0;
    std::unique_ptr<CPropertyObserver> m_propertyObserver;
    CPropertyBag m_bag;
    tstring m_loggedName;
    std::string m_loggedUnit;
    INotifier* m_notifier = nullptr;              // owned
};

class CStringChannelDescriptor : public CChannelDescriptor {
public:
    explicit CStringChannelDescriptor(const CQualifiedName& id) : CChannelDescriptor(id) { SetDataTypeName(kStringTypeName); }
    std::unique_ptr<CChannelDescriptor> Clone() const override { return std::unique_ptr<CChannelDescriptor>(new CStringChannelDescriptor(*this)); }

protected:
    CStringChannelDescriptor(const CStringChannelDescriptor& other) = default;
};

class CNumericChannelDescriptor : public CChannelDescriptor {
public:
    explicit CNumericChannelDescriptor(const CQualifiedName& id) : CChannelDescriptor(id) { SetDataTypeName(kFloatTypeName); }
    std::unique_ptr<CChannelDescriptor> Clone() const override { return std::unique_ptr<CChannelDescriptor>(new CNumericChannelDescriptor(*this)); }

protected:
    CNumericChannelDescriptor(const CNumericChannelDescriptor& other) = default;
};

// The descriptor properties dialog that EditProperties opens; none removes it.
using DescriptorEditor = bool (*)(HWND owner, CChannelDescriptor* descriptor, CChannel* channel);
void SetDescriptorEditor(DescriptorEditor editor);

// A colour index from a channel's name: the first of 30 name fragments found
// (case-sensitive) decides, otherwise the counter modulo 8.
int DefaultColorIndexForName(int counter, const tstring& name);
