#pragma once
// The small property dialogs of one marker and one range, opened by the lap
// and stage editors from their lists. The caller decides which fields may
// be edited; OK changes the marker or range at once, Cancel changes nothing.

#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CMarker;
class CRange;
class CVxlCheckBox;
class CVxlEdit;
class CVxlStatic;

// "Marker Properties": path, parent, position (time as minutes, seconds and
// a fraction, or a distance) and comment. Layout "markerdlg.ui".
class CMarkerEditDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    CMarkerEditDialog(bool allowNameEditing, bool allowTimeEditing);

    void SetMarker(CMarker* marker);
    CMarker* GetMarker() const { return m_marker; }

    bool OnInitDialog() override;
    // An empty name or a position that does not read keeps the dialog open,
    // with the focus on the field; a field that cannot be edited is not
    // checked.
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CVxlEdit* GetNameEdit() const { return m_name; }
    CVxlEdit* GetTimeEdit() const { return m_time; }
    CVxlEdit* GetCommentEdit() const { return m_comment; }

private:
    CMarker* m_marker = nullptr;   // not owned
    bool m_allowName;
    bool m_allowTime;
    CVxlEdit* m_name = nullptr;    // the layout's controls
    CVxlEdit* m_parent = nullptr;
    CVxlEdit* m_time = nullptr;
    CVxlEdit* m_comment = nullptr;
    CVxlStatic* m_timeLabel = nullptr;
    CVxlStatic* m_timeFormat = nullptr;
};

// "Range Properties": name, duration (minutes, seconds and a fraction) and
// the trusted flag. A new duration moves the marker that ends the range.
// Layout "rangedlg.ui".
class CRangeEditDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    // With use offsets the duration is the one the log's offsets give, and
    // a new one moves the range's own end marker; without, the marker its
    // end hangs from.
    CRangeEditDialog(bool allowNameEditing, bool allowDurationEditing, bool useOffsets);

    void SetRange(CRange* range) { m_range = range; }
    CRange* GetRange() const { return m_range; }

    bool OnInitDialog() override;
    void ApplyChanges() override;

    CVxlEdit* GetNameEdit() const { return m_name; }
    CVxlEdit* GetTimeEdit() const { return m_time; }
    CVxlCheckBox* GetTrustedCheck() const { return m_trusted; }

private:
    // The duration with the log's offsets switched as the dialog uses them.
    double ReadDuration() const;

    CRange* m_range = nullptr;   // not owned
    bool m_allowName;
    bool m_allowDuration;
    bool m_useOffsets;
    CVxlEdit* m_name = nullptr;   // the layout's controls
    CVxlEdit* m_time = nullptr;
    CVxlCheckBox* m_trusted = nullptr;
};
