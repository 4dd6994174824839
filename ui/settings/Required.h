#pragma once

#include "ComponentError.h"

#include <memory>

namespace Required {
// The shared object the pointer names; the error "object not set" when there is none.
template <class T>
T& object(T* pointer)
{
    if (!pointer)
        throw ComponentError::of(ErrorNumber::ObjectNotSet);
    return *pointer;
}

template <class T>
T& object(const std::shared_ptr<T>& pointer)
{
    return object(pointer.get());
}
}
