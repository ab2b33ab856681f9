/*
 * Builds operands from literal samples, runs a built-in function on them and turns the result back
 * into samples that a case table can be compared with. A test makes arguments with Array or
 * Scalar, passes their raw pointers to Call with the calculation rate, and reads the answer with
 * Samples or ScalarValue. The arguments stay owned by the test and must outlive the call, while
 * the result belongs to the caller. Calls within one test share the fixture's log, evaluation
 * range and error sink. Both readers report an invalid sample as value 0 with valid false,
 * whatever the operand stored.
 */
#pragma once
// A one-second log with its range "All" as the evaluation range, operands
// built from literal samples, and calls through the built-in table.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../TestErrors.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Range.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "mathlang/kernels/KernelShapes.h"
#include "mathlang/operands/Operand.h"

constexpr double kLogEnd = 1e6;   // microseconds

// One sample as written in a case table: a value, or invalid.
struct Sample {
    // Stays 0 for an invalid sample, so a test may compare value as well as valid without a
    // special case.
    double value = 0.0;
    bool valid = false;
};
inline Sample V(double value) { return {value, true}; }
inline const Sample X{};

// A layer of the source whose log runs from 0 to end (microseconds).
inline CDataLayer* AddLogLayer(CDataSource& source, double end)
{
    CDataLayer* layer = source.AddLayer(std::make_unique<CDataLayer>(tstring()));
    COriginMarker* origin = source.GetOriginMarker();
    std::unique_ptr<CMarker> sol = origin->CreateChild(0.0);
    sol->SetClassName(L"SOL");
    sol->SetChannelBlock(layer->GetLoggedChannelBlock());
    std::unique_ptr<CMarker> eol = origin->CreateChild(end);
    eol->SetClassName(L"EOL");
    eol->SetEndLimit();
    eol->SetChannelBlock(layer->GetLoggedChannelBlock());
    // Hands both markers over, so their class, channel block and end limit are set before this
    // point; sol and eol are null afterwards.
    layer->PeekMarkerBlock()->SetLimits(std::move(sol), std::move(eol));
    return layer;
}

class LogCallFixture : public ::testing::Test {
protected:
    LogCallFixture()
    {
        m_layer = AddLogLayer(m_source, kLogEnd);
        // The context can be filled only here, because its range comes from the layer that was
        // just added.
        m_evalContext = CMathEvalContext(nullptr, m_layer->GetAllRange());
    }

    // An array of the type at the rate, one sample per entry, starting at 0.
    std::unique_ptr<CArrayOperand> Array(const char* typeName, double rate, const std::vector<Sample>& samples,
                                         double end = -1.0)
    {
        ArrayOperandSpec spec;
        spec.typeName = typeName;
        spec.rate = rate;
        spec.count = static_cast<int32_t>(samples.size());
        // A negative end means "as long as the samples last": 4 samples at 5 Hz give 0.8e6
        // microseconds. A longer explicit end leaves a stretch without samples, which the
        // resampling tests read into.
        spec.dataEnd = end >= 0.0 ? end : samples.size() * 1e6 / rate;
        spec.rangeEnd = spec.dataEnd;
        auto operand = std::make_unique<CArrayOperand>(spec);
        if (IsSameTypeName(typeName, "Vexlo.Integer"))
            Fill<mathkernels::IntegerType>(operand.get(), samples);
        else
            Fill<mathkernels::FloatType>(operand.get(), samples);
        return operand;
    }

    static std::unique_ptr<CScalarOperand> Scalar(const char* typeName, const char* text)
    {
        return std::make_unique<CScalarOperand>(typeName, text);
    }

    // The samples of an array result, integers and reals alike.
    static std::vector<Sample> Samples(const COperand* operand)
    {
        std::vector<Sample> samples;
        // A missing or non-array result gives an empty list, so the size check in ExpectSamples
        // reports it instead of a null pointer being followed.
        if (!operand || !operand->GetArray()) return samples;
        if (IsSameTypeName(operand->GetTypeName(), "Vexlo.Integer"))
            Read<mathkernels::IntegerType>(operand, samples);
        else
            Read<mathkernels::FloatType>(operand, samples);
        return samples;
    }

    static Sample ScalarValue(const COperand* operand)
    {
        // Remains invalid with value 0 unless an integer or float item is present, says it is
        // valid and delivers its value.
        Sample sample;
        if (!operand || !operand->GetItem()) return sample;
        if (auto item = mathkernels::Query<IIntDataItem>(operand->GetItem())) {
            int32_t value = 0;
            if (item->IsValid() && item->GetValue(value)) sample = V(value);
        } else if (auto real = mathkernels::Query<IFloatDataItem>(operand->GetItem())) {
            float value = 0;
            if (real->IsValid() && real->GetValue(value)) sample = V(value);
        }
        return sample;
    }

    // Calls the descriptor of the name whose argument types match exactly.
    std::unique_ptr<COperand> Call(const char* name, const MathOperandList& arguments, double rate)
    {
        CMathFunctionRegistry* registry = GetMathFunctionRegistry();
        // One name can have several signatures. The first whose argument count, dimensions and
        // type names all agree is called; nothing is promoted, so an integer operand does not
        // match a real parameter.
        for (int position : registry->FindByName(name)) {
            CMathFunctionDesc* function = registry->GetFunction(position);
            if (function->GetArgumentCount() != static_cast<int>(arguments.size())) continue;
            bool same = true;
            for (size_t i = 0; i < arguments.size(); ++i) {
                const MathValueType& type = function->GetArgumentType(static_cast<int>(i));
                same = same && type.dimension == arguments[i]->GetDimension() &&
                       IsSameTypeName(type.typeName, arguments[i]->GetTypeName());
            }
            if (!same) continue;
            CMathCallContext context(m_evalContext, rate, &m_errors);
            // The descriptor returns a raw pointer, which is owned from here on.
            return std::unique_ptr<COperand>(function->Call(context, arguments, &m_errors));
        }
        // Records the failure without ending the test, so the caller goes on with a null result.
        ADD_FAILURE() << "no signature of " << name << " matches";
        return nullptr;
    }

    static void ExpectSamples(const std::vector<Sample>& expected, const std::vector<Sample>& actual,
                              double tolerance = 0.0)
    {
        // Leaves this helper before the loop could index past the shorter list; the calling test
        // itself carries on.
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("sample " + std::to_string(i));
            EXPECT_EQ(expected[i].valid, actual[i].valid);
            // The value is compared only where both sides are valid. With the default tolerance of
            // 0 the match must be exact.
            if (expected[i].valid && actual[i].valid) {
                EXPECT_NEAR(expected[i].value, actual[i].value, tolerance);
            }
        }
    }

    // Declared ahead of the context, so it is destroyed after the context that was given a range
    // of its layer.
    CDataSource m_source;
    CDataLayer* m_layer = nullptr;   // owned by the source
    CMathEvalContext m_evalContext;  // the call contexts keep a reference
    TestErrors m_errors;

private:
    template <class T>
    static void Fill(COperand* operand, const std::vector<Sample>& samples)
    {
        mathkernels::TypedBuffer<T> buffer(operand, mathkernels::kValuesAndFlagsChanged);
        // Bounded by both lengths, since the buffer's count comes from the operand and need not
        // equal the number of literals.
        for (uint32_t i = 0; i < buffer.Count() && i < samples.size(); ++i) {
            buffer.Values()[i] = static_cast<typename T::Value>(samples[i].value);
            buffer.Flags()[i] = samples[i].valid ? 1 : 0;
        }
    }

    template <class T>
    static void Read(const COperand* operand, std::vector<Sample>& samples)
    {
        mathkernels::TypedBuffer<T> buffer(operand, mathkernels::kReadOnly);
        // An invalid sample is replaced by X, which drops whatever value the buffer held beneath
        // the flag.
        for (uint32_t i = 0; i < buffer.Count(); ++i)
            samples.push_back(buffer.Flags()[i] ? V(buffer.Values()[i]) : X);
    }
};
