#pragma once
// Writes the properties of a bag as attributes of one XML element, named as
// the properties: texts as UTF-8 (left out when empty), integers "%d",
// floats "%f", colours as one decimal number.

#include <libxml/tree.h>

#include "data/PropertyBag.h"
#include "data/files/XMLImpExp.h"

class CPropertyXMLExporter : public CPropertyBag::IVisitor, public CXMLImpExp {
public:
    explicit CPropertyXMLExporter(xmlNodePtr element) { Push(element); }

    void VisitString(CPropertyBag::CStringProperty& property) override;
    void VisitAscii(CPropertyBag::CAsciiProperty& property) override;
    void VisitInt(CPropertyBag::CIntProperty& property) override;
    void VisitFloat(CPropertyBag::CFloatProperty& property) override;
    void VisitColor(CPropertyBag::CColorProperty& property) override;

    // Every property of the bag, in the order of their names.
    void WriteBag(const CPropertyBag& bag);
};
