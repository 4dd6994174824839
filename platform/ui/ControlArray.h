#pragma once

#include "ComponentError.h"

#include <array>

namespace ControlArray {
// The member of a control array by its index; SubscriptOutOfRange outside the array.
template <class T, std::size_t N>
T* member(const std::array<T*, N>& controls, int index)
{
    if (index < 0 || index >= static_cast<int>(N))
        throw ComponentError::of(ErrorNumber::SubscriptOutOfRange);
    return controls[index];
}
}
