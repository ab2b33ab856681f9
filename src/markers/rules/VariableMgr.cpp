/*
 * Resolves named variables and expands them inside text. A manager keeps its own variables under
 * lower-case keys and falls back on its parents, which are held as plain pointers and so must
 * outlive it. ExpandVariables reads the text once, character by character, and asks a manager for
 * the value of each $(name) it completes.
 */
#include "markers/rules/VariableMgr.h"

namespace {

tstring Folded(const tstring& name)
{
    tstring folded = name;
    folded.MakeLower();
    return folded;
}

}  // namespace

CSimpleVariableMgr::CSimpleVariableMgr(CVariableMgr* first, CVariableMgr* second)
{
    AddParent(first);
    AddParent(second);
}

void CSimpleVariableMgr::AddParent(CVariableMgr* parent)
{
    if (parent) m_parents.push_back(parent);
}

bool CSimpleVariableMgr::GetVariable(const tstring& name, tstring& value)
{
    const tstring key = Folded(name);
    auto it = m_variables.find(key);
    if (it != m_variables.end()) {
        value = it->second;
        return true;
    }
    // The manager's own value hides its parents' values, and among parents the first one added
    // wins.
    for (CVariableMgr* parent : m_parents) {
        if (parent->GetVariable(key, value)) return true;
    }
    return false;
}

bool CSimpleVariableMgr::SetVariable(const tstring& name, const tstring& value, bool create)
{
    const tstring key = Folded(name);
    auto it = m_variables.find(key);
    if (it != m_variables.end()) {
        it->second = value;
        return true;
    }
    // Only the first parent is asked to set: later parents are read-only.
    const bool set = !m_parents.empty() && m_parents.front()->SetVariable(key, value, false);
    // With create false, a name that neither this manager nor its first parent knows is refused
    // rather than added here.
    if (set || !create) return set;
    m_variables[key] = value;
    return true;
}

// "$$" gives "$", and "$(" up to ")" gives the variable's value, so with X set to 5 "a$$b$(X)c"
// becomes "a$b5c". Inserted values are not scanned again. An unknown name gives nothing, and so
// does a name whose ")" is missing.
tstring ExpandVariables(CVariableMgr* variables, const tstring& text, bool* cut)
{
    enum class State { Normal, Dollar, Name };
    State state = State::Normal;
    tstring result;
    tstring name;
    const auto tooLong = [&result, cut] {
        if (cut) *cut = result.size() > kMaxExpandedText;
        if (result.size() <= kMaxExpandedText) return false;
        result.resize(kMaxExpandedText);
        return true;
    };
    for (wchar_t c : text) {
        if (tooLong()) return result;
        switch (state) {
        case State::Normal:
            if (c == L'$') {
                state = State::Dollar;
            } else {
                result += c;
            }
            break;
        case State::Dollar:
            if (c == L'$') {
                result += c;
                state = State::Normal;
            } else if (c == L'(') {
                state = State::Name;
            } else {
                // A "$" before any other character is dropped together with that character.
                state = State::Normal;
            }
            break;
        case State::Name:
            if (c == L')') {
                tstring value;
                if (variables && variables->GetVariable(name, value)) result += value;
                name.clear();
                state = State::Normal;
            } else {
                name += c;
            }
            break;
        }
    }
    // The loop checks before each character, so what the last one added is checked here.
    tooLong();
    return result;
}
