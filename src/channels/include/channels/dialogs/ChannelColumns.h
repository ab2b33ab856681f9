#pragma once
// The columns of the Channel Editor's table, one object per column kind:
// its title and kind letter, the text of a channel's cell, how two cells
// compare, whether a cell shows a user override (drawn bold) and whether the
// column shows a channel fact rather than a setting (drawn grey). The table
// of them is made once and kept until the library finalises.

#include <vector>

#include "channels/dialogs/ChannelDialog.h"
#include "core/tstring.h"

class CChannelDialog::CColumn {
public:
    // Kind letters.
    static constexpr char kString = 's';
    static constexpr char kColour = 'c';
    static constexpr char kInteger = 'i';
    static constexpr char kFloat = 'f';
    static constexpr char kEnumeration = 'e';

    // The arrow format of an ascending text column (HDF_SORTDOWN).
    static constexpr int kSortFormat = 0x200;
    // Of a descending one (HDF_SORTUP).
    static constexpr int kReverseFormat = 0x400;

    CColumn(unsigned titleId, char kind);
    virtual ~CColumn() = default;
    CColumn(const CColumn&) = delete;
    CColumn& operator=(const CColumn&) = delete;

    // False when the cell shows no text.
    virtual bool GetText(CChannel* channel, tstring& text) = 0;
    // The order of two cells under the sort column's arrow format.
    virtual int Compare(const tstring& first, const tstring& second, int format) const;
    virtual bool IsOverridden(CChannel* channel) { return false; }
    virtual bool IsReadOnly() const { return false; }

    const tstring& GetTitle() const { return m_title; }
    char GetKind() const { return m_kind; }

private:
    tstring m_title;
    char m_kind;
};

// A descriptor property, shown by kind: a float to the channel's decimal
// places, an integer, a text; the colour column shows a swatch instead.
class CChannelDialog::CPropColumn : public CColumn {
public:
    CPropColumn(unsigned titleId, const char* key, char kind);
    bool GetText(CChannel* channel, tstring& text) override;
    bool IsOverridden(CChannel* channel) override;
    const char* GetKey() const { return m_key; }

private:
    const char* m_key;   // static text
};

// A scale limit, in the descriptor's display unit; compared as numbers.
class CChannelDialog::CScalePropColumn : public CPropColumn {
public:
    CScalePropColumn(unsigned titleId, const char* key);
    bool GetText(CChannel* channel, tstring& text) override;
    int Compare(const tstring& first, const tstring& second, int format) const override;
};

// An integer property shown as the string of a base id plus its value.
class CChannelDialog::CEnumPropColumn : public CPropColumn {
public:
    CEnumPropColumn(unsigned titleId, const char* key, unsigned baseId, int count);
    bool GetText(CChannel* channel, tstring& text) override;

private:
    unsigned m_baseId;
    int m_count;
};

class CChannelDialog::CQtyColumn : public CColumn {
public:
    CQtyColumn();
    bool GetText(CChannel* channel, tstring& text) override;
};

class CChannelDialog::CUnitColumn : public CColumn {
public:
    CUnitColumn();
    bool GetText(CChannel* channel, tstring& text) override;
    bool IsOverridden(CChannel* channel) override;
};

class CChannelDialog::CSampleRateColumn : public CColumn {
public:
    CSampleRateColumn();
    bool GetText(CChannel* channel, tstring& text) override;
    bool IsReadOnly() const override { return true; }
};

class CChannelDialog::CSampleCountColumn : public CColumn {
public:
    CSampleCountColumn();
    bool GetText(CChannel* channel, tstring& text) override;
    bool IsReadOnly() const override { return true; }
};

class CChannelDialog::CDataTypeColumn : public CColumn {
public:
    CDataTypeColumn();
    bool GetText(CChannel* channel, tstring& text) override;
    bool IsReadOnly() const override { return true; }
};

namespace channel_columns {
// The table's columns in column order: name, colour, quantity, unit, min,
// max, decimal places, up-sampling, sample rate, sample count, data type.
const std::vector<CChannelDialog::CColumn*>& GetColumnTable();
} // namespace channel_columns

namespace channels_detail {
void FreeColumnTable();
} // namespace channels_detail
