/*
 * Holds the behaviour of integer and string preferences: loading from and saving to a registry
 * hive, range checks, and conversion between numbers and text. Callers that do not know a
 * preference's type pass an action to Accept, which calls VisitInteger or VisitString on it;
 * CGetValueAction brings out the value in both forms, and CSetValueAction carries a new value in
 * both forms. Load changes the value only when a good one was read, so a default has to be set
 * beforehand.
 */
#include "host/prefs/Pref.h"

#include <cwchar>
#include <cwctype>

#include "core/AppContext.h"
#include "host/log/LogMgr.h"
#include "host/prefs/PrefGroup.h"

namespace {

const wchar_t* HiveName(int hive)
{
    // A hive number that maps to no root reads as Absent, so it does not reach the log message
    // that uses this name.
    return CPrefRegistry::HiveFor(hive) == HKEY_LOCAL_MACHINE ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER";
}

} // namespace

tstring CPref::GetKeyPath() const
{
    return m_group ? m_group->GetKeyPath() : tstring();
}

bool CPref::Delete(const CPrefRegistry& registry, int hive)
{
    return registry.DeleteValue(hive, GetKeyPath(), m_valuePath);
}

void CPref::LogRejected(int hive, const wchar_t* reason) const
{
    LogText(LogLevel::Warning, FormatString(L"Preference %s: the value %s\\%s\\%s %s; the default is used.", m_id,
                                            HiveName(hive), GetKeyPath().c_str(), m_valuePath, reason));
}

void CIntegerPref::Load(const CPrefRegistry& registry, int hive)
{
    // An absent, malformed or out-of-range entry leaves m_value alone, so a value taken from a
    // hive loaded earlier survives.
    int stored = 0;
    switch (registry.ReadInt(hive, GetKeyPath(), GetValuePath(), stored)) {
    case PrefReadResult::Absent:
        return;
    case PrefReadResult::Malformed:
        LogRejected(hive, L"is not a DWORD");
        return;
    case PrefReadResult::Read:
        if (!InRange(stored)) {
            LogRejected(hive, FormatString(L"(%d) is out of range %d..%d", stored, m_minimum, m_maximum).c_str());
            return;
        }
        m_value = stored;
        return;
    }
}

bool CIntegerPref::Save(const CPrefRegistry& registry, int hive)
{
    return registry.WriteInt(hive, GetKeyPath(), GetValuePath(), m_value);
}

bool CIntegerPref::Accept(CPrefAction& action)
{
    return action.VisitInteger(*this);
}

bool CIntegerPref::SetValue(int value)
{
    // A number out of range is refused, not clamped: with the range 1..86400, setting 0 keeps the
    // old value and returns false.
    if (!InRange(value)) {
        LogText(LogLevel::Warning, FormatString(L"Preference %s: %d is out of range %d..%d and was not set.", GetId(),
                                                value, m_minimum, m_maximum));
        return false;
    }
    m_value = value;
    return true;
}

void CStringPref::Load(const CPrefRegistry& registry, int hive)
{
    tstring stored;
    switch (registry.ReadString(hive, GetKeyPath(), GetValuePath(), stored)) {
    case PrefReadResult::Absent:
        return;
    case PrefReadResult::Malformed:
        LogRejected(hive, L"is not a terminated string of fewer than 260 characters");
        return;
    case PrefReadResult::Read:
        m_value = stored;
        return;
    }
}

void CStringPref::ResetToDefault()
{
    constexpr DWORD kCapacity = 4096;
    wchar_t expanded[kCapacity];
    // The returned count includes the terminator, so a count equal to kCapacity still fits.
    // Variables that are not defined stay in the text as they were written.
    const DWORD needed = ExpandEnvironmentStringsW(m_default, expanded, kCapacity);
    // A result that did not fit is not taken: the previous value stays.
    if (needed == 0 || needed > kCapacity) return;
    m_value = expanded;
}

bool CStringPref::Save(const CPrefRegistry& registry, int hive)
{
    return registry.WriteString(hive, GetKeyPath(), GetValuePath(), m_value);
}

bool CStringPref::Accept(CPrefAction& action)
{
    return action.VisitString(*this);
}

bool CGetValueAction::VisitInteger(CIntegerPref& pref)
{
    m_number = pref.GetValue();
    m_text = FormatString(L"%d", m_number);
    return true;
}

bool CGetValueAction::VisitString(CStringPref& pref)
{
    m_text = pref.GetValue();
    // Text that does not start with a number gives 0.
    m_number = _wtoi(m_text.c_str());
    return true;
}

CSetValueAction::CSetValueAction(const tstring& text) : m_text(text)
{
    // Text that is no number becomes 0 for an integer preference, while a string preference still
    // receives the text unchanged.
    if (!ParsePrefNumber(text.c_str(), m_number)) m_number = 0;
}

CSetValueAction::CSetValueAction(int number) : m_text(FormatString(L"%d", number)), m_number(number) {}

bool CSetValueAction::VisitInteger(CIntegerPref& pref)
{
    // A refused number is only logged by SetValue; the result here says that the visit took place.
    pref.SetValue(m_number);
    return true;
}

bool CSetValueAction::VisitString(CStringPref& pref)
{
    pref.SetValue(m_text);
    return true;
}

// Reads an optional sign and then decimal or 0x digits, stopping at the first other character, so
// 12abc gives 12 and -0x10 gives -16. On false, value is left untouched.
bool ParsePrefNumber(const wchar_t* text, int& value)
{
    if (!text) return false;
    while (iswspace(*text)) ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
    unsigned base = 10;
    // The prefix counts only when a hex digit follows; otherwise 0xg is read as decimal and yields
    // the 0 before the x.
    if (text[0] == L'0' && (text[1] == L'x' || text[1] == L'X') && iswxdigit(text[2])) {
        base = 16;
        text += 2;
    }
    long long magnitude = 0;
    int digits = 0;
    for (;; ++text, ++digits) {
        unsigned digit;
        if (*text >= L'0' && *text <= L'9') digit = *text - L'0';
        else if (base == 16 && *text >= L'a' && *text <= L'f') digit = *text - L'a' + 10;
        else if (base == 16 && *text >= L'A' && *text <= L'F') digit = *text - L'A' + 10;
        else break;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the long long cannot overflow however long the text is. The
        // limit is one above INT_MAX because -2147483648 is valid; the final range check refuses
        // the same magnitude without a minus sign.
        if (magnitude > 0x80000000LL) return false;
    }
    if (digits == 0) return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX || signedValue < INT_MIN) return false;
    value = static_cast<int>(signedValue);
    return true;
}
