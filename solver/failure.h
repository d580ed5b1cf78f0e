// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Failures of a command. Each carries the message the user sees (UTF-8); the application's
// error report shows message() and nothing catches them on the way. Every message is written
// here, once.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vizozeda {

enum class Field; // solver_window.h

class Failure : public std::runtime_error
{
public:
    explicit Failure(const std::string &message)
        : std::runtime_error(message)
        , m_message(message)
    {
    }
    explicit Failure(const char *message)
        : Failure(std::string(message))
    {
    }

    // The whole message: what() is a C string and ends at a NUL that a quoted text brings.
    const std::string &message() const noexcept { return m_message; }

    // The window's field the failure is about, where the solving pass knows one: the field
    // whose text did not convert, or the result that overflowed.
    std::optional<Field> field() const noexcept { return m_field; }
    void setField(Field field) noexcept { m_field = field; }

private:
    std::string m_message;
    std::optional<Field> m_field;
};

// A text that is not a number: "'%s' is not a valid integer value" and its floating twin.
class ConvertError : public Failure
{
public:
    using Failure::Failure;
};

inline std::string notIntegerMessage(std::string_view text)
{
    return std::string("'").append(text).append("' is not a valid integer value");
}

inline std::string notFloatMessage(std::string_view text)
{
    return std::string("'").append(text).append("' is not a valid floating point value");
}

// Arithmetic faults: invalid operation, division by zero, overflow on storing a double.
class FloatingPointError : public Failure
{
public:
    using Failure::Failure;
};

inline constexpr const char *kOverflowMessage = "Floating point overflow";
inline constexpr const char *kZeroDivideMessage = "Floating point division by zero";
inline constexpr const char *kInvalidOpMessage = "Invalid floating point operation";

// A picture that cannot be drawn, or a clipboard that refuses it.
inline constexpr const char *kOutOfResourcesMessage = "Out of system resources";

// A picture file that can be neither made nor replaced, named as the program names it.
inline std::string cannotCreateMessage(std::string_view fileName)
{
    return std::string("Cannot create file ").append(fileName);
}

// A picture file whose writing failed on the way.
inline constexpr const char *kStreamWriteMessage = "Stream write error";

} // namespace vizozeda
