#pragma once

#include <stdexcept>
#include <string>

// What a test needs before it can go on: a missing window or control ends that test as a failure, with what
// was missing, and the suite goes on with the next test. GoogleTest reports the exception as the test's
// failure; an abort would end the whole suite and hide every later result.
template <typename T> [[nodiscard]] T& required(T* found, const std::string& what)
{
    if (found == nullptr)
        throw std::runtime_error("missing: " + what);
    return *found;
}
