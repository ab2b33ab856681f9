#pragma once
// A named value that expressions refer to by its quoted name. The value stays
// text; the evaluator parses it with the constant's data type.

#include <string>

#include "mathlang/constants/MathBase.h"

class CMathConstantList;
class IQuantity;
class IUnit;

// Event bits a constant list sends to the observers of its block.
constexpr DWORD kMathConstantAdded = 0x10000;
constexpr DWORD kMathConstantRemoved = 0x20000;

class CMathConstant : public IMathBase {
public:
    CMathConstant(const std::string& name, const std::string& value, const std::string& type, const std::string& unit);
    CMathConstant(const CMathConstant&) = delete;
    CMathConstant& operator=(const CMathConstant&) = delete;

    const std::string& GetName() const { return m_name; }
    // False, with the old name kept, when another constant of the list (or
    // this one, in other letter case) has the name.
    bool SetName(const std::string& name);
    const std::string& GetValue() const { return m_value; }
    void SetValue(const std::string& value) { m_value = value; }
    const std::string& GetType() const { return m_type; }
    void SetType(const std::string& type) { m_type = type; }
    const std::string& GetUnit() const { return m_unit; }
    // Always forgets the looked-up unit, even for the same text.
    void SetUnit(const std::string& unit);
    // Looked up through the list's quantity manager; a miss is not cached.
    IUnit* GetUnitObject();
    IQuantity* GetQuantity();
    CMathConstantList* GetList() const { return m_list; }
    void SetList(CMathConstantList* list) { m_list = list; }

    // The accepted result of the constant editor: renames first; when that
    // fails nothing changes. Sets value, type and unit and tells the block.
    bool ApplyEdit(const std::string& name, const std::string& value, const std::string& type, const std::string& unit);

    CMathBlock* GetBlock() override;
    bool IsActive() override { return true; }
    void SetActive(bool) override {}
    bool CanMoveUp() override { return false; }
    bool CanMoveDown() override { return false; }
    bool MoveUp() override { return false; }
    bool MoveDown() override { return false; }
    bool Edit(HWND parent, IEditMathContext* context) override;
    const char* GetTypeName() override { return "MathConstant"; }
    bool Load(IChunkReader* reader) override;
    bool Save(IChunkWriter* writer) override;
    [[nodiscard]] std::unique_ptr<IMathBase> Remove() override;

private:
    std::string m_name;
    std::string m_value;
    std::string m_type;
    std::string m_unit;
    IUnit* m_unitObject = nullptr;       // not owned
    CMathConstantList* m_list = nullptr; // not owned
};
