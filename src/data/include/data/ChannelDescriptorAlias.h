/*
 * Keeps an ordered id list on top of a channel descriptor, and puts a second class over it that
 * overrides the typed property getters and setters so that reads and writes can be redirected. The
 * merged class borrows two descriptors: the definition given at construction and a target that
 * stays null until SetTarget supplies one. Its accessors share two private templates, which
 * receive the typed accessors as member pointers.
 */
#pragma once
// Alias definitions (a descriptor with a list of channel ids in order of
// preference) and the merged descriptors of the alias channels built from
// them: they read through to the channel the alias stands for and write to
// the session's override of the alias.

#include <vector>

#include "data/ChannelDescriptor.h"

class CChannelDescriptorAlias : public CChannelDescriptor {
public:
    using AliasList = std::vector<CQualifiedName>;

    CChannelDescriptorAlias() = default;
    explicit CChannelDescriptorAlias(const CQualifiedName& id) : CChannelDescriptor(id) {}
    // Public, unlike the protected copy constructor of the base, because make_unique in Clone has
    // to reach it.
    CChannelDescriptorAlias(const CChannelDescriptorAlias& other) = default;
    std::unique_ptr<CChannelDescriptor> Clone() const override { return std::make_unique<CChannelDescriptorAlias>(*this); }
    CChannel* FindChannel(CChannelBlock* block) override;

    // Position -1, or at or beyond the end, appends; false for an id listed.
    bool AddAlias(const CQualifiedName& id, int position);
    bool AddAliasOf(CChannelDescriptor* descriptor, int position);
    bool RemoveAlias(const CQualifiedName& id);
    const CQualifiedName* FindAlias(const CQualifiedName& id) const;
    int IndexOfAlias(const CQualifiedName& id) const;
    const AliasList& GetAliases() const { return m_aliases; }
    int GetAliasCount() const { return static_cast<int>(m_aliases.size()); }
    // An empty list gives -1, which AddAlias takes as a request to append.
    int GetLastAliasIndex() const { return GetAliasCount() - 1; }
    bool MoveAliasUp(const CQualifiedName& id);
    bool MoveAliasDown(const CQualifiedName& id);

private:
    AliasList m_aliases;
};

class CChannelDescriptorMergedAlias : public CChannelDescriptorAlias {
public:
    explicit CChannelDescriptorMergedAlias(CChannelDescriptorAlias* definition);
    ~CChannelDescriptorMergedAlias() override;

    // Without this override the inherited Clone would copy only the alias part and return a plain
    // alias descriptor.
    std::unique_ptr<CChannelDescriptor> Clone() const override;
    void OnNotify(ISubject* subject, DWORD events) override;

    bool GetBoolProperty(const char* name, bool& value) override;
    bool GetColorProperty(const char* name, COLORREF& value) override;
    bool GetFloatProperty(const char* name, float& value) override;
    bool GetIntProperty(const char* name, int& value) override;
    bool GetAsciiProperty(const char* name, std::string& value) override;
    bool GetStringProperty(const char* name, tstring& value) override;
    bool SetBoolProperty(const char* name, bool value) override;
    bool SetColorProperty(const char* name, COLORREF value) override;
    bool SetFloatProperty(const char* name, float value) override;
    bool SetIntProperty(const char* name, int value) override;
    bool SetAsciiProperty(const char* name, const std::string& value) override;
    bool SetStringProperty(const char* name, const tstring& value) override;

    CChannelDescriptorAlias* GetDefinition() const { return m_definition; }
    CChannelDescriptor* GetTarget() const { return m_target; }
    void SetTarget(CChannelDescriptor* target);

private:
    // A pointer to a virtual member still dispatches virtually, so calling getter on this object
    // would enter the override again.
    template <class Value>
    bool Read(const char* name, Value& value, bool (CPropertyBag::*own)(const char*, Value&) const,
              bool (CChannelDescriptor::*getter)(const char*, Value&), bool throughTarget);
    // Param is separate from Value because the text setters take a const reference while the
    // getters fill a plain value.
    template <class Value, class Param>
    bool Write(const char* name, Param value, bool (CChannelDescriptor::*getter)(const char*, Value&),
               bool (CChannelDescriptor::*setter)(const char*, Param), bool equal);

    CChannelDescriptorAlias* m_definition;   // not owned
    CChannelDescriptor* m_target = nullptr;  // not owned
};
