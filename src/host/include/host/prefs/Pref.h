#pragma once
// One preference: a registry value under its group's key, with a default.

#include <climits>

#include "core/tstring.h"
#include "host/prefs/PrefRegistry.h"

class CPrefGroup;
class CPrefAction;
class CIntegerPref;
class CStringPref;

class CPref {
public:
    CPref(const wchar_t* id, const wchar_t* valuePath) : m_id(id), m_valuePath(valuePath) {}
    virtual ~CPref() = default;
    CPref(const CPref&) = delete;
    CPref& operator=(const CPref&) = delete;

    // Reads the value; on any failure the current value stays.
    virtual void Load(const CPrefRegistry& registry, int hive) = 0;
    virtual void ResetToDefault() = 0;
    virtual bool Save(const CPrefRegistry& registry, int hive) = 0;
    virtual bool Delete(const CPrefRegistry& registry, int hive);
    virtual bool Accept(CPrefAction& action) = 0;

    const wchar_t* GetId() const { return m_id; }
    const wchar_t* GetValuePath() const { return m_valuePath; }
    CPrefGroup* GetGroup() const { return m_group; }
    void SetGroup(CPrefGroup* group) { m_group = group; }
    // The group's key path.
    tstring GetKeyPath() const;

protected:
    // A line in the log for a stored value that was not taken.
    void LogRejected(int hive, const wchar_t* reason) const;

private:
    CPrefGroup* m_group = nullptr;  // not owned
    const wchar_t* m_id;
    const wchar_t* m_valuePath;
};

// A 32-bit integer stored as REG_DWORD. Values outside the range (a stored
// "-1" for a period in seconds) are refused, wherever they come from.
class CIntegerPref : public CPref {
public:
    CIntegerPref(const wchar_t* id, const wchar_t* valuePath, int defaultValue, int minimum = INT_MIN,
                 int maximum = INT_MAX)
        : CPref(id, valuePath), m_default(defaultValue), m_value(defaultValue), m_minimum(minimum), m_maximum(maximum)
    {
    }

    void Load(const CPrefRegistry& registry, int hive) override;
    void ResetToDefault() override { m_value = m_default; }
    bool Save(const CPrefRegistry& registry, int hive) override;
    bool Accept(CPrefAction& action) override;

    int GetValue() const { return m_value; }
    int GetDefault() const { return m_default; }
    bool InRange(int value) const { return value >= m_minimum && value <= m_maximum; }
    // False (value unchanged, a log line) when out of range.
    bool SetValue(int value);

private:
    int m_default;
    int m_value;
    int m_minimum;
    int m_maximum;
};

// A text stored as REG_SZ. Only the default is expanded (%NAME% placeholders
// from the environment); stored and set texts are kept as given.
class CStringPref : public CPref {
public:
    CStringPref(const wchar_t* id, const wchar_t* valuePath, const wchar_t* defaultValue)
        : CPref(id, valuePath), m_default(defaultValue)
    {
    }

    void Load(const CPrefRegistry& registry, int hive) override;
    void ResetToDefault() override;
    bool Save(const CPrefRegistry& registry, int hive) override;
    bool Accept(CPrefAction& action) override;

    const tstring& GetValue() const { return m_value; }
    void SetValue(const tstring& value) { m_value = value; }

private:
    const wchar_t* m_default;
    tstring m_value;
};

// A visitor over the preference kinds.
class CPrefAction {
public:
    virtual ~CPrefAction() = default;
    virtual bool BeginGroup(CPrefGroup& group) { return true; }
    virtual bool EndGroup(CPrefGroup& group) { return true; }
    virtual bool VisitInteger(CIntegerPref& pref) = 0;
    virtual bool VisitString(CStringPref& pref) = 0;
};

// Reads a preference as both text and number.
class CGetValueAction : public CPrefAction {
public:
    bool VisitInteger(CIntegerPref& pref) override;
    bool VisitString(CStringPref& pref) override;

    const tstring& GetText() const { return m_text; }
    int GetNumber() const { return m_number; }

private:
    tstring m_text;
    int m_number = 0;
};

// Writes a text or a number into a preference of either kind.
class CSetValueAction : public CPrefAction {
public:
    explicit CSetValueAction(const tstring& text);
    explicit CSetValueAction(int number);

    bool VisitInteger(CIntegerPref& pref) override;
    bool VisitString(CStringPref& pref) override;

private:
    tstring m_text;
    int m_number = 0;
};

// The number at the start of a text: blanks, an optional sign, then decimal
// digits or "0x" and hexadecimal digits. A leading 0 is a decimal digit, not
// an octal prefix. False when there is no number or it does not fit an int.
bool ParsePrefNumber(const wchar_t* text, int& value);
