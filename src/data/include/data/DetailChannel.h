#pragma once
// Single-valued details of a log (driver, venue, a numeric setting).

#include "data/Channel.h"

class IUnit;

class CDetailChannel : public CChannel {
public:
    using CChannel::CChannel;

    // Details marked modified are written to the side file.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    virtual void GetVariant(VARIANT* value) = 0;
    virtual void FormatValue(tstring& text) = 0;
    // With the creation reference, or null.
    virtual IDataItem* CreateItem() = 0;

private:
    bool m_modified = false;
};

class CNumericDetailChannel : public CDetailChannel {
public:
    CNumericDetailChannel(CChannelDescriptor* descriptor, float value, const std::string& unitName);

    int GetDataArray(CRange* range, IDataArray** array) override;
    int Accept(IChannelAction* action) override;
    void GetVariant(VARIANT* value) override;
    void FormatValue(tstring& text) override;
    IDataItem* CreateItem() override;

    float GetValue() const { return m_value; }
    void SetValue(float value) { m_value = value; }
    const std::string& GetUnitName() const { return m_unitName; }
    void SetUnitName(const std::string& name) { m_unitName = name; }
    // The value with the descriptor's decimals, no unit.
    float GetValueText(tstring& text);
    // The unit the profile's quantity manager finds for the unit name.
    IUnit* GetUnit();

private:
    float m_value;
    std::string m_unitName;
};

class CStringDetailChannel : public CDetailChannel {
public:
    CStringDetailChannel(CChannelDescriptor* descriptor, const tstring& value);

    int GetDataArray(CRange* range, IDataArray** array) override;
    int Accept(IChannelAction* action) override;
    void GetVariant(VARIANT* value) override;
    void FormatValue(tstring& text) override { text = m_value; }
    IDataItem* CreateItem() override;

    const tstring& GetValue() const { return m_value; }
    void SetValue(const tstring& value) { m_value = value; }

private:
    tstring m_value;
};
