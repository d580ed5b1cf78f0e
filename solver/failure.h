// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Failures of a command. Each carries the message the user sees (UTF-8); the application's
// error report shows what() and nothing catches them on the way.

#include <stdexcept>
#include <string>

namespace vizozeda {

class Failure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A text that is not a number: "'%s' is not a valid integer value" and its floating twin.
class ConvertError : public Failure
{
public:
    using Failure::Failure;
};

// Arithmetic faults: invalid operation, division by zero, overflow on storing a double.
class FloatingPointError : public Failure
{
public:
    using Failure::Failure;
};

inline constexpr const char *kOverflowMessage = "Floating point overflow";
inline constexpr const char *kZeroDivideMessage = "Floating point division by zero";
inline constexpr const char *kInvalidOpMessage = "Invalid floating point operation";

} // namespace vizozeda
