/*
 * Writes the units of a quantity as one line of bracketed symbols, such as "[m], [km]", by letting
 * a small visitor gather them while the quantity enumerates its units. A null quantity gives an
 * empty text.
 */
#include "mathlang/parse/UnitsList.h"

#include "core/TextConversion.h"
#include "core/units/Units.h"

namespace {

class CUnitsBuilder : public IUnitsAction {
public:
    bool EnterQuantity(IQuantity*) override { return true; }
    bool LeaveQuantity(IQuantity*) override { return true; }
    bool VisitUnit(IUnit* unit) override
    {
        if (!m_text.empty()) m_text += L", ";
        m_text += L"[";
        m_text += FromUtf8(unit->GetSymbol());
        m_text += L"]";
        return true;
    }
    const tstring& GetText() const { return m_text; }

private:
    tstring m_text;
};

}  // namespace

tstring ListQuantityUnits(IQuantity* quantity)
{
    if (!quantity) return tstring();
    CUnitsBuilder builder;
    quantity->EnumUnits(&builder);
    return builder.GetText();
}
