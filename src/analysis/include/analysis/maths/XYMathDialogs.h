#pragma once
// The filter and scale/offset editors as a graph runs them on a trace: the
// item exists already, the channel is the trace's and cannot be browsed, a
// note above the controls says where the item is kept, and the values go
// back into that item.
#include "analysis/maths/MathFilterDialog.h"
#include "analysis/maths/MathScaleOffsetDialog.h"

class CVxlStatic;

class CXYMathFilterDialog : public CMathFilterDialog {
public:
    CXYMathFilterDialog(CMathBlock* block, CMathFilter* item, IEditMathContext* context);

    bool OnInitDialog() override;
    // The filter is on exactly when it smooths over something.
    void ApplyChanges() override;

private:
    CMathFilter* m_filter; // not owned
};

class CXYMathScaleOffsetDialog : public CMathScaleOffsetDialog {
public:
    CXYMathScaleOffsetDialog(CMathBlock* block, CMathScaleOffset* item, IEditMathContext* context);

    // Which maths keep the item: the session's (global) or the log's own.
    void SetGlobalNote(bool global);
    // Added to the item's offset when the dialog opens (a zero at a cursor).
    void SetExtraOffset(float offset) { m_extraOffset = offset; }
    float GetExtraOffset() const { return m_extraOffset; }

    bool OnInitDialog() override;
    // A scale/offset edited from a graph is switched on.
    void ApplyChanges() override;

private:
    CMathScaleOffset* m_scaleOffset; // not owned
    CVxlStatic* m_note;              // owned by the dialog's panel
    float m_extraOffset = 0;
};
