#pragma once
// The values of an evaluation: a scalar holds one typed item, an array a
// typed sample array with the stretch of time it covers (data frame) and the
// stretch the calculation is about (range frame). Function implementations
// take their arguments and return their results as operands.

#include <cstdint>
#include <string>

#include "data/IDataArray.h"
#include "data/IDataItem.h"
#include "data/IDataType.h"
#include "platform/com/ComPtr.h"

struct TimeFrame {
    double rate = 0.0;    // samples per second
    double start = 0.0;   // microseconds
    double end = 0.0;

    double GetStart() const { return start; }
    double GetEnd() const { return end; }
};

struct ArrayOperandSpec {
    std::string typeName;
    double rate = 0.0;
    int32_t count = 0;   // 0: computed from the data extent
    double dataStart = 0.0;
    double dataEnd = 0.0;
    double rangeStart = 0.0;
    double rangeEnd = 0.0;
    // The maker writes every value and flag before any is read: numeric
    // storage is not cleared first.
    bool overwritten = false;
};

class COperand {
public:
    virtual ~COperand() = default;
    COperand(const COperand&) = delete;
    COperand& operator=(const COperand&) = delete;

    // Empty when the operand holds nothing (an unregistered type).
    virtual std::string GetTypeName() const = 0;
    virtual int GetDimension() const = 0;
    // Without a reference.
    virtual IDataItem* GetItem() const { return nullptr; }
    virtual IDataArray* GetArray() const { return nullptr; }

    bool OwnsData() const { return m_ownsData; }
    void SetOwnsData(bool owns) { m_ownsData = owns; }

protected:
    COperand() = default;

private:
    bool m_ownsData = true;
};

class CScalarOperand : public COperand {
public:
    // A new item of the type, parsed from the text when it is not empty.
    CScalarOperand(const std::string& typeName, const std::string& text);
    // A new item of the type set from the value (converted to the type).
    CScalarOperand(const std::string& typeName, const VARIANT& value);
    explicit CScalarOperand(IDataItem* item);

    std::string GetTypeName() const override;
    int GetDimension() const override { return 0; }
    IDataItem* GetItem() const override { return m_item.Get(); }

private:
    platform::ComPtr<IDataItem> m_item;
};

class CArrayOperand : public COperand {
public:
    // A new array; a spec without a count gets the computed count.
    explicit CArrayOperand(ArrayOperandSpec& spec);
    CArrayOperand(IDataArray* array, double rangeStart, double rangeEnd);

    std::string GetTypeName() const override;
    int GetDimension() const override { return 1; }
    IDataArray* GetArray() const override { return m_array.Get(); }

    double GetRate() const;
    uint32_t GetCount() const;
    const TimeFrame& GetRangeFrame() const { return m_rangeFrame; }
    const TimeFrame& GetDataFrame() const { return m_dataFrame; }

private:
    platform::ComPtr<IDataArray> m_array;
    TimeFrame m_rangeFrame;
    TimeFrame m_dataFrame;
};

// The registered type of the name, one reference for the caller.
bool FindDataType(const std::string& typeName, IDataType** type);
// rate * (end - start) / 1 000 000, to the nearest integer, ties to even.
int32_t ComputeSampleCount(double dataStart, double dataEnd, double rate);
