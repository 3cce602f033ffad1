#pragma once

#include "engine/assets/Reflection.h"

#include <utility>
#include <vector>

namespace Utils {

// The stored form of an array: the JSON utility writes objects only, so arrays go inside one, {"datas":[...]}.
template <class T> struct Wrapper {
    std::vector<T> datas;

    Wrapper() = default;
    explicit Wrapper(std::vector<T> array) : datas(std::move(array)) {}

    static const engine::FieldList<Wrapper>& Fields() {
        static const auto list = engine::FieldList<Wrapper>().Add("datas", &Wrapper::datas);
        return list;
    }
};

} // namespace Utils
