#pragma once

#include "firmsim/counter/Counter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The demo counter's risk and agreement book: each customer's risk grades
// (newest first) and e-signature agreement signatures. The risk functions
// write it; the fund e-contract functions read it (a customer without a
// grade takes the questionnaire first, one without a signature signs the
// agreement in the wizard).
namespace firmsim::counter {

struct RiskGrade {
    std::string date;
    std::string time;
    int score = 0;
    std::string level; // 保守型, 稳健型, 积极型, 激进型
};

struct AgreementSignature {
    std::string date;
    std::string time;
    std::string sno;
};

struct RiskBook {
    std::map<std::string, std::vector<RiskGrade>> grades;              // by custid
    std::map<std::string, std::vector<AgreementSignature>> signatures; // by custid
    int nextSno = 3001;

    // The risk level (1 low .. 5 high) a grade accepts.
    static std::int32_t toleranceOf(const std::string& level);

    // The counter's risk book (made empty on first use; call it inside
    // Counter::with).
    static RiskBook& of(Counter& counter);
};

} // namespace firmsim::counter
