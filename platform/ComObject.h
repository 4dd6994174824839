#pragma once

// Base of every public class of the component that the class factory hands
// out; the host holds them by shared pointer and releases them by dropping it.
class ComObject {
public:
    virtual ~ComObject() = default;
};
