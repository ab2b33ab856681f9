#pragma once
// The dimension of a quantity as the exponents of the seven SI base units,
// with its text form such as "m.s-2". A term of an SI text may also name
// another quantity, which FindQuantity resolves.

#include <cstdint>
#include <string>

class CSIQuantity {
public:
    static constexpr int kBaseCount = 7;

    CSIQuantity();
    CSIQuantity(const CSIQuantity&) = delete;
    CSIQuantity& operator=(const CSIQuantity&) = delete;

    // Resolves a quantity symbol used in an SI text; null when unknown.
    virtual const CSIQuantity* FindQuantity(const std::string& symbol) const = 0;

    // The text form, rebuilt from the exponents when they changed since the
    // text was last built or parsed.
    const std::string& GetSIText();
    // Reads the exponents from an SI text; stores the text verbatim in every
    // case. False when a term could not be read.
    bool ParseSIText(const std::string& text);

    void GetExponents(int* m, int* kg, int* s, int* a, int* k, int* mol, int* cd) const;
    void SetExponents(int m, int kg, int s, int a, int k, int mol, int cd);
    int GetExponent(int term) const { return m_terms[term].exponent; }
    bool IsDimensionless() const;

protected:
    ~CSIQuantity() = default;

private:
    static constexpr uint32_t kStale = 0x1;

    struct Term {
        const char* symbol;
        int32_t exponent;
    };

    bool ParseTerm(const std::string& piece);

    std::string m_siText;
    uint32_t m_flags = kStale;
    Term m_terms[kBaseCount];
};
