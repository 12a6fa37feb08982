#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "game/fractions/Fraction.h"
#include "game/fractions/FractionData.h"

namespace game::testing {

// An ascending list of acceptable values, written as {numerator, denominator} pairs.
inline SharedFractionDataList List(std::initializer_list<std::pair<std::int32_t, std::int32_t>> values) {
    auto list = std::make_shared<FractionDataList>();
    for (const auto& [n, d] : values)
        list->push_back(std::make_shared<const FractionData>(n, d));
    return list;
}

// 0/1, 1/d, 2/d ... d/d.
inline SharedFractionDataList Denominators(std::int32_t d) {
    auto list = std::make_shared<FractionDataList>();
    list->push_back(std::make_shared<const FractionData>(0, 1));
    for (std::int32_t n = 1; n <= d; ++n)
        list->push_back(std::make_shared<const FractionData>(n, d));
    return list;
}

inline std::string Text(std::int32_t n, std::int32_t d) {
    return std::to_string(n) + "/" + std::to_string(d);
}
inline std::string Text(const FractionData& v) {
    return Text(v.Numerator(), v.Denominator());
}
inline std::string Text(const Fraction& f) {
    return Text(f.Numerator(), f.Denominator());
}

// The message of the exception `call` throws, or "" when it does not throw that type.
template <typename Exception>
std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace game::testing
