#pragma once
// Named text variables of the scripts of one rule run. Names are compared
// with ASCII letters folded to lower case; a manager answers for its parents
// too, so a script inside a lap sees and updates what the outing's scripts
// set.

#include <map>
#include <vector>

#include "core/tstring.h"

class CVariableMgr {
public:
    virtual ~CVariableMgr() = default;
    // True, with the value, when this manager or a parent holds the name.
    virtual bool GetVariable(const tstring& name, tstring& value) = 0;
    // Updates the variable where the chain of first parents holds it, else
    // creates it here when asked to; false when nothing was set.
    virtual bool SetVariable(const tstring& name, const tstring& value, bool create) = 0;
};

class CSimpleVariableMgr : public CVariableMgr {
public:
    explicit CSimpleVariableMgr(CVariableMgr* first = nullptr, CVariableMgr* second = nullptr);

    bool GetVariable(const tstring& name, tstring& value) override;
    bool SetVariable(const tstring& name, const tstring& value, bool create) override;
    void AddParent(CVariableMgr* parent);

private:
    std::map<tstring, tstring> m_variables;   // lower-cased names
    std::vector<CVariableMgr*> m_parents;     // not owned
};

// The longest text an expansion gives: a script that doubles a variable in
// every statement would otherwise grow it without bound.
constexpr size_t kMaxExpandedText = 65536;

// Replaces "$(name)" by the variable's value (nothing when unknown); "$$"
// gives "$"; "$" before any other character drops both; a name left open at
// the end of the text is dropped. A result longer than kMaxExpandedText is
// cut there, and cut (when given) is set.
tstring ExpandVariables(CVariableMgr* variables, const tstring& text, bool* cut = nullptr);
