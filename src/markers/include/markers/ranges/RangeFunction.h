#pragma once
// Functions a range-expression script can call. A signature lists one
// letter per argument in call order ('s' text, 'i' integer, 'r' range
// handle, 'm' marker handle; other characters are ignored), then '.' and the
// letter of the result ('i', 'r' or 'm'; anything else, or no '.', means no
// result).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/tstring.h"

struct CFunctionArgument {
    char type;
    int32_t value;                  // 'i', 'r' and 'm'
    const tstring* text = nullptr;  // 's': owned by the caller for the call
};

class CFunction {
public:
    explicit CFunction(const char* signature) : m_signature(signature) {}
    virtual ~CFunction() = default;
    const std::string& GetSignature() const { return m_signature; }
    virtual int32_t Call(const std::vector<CFunctionArgument>& arguments) = 0;

private:
    std::string m_signature;
};

// Keyed by the UTF-8 name, with case.
using CFunctionTable = std::map<std::string, std::unique_ptr<CFunction>>;
