#pragma once
// What the scale/offset and filter editors share: an item made from one
// input channel (its output carries the channel's name), a Reset button,
// OK only while the channel resolves, and an Apply button when the edit
// context asks for one (mode bit 1; bit 2 keeps the channel fixed). On
// accepting, the output gets a copy of the input channel's descriptor.

#include "core/TextConversion.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannel;
class CChannelEditText;
class CMathBlock;
class CMathExpression;
class CVxlButton;
class IEditMathContext;

class CMathChannelItemDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    static constexpr UINT kApplyButtonId = 0x3E9;

    // The item is none for a new one; the block resolves channel names.
    CMathChannelItemDialog(const wchar_t* layoutName, CMathExpression* item, CMathBlock* block,
                           IEditMathContext* context);

    CQualifiedName GetChannelName() const;
    void SetChannelName(const CQualifiedName& name);
    bool GetActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

    bool OnInitDialog() override;
    // The output's descriptor becomes a copy of the input channel's.
    void ApplyChanges() override;
    // Validates, applies and stores the values in the item; the dialog stays.
    void Apply();

    CChannelEditText* GetChannelEdit() const { return m_channel; }
    CVxlButton* GetResetButton() const { return m_reset; }
    CVxlButton* GetApplyButton() const { return m_apply; }
    CMathExpression* GetItem() const { return m_item; }
    CMathBlock* GetBlock() const { return m_block; }

    // The dialog's values into the item, then the item and the context told.
    void StoreInItem(CMathExpression* item);

protected:
    CChannel* GetResolvedChannel() const;
    // The reset of the dialog's values.
    virtual void ResetValues() = 0;
    // The values the item takes (name and active flag are set already).
    virtual void StoreValues(CMathExpression* item) = 0;
    // Follows the chosen channel; OK is enabled after it by the base.
    virtual void OnChannelChanged() {}
    // The edit that takes the focus when a channel is given.
    virtual HWND GetValueFocus() = 0;

private:
    int OnChannelEdited(INT_PTR, INT_PTR, INT_PTR);
    int OnResetClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnApplyClicked(INT_PTR, INT_PTR, INT_PTR);
    void UpdateChannel();

    CMathExpression* m_item;            // not owned
    CMathBlock* m_block;                // not owned
    IEditMathContext* m_context;        // not owned
    bool m_active = true;
    CChannelEditText* m_channel = nullptr;   // the windows belong to the layout
    CVxlButton* m_reset = nullptr;
    CVxlButton* m_apply = nullptr;           // only with an Apply context
};
