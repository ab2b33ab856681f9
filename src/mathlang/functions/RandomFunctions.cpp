/*
 * Keeps a pseudo-random generator for each thread and supplies the callbacks that build an invalid
 * integer scalar, a random float scalar and an array of random floats. The scalar and array
 * callbacks draw from the same state, so the values one gets depend on how many were drawn before
 * on that thread. Each callback holds its result in a unique_ptr until the end, so an early null
 * return frees it.
 */
#include "mathlang/functions/RandomFunctions.h"

#include <memory>

#include "data/IDataArray.h"
#include "data/IDataItem.h"
#include "mathlang/functions/MathCallContext.h"
#include "mathlang/functions/SignatureRegistration.h"
#include "mathlang/operands/Operand.h"
#include "platform/com/ComPtr.h"

namespace {

// Seeding reaches the calling thread alone; another thread starts from 1 until it is seeded
// itself.
thread_local uint32_t t_randomState = 1;

template <class Interface>
platform::ComPtr<Interface> ItemAs(const COperand* operand)
{
    platform::ComPtr<Interface> item;
    if (operand != nullptr && operand->GetItem() != nullptr)
        operand->GetItem()->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(item.ReleaseAndGetAddressOf()));
    return item;
}

}  // namespace

void SeedMathRandom(uint32_t seed)
{
    t_randomState = seed;
}

int NextMathRandom()
{
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. From state 1 the new
    // state is 2745024, and its bits from 16 up give 41.
    t_randomState = t_randomState * 214013u + 2531011u;
    return static_cast<int>((t_randomState >> 16) & 32767u);
}

float NextMathRandomValue()
{
    // Dividing by the largest draw, 32767, makes both 0 and 1 possible results.
    return static_cast<float>(static_cast<long double>(NextMathRandom()) / 32767.0L);
}

COperand* EvalInvalid(CMathCallContext& context, const MathOperandList&)
{
    std::unique_ptr<COperand> result(context.CreateScalarResult(GetIntegerTypeName()));
    platform::ComPtr<IIntDataItem> item = ItemAs<IIntDataItem>(result.get());
    if (!item)
        return nullptr;
    item->SetValid(false);
    return result.release();
}

COperand* EvalRandVal(CMathCallContext& context, const MathOperandList&)
{
    std::unique_ptr<COperand> result(context.CreateScalarResult(GetFloatTypeName()));
    platform::ComPtr<IFloatDataItem> item = ItemAs<IFloatDataItem>(result.get());
    if (!item)
        return nullptr;
    item->SetValue(NextMathRandomValue());
    item->SetValid(true);
    return result.release();
}

COperand* EvalRandChan(CMathCallContext& context, const MathOperandList&)
{
    std::unique_ptr<COperand> result(context.CreateArrayResult(GetFloatTypeName()));
    if (!result || result->GetArray() == nullptr)
        return nullptr;
    platform::ComPtr<IFloatDataArray> array;
    result->GetArray()->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(array.ReleaseAndGetAddressOf()));
    if (!array)
        return nullptr;
    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    array->GetBuffer(&values, &flags, &count);
    // Each sample takes its own draw and is marked valid; a null buffer leaves the loop unentered
    // and the generator unmoved.
    for (uint32_t i = 0; i < count && values != nullptr && flags != nullptr; ++i) {
        values[i] = NextMathRandomValue();
        flags[i] = 1;
    }
    array->SetModified(values, kArrayValuesChanged);
    return result.release();
}
