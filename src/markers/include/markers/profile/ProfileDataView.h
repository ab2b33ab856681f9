#pragma once
// The data views a profile file declares: the data sources the data-select
// control offers, the tree of range groups its selection rows show, and per
// component type the named modes, each a set of preset settings that the
// component reads as if they were its own saved chunk.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/ChunkReader.h"
#include "core/tstring.h"

class CProfileDataGroup {
public:
    explicit CProfileDataGroup(const tstring& rule) : m_rule(rule) {}

    CProfileDataGroup* AddChild(const tstring& rule);
    void SetDetail(const tstring& detail) { m_detail = detail; }
    const tstring& GetRule() const { return m_rule; }
    const tstring& GetDetail() const { return m_detail; }
    const std::vector<std::unique_ptr<CProfileDataGroup>>& GetChildren() const { return m_children; }

private:
    tstring m_rule;
    tstring m_detail;
    std::vector<std::unique_ptr<CProfileDataGroup>> m_children;
};

class CProfileComponentClass {
public:
    // One mode: settings keyed by a component's own persistent keys.
    class CMode : public CChunkReader {
    public:
        explicit CMode(const std::string& id) : m_id(id) {}

        // The mode's own id (GetId is the chunk id of the reader).
        const std::string& GetModeId() const { return m_id; }
        const tstring& GetName() const { return m_name; }
        void SetName(const tstring& name) { m_name = name; }
        // A repeated key keeps its first value.
        void SetValue(const std::string& key, const std::string& value) { m_settings.emplace(key, value); }
        const std::map<std::string, std::string>& GetSettings() const { return m_settings; }

        // IChunkReader: the chunk of a component in a worksheet. The class
        // keeps its modes.
        void Release() override {}
        int GetId() override { return kChunkControl; }
        bool ReadDouble(const char* key, double& value) override;
        bool ReadSize(const char* key, SIZE& value) override;
        bool ReadPoint(const char* key, POINT& value) override;
        bool ReadFloat(const char* key, float& value) override;
        bool ReadColor(const char* key, COLORREF& value) override;
        bool ReadRect(const char* key, RECT& value) override;
        bool ReadBool(const char* key, bool& value) override;
        bool ReadInt(const char* key, int& value) override;
        bool ReadNarrowText(const char* key, std::string& value, bool failIfEmpty) override;
        bool ReadWideText(const char* key, tstring& value, bool failIfEmpty) override;


    private:
        const std::string* Find(const char* key) const;

        std::string m_id;
        tstring m_name;
        std::map<std::string, std::string> m_settings;
    };

    explicit CProfileComponentClass(const std::string& id) : m_id(id) {}

    const std::string& GetId() const { return m_id; }
    CMode* AddMode(const std::string& id);
    // The first mode whose id matches ignoring case; none for null.
    CMode* FindMode(const char* id) const;
    CMode* GetDefaultMode() const { return FindMode(m_defaultModeId.c_str()); }
    void SetDefaultModeId(const std::string& id) { m_defaultModeId = id; }
    const std::string& GetDefaultModeId() const { return m_defaultModeId; }
    const std::vector<std::unique_ptr<CMode>>& GetModes() const { return m_modes; }
    // The mode of the id, or with useDefault the default one, whose id is
    // then stored in modeId.
    CMode* ResolveMode(std::string& modeId, bool useDefault) const;

private:
    std::string m_id;
    std::vector<std::unique_ptr<CMode>> m_modes;
    std::string m_defaultModeId;
};

class CProfileDataView {
public:
    explicit CProfileDataView(const tstring& title) : m_title(title) {}

    const tstring& GetTitle() const { return m_title; }
    // The class stored under the id; a taken id keeps the stored class and
    // the new one is not reachable (the caller gets none).
    CProfileComponentClass* AddComponentClass(const std::string& id);
    CProfileComponentClass* GetComponentClass(const std::string& id) const;
    void RemoveComponentClass(const std::string& id) { m_classes.erase(id); }
    const std::map<std::string, std::unique_ptr<CProfileComponentClass>>& GetComponentClasses() const { return m_classes; }

    CProfileDataGroup* GetRootGroup() const { return m_root.get(); }
    // Replaces (and deletes) the previous root group.
    CProfileDataGroup* SetRootGroup(const tstring& rule);

    // The mode a component of that type takes: the one of the id, or with
    // useDefault the class's default (whose id is then stored in modeId).
    CProfileComponentClass::CMode* FindComponentMode(const std::string& typeName, std::string& modeId,
                                                     bool useDefault) const;

private:
    tstring m_title;
    std::map<std::string, std::unique_ptr<CProfileComponentClass>> m_classes;
    std::unique_ptr<CProfileDataGroup> m_root;
};
