#pragma once
// Lists the constants of a maths block in a list view: the name, then the
// value with its unit ("%s [%s]") when the unit has a display text; each row
// carries its constant. The list is refilled from scratch and redrawn once.

#include "mathlang/constants/MathConstantList.h"

class CVxlCustomListView;

class CMathConstantsLVBuilder : public IMathConstantsAction {
public:
    explicit CMathConstantsLVBuilder(CVxlCustomListView* list);
    ~CMathConstantsLVBuilder();
    CMathConstantsLVBuilder(const CMathConstantsLVBuilder&) = delete;
    CMathConstantsLVBuilder& operator=(const CMathConstantsLVBuilder&) = delete;

    bool BeginMathConstants() override { return true; }
    void VisitMathConstant(CMathConstant* constant) override;
    void EndMathConstants() override {}

private:
    CVxlCustomListView* m_list;   // not owned
};
