// SPDX-License-Identifier: GPL-3.0-or-later
#include "natural.h"

#include <bit>
#include <utility>

namespace vizozeda {

// Exact arithmetic on unsigned integers held in 32-bit limbs, with carries passed through 64-bit
// intermediates. Between calls the top limb is nonzero and zero is an empty vector; isZero,
// bitLength and compare rely on this, so methods that can leave zero limbs at the top end in trim.
// Long division rests on divideStep, which finds one 32-bit digit of the quotient and leaves the
// remainder in the object; divide and divideWhole call it from the highest digit down. Dividing
// therefore overwrites the number, and decimalText works on a copy.
Natural::Natural(std::uint64_t value)
{
    // The test is on the whole value and not its low half: 2^32 needs a zero low limb below its
    // upper limb of 1.
    if (value != 0)
        m_limbs.push_back(static_cast<std::uint32_t>(value));
    if ((value >> 32) != 0)
        m_limbs.push_back(static_cast<std::uint32_t>(value >> 32));
}

int Natural::bitLength() const
{
    if (m_limbs.empty())
        return 0;
    // The limbs below the top one count in full, the top one without its leading zeros: 2^32 is
    // the limbs 0 and 1, giving 32 + 1 = 33.
    return static_cast<int>(32 * (m_limbs.size() - 1)) + (32 - std::countl_zero(m_limbs.back()));
}

void Natural::add(const Natural &other)
{
    if (m_limbs.size() < other.m_limbs.size())
        m_limbs.resize(other.m_limbs.size(), 0u);
    std::uint64_t carry = 0;
    // Past the end of other only a carry can change anything, so the loop stops as soon as there
    // is none.
    for (std::size_t i = 0; i < m_limbs.size() && (carry != 0 || i < other.m_limbs.size()); ++i) {
        const std::uint64_t t = std::uint64_t(m_limbs[i])
                                + (i < other.m_limbs.size() ? other.m_limbs[i] : 0u) + carry;
        m_limbs[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    if (carry != 0)
        m_limbs.push_back(static_cast<std::uint32_t>(carry));
}

void Natural::multiplyAdd(std::uint32_t factor, std::uint32_t addend)
{
    // The addend enters as the first carry, so it also works on zero, which has no limbs. The sum
    // below cannot overflow: (2^32 − 1)^2 + (2^32 − 1) is less than 2^64.
    std::uint64_t carry = addend;
    for (std::uint32_t &limb : m_limbs) {
        const std::uint64_t t = std::uint64_t(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    if (carry != 0)
        m_limbs.push_back(static_cast<std::uint32_t>(carry));
    trim(); // a zero factor
}

void Natural::multiplyByPowerOfTen(int n)
{
    // 10^9 is the largest power of ten below 2^32; what remains is at most 8 and indexes the
    // table.
    for (; n >= 9; n -= 9)
        multiplyAdd(1'000'000'000u, 0);
    static constexpr std::uint32_t kSmall[] = { 1,      10,      100,      1000,     10000,
                                                100000, 1000000, 10000000, 100000000 };
    if (n > 0)
        multiplyAdd(kSmall[n], 0);
}

void Natural::multiplyByPowerOfFive(int n)
{
    // 5^13 is the largest power of five below 2^32.
    for (; n >= 13; n -= 13)
        multiplyAdd(1'220'703'125u, 0);
    std::uint32_t factor = 1;
    for (; n > 0; --n)
        factor *= 5;
    if (factor != 1)
        multiplyAdd(factor, 0);
}

void Natural::multiply(const Natural &other)
{
    if (isZero() || other.isZero()) {
        m_limbs.clear();
        return;
    }
    // The product is built apart from both operands, so a number may be multiplied by itself.
    std::vector<std::uint32_t> product(m_limbs.size() + other.m_limbs.size(), 0u);
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        std::uint64_t carry = 0;
        const std::uint64_t a = m_limbs[i];
        for (std::size_t j = 0; j < other.m_limbs.size(); ++j) {
            // The largest possible sum, (2^32 − 1)^2 + 2·(2^32 − 1), is exactly 2^64 − 1, so it
            // just fits.
            const std::uint64_t t = a * other.m_limbs[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[i + other.m_limbs.size()] = static_cast<std::uint32_t>(carry);
    }
    m_limbs = std::move(product);
    trim();
}

Natural Natural::powerOfFive(int n)
{
    // Powers of five up to 5^5000 or so take thousands of small products one by one; from the
    // table it is one product and at most 20 small ones.
    constexpr int kStep = 256;
    constexpr int kSteps = 21;
    static const std::vector<Natural> table = [] {
        std::vector<Natural> powers;
        powers.reserve(kSteps);
        powers.emplace_back(1);
        Natural step(1);
        step.multiplyByPowerOfFive(kStep);
        for (int i = 1; i < kSteps; ++i) {
            Natural next = powers.back();
            next.multiply(step);
            powers.push_back(std::move(next));
        }
        return powers;
    }();
    // For n = 1000 this takes 5^768 from entry 3 and multiplies it by 5^232.
    Natural power = table[static_cast<std::size_t>(n / kStep)];
    power.multiplyByPowerOfFive(n % kStep);
    return power;
}

void Natural::shiftLeft(int bits)
{
    // Inserting zero limbs into an empty vector would make a zero that isZero does not recognise.
    if (isZero() || bits == 0)
        return;
    const int whole = bits / 32;
    const int part = bits % 32;
    // The guard also keeps the shift by 32 − part below the limb's width; a shift by 32 would be
    // undefined.
    if (part != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t &limb : m_limbs) {
            const std::uint32_t next = limb >> (32 - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0)
            m_limbs.push_back(carry);
    }
    m_limbs.insert(m_limbs.begin(), static_cast<std::size_t>(whole), 0u);
}

void Natural::shiftRight(int bits)
{
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = bits % 32;
    if (whole >= m_limbs.size()) {
        m_limbs.clear();
        return;
    }
    m_limbs.erase(m_limbs.begin(), m_limbs.begin() + static_cast<std::ptrdiff_t>(whole));
    if (part != 0) {
        std::uint32_t carry = 0;
        // From the top down, since the bits dropped from each limb enter the top of the one below.
        for (auto it = m_limbs.rbegin(); it != m_limbs.rend(); ++it) {
            const std::uint32_t next = *it << (32 - part);
            *it = (*it >> part) | carry;
            carry = next;
        }
    }
    trim();
}

void Natural::subtract(const Natural &other)
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        const std::int64_t t = std::int64_t(m_limbs[i]) - borrow
                               - (i < other.m_limbs.size() ? std::int64_t(other.m_limbs[i]) : 0);
        borrow = t < 0 ? 1 : 0;
        // Adding 2^32 when t is negative brings the limb back into range. With other <= this no
        // borrow is left after the top limb.
        m_limbs[i] = static_cast<std::uint32_t>(t + (borrow << 32));
    }
    trim();
}

std::uint64_t Natural::bitsAt(int shift) const
{
    const auto first = static_cast<std::size_t>(shift / 32);
    const int offset = shift % 32;
    std::uint64_t bits = 0;
    // Three limbs are needed when shift is not a multiple of 32: with offset 5 they land at
    // positions −5, 27 and 59. With offset 0 the third would land at 64 and is skipped.
    for (std::size_t j = 0; j < 3 && first + j < m_limbs.size(); ++j) {
        const int position = 32 * static_cast<int>(j) - offset; // of the limb's lowest bit
        const std::uint64_t limb = m_limbs[first + j];
        if (position < 0)
            bits |= limb >> -position;
        else if (position < 64)
            bits |= limb << position;
    }
    return bits;
}

bool Natural::lowBitsZero(int bits) const
{
    const auto whole = static_cast<std::size_t>(bits / 32);
    for (std::size_t i = 0; i < whole && i < m_limbs.size(); ++i) {
        if (m_limbs[i] != 0)
            return false;
    }
    const int part = bits % 32;
    return part == 0 || whole >= m_limbs.size()
           || (m_limbs[whole] & ((std::uint32_t(1) << part) - 1)) == 0;
}

int Natural::lowBitsAgainstHalf(int bits) const
{
    // The highest of the low bits is worth exactly half of 2^bits; if it is set, the bits below it
    // tell a tie from more. For the low three bits 101, that is 5 against 4, the result is 1.
    const int top = bits - 1;
    const auto index = static_cast<std::size_t>(top / 32);
    const bool halfBit = index < m_limbs.size() && ((m_limbs[index] >> (top % 32)) & 1) != 0;
    if (!halfBit)
        return -1;
    return lowBitsZero(top) ? 0 : 1;
}

// One 32-bit digit of the quotient: this < divisor x 2^32 on entry, this < divisor on return.
std::uint32_t Natural::divideStep(const Natural &divisor)
{
    const int length = divisor.bitLength();
    if (length <= 32) {
        // The entry condition bounds this by 2^64, so one machine division gives both results.
        const std::uint64_t value = bitsAt(0); // this < 2^64
        const std::uint32_t d = divisor.m_limbs[0];
        *this = Natural(value % d);
        return static_cast<std::uint32_t>(value / d);
    }
    // The top 32 bits of the divisor (at least 2^31), one more than them, give an estimate
    // that is never too large and at most a few short; the loop adds the rest.
    const int shift = length - 32;
    // The entry condition also keeps the dividend's part within 64 bits. Adding 1 rounds the
    // divisor up, so q is never too large and the subtraction below cannot go negative.
    std::uint64_t q = bitsAt(shift) / (divisor.bitsAt(shift) + 1);
    Natural product = divisor;
    product.multiplyAdd(static_cast<std::uint32_t>(q), 0);
    subtract(product);
    while (compare(*this, divisor) >= 0) {
        subtract(divisor);
        ++q;
    }
    return static_cast<std::uint32_t>(q);
}

std::uint64_t Natural::divide(const Natural &divisor)
{
    Natural high = divisor;
    high.shiftLeft(32);
    // The first step leaves this below high, which is just what the second step requires. It has
    // its own statement because the operands of | are evaluated in no fixed order.
    const std::uint64_t upper = divideStep(high);
    return (upper << 32) | divideStep(divisor);
}

Natural Natural::divideWhole(const Natural &divisor)
{
    Natural quotient;
    // Here the whole number is the remainder and stays as it is. Returning early also keeps the
    // limb count below from wrapping around when the divisor is longer.
    if (compare(*this, divisor) < 0)
        return quotient;
    // One 32-bit digit at a time from the top, each against the divisor moved up to its place.
    const std::size_t digits = m_limbs.size() - divisor.m_limbs.size() + 1;
    quotient.m_limbs.assign(digits, 0u);
    for (std::size_t k = digits; k-- > 0;) {
        Natural shifted = divisor;
        shifted.shiftLeft(static_cast<int>(32 * k));
        // The remainder of each step is below shifted, which is the next smaller shifted divisor
        // times 2^32, so the entry condition of divideStep holds again. The top digit may come out
        // zero, hence the trim.
        quotient.m_limbs[k] = divideStep(shifted);
    }
    quotient.trim();
    return quotient;
}

std::uint32_t Natural::divideSmall(std::uint32_t divisor)
{
    std::uint64_t remainder = 0;
    for (auto it = m_limbs.rbegin(); it != m_limbs.rend(); ++it) {
        // The remainder is below divisor, so t is below divisor·2^32 and its quotient fits the
        // limb.
        const std::uint64_t t = (remainder << 32) | *it;
        *it = static_cast<std::uint32_t>(t / divisor);
        remainder = t % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
}

std::string Natural::decimalText() const
{
    if (isZero())
        return "0";
    // Nine digits a division, least significant first.
    std::vector<std::uint32_t> groups;
    Natural rest = *this;
    while (!rest.isZero())
        groups.push_back(rest.divideSmall(1'000'000'000u));
    // The top group is written without padding and the others are filled to nine digits:
    // 5000000012 splits into 12 and 5, and the 12 is written as 000000012.
    std::string text = std::to_string(groups.back());
    for (std::size_t i = groups.size() - 1; i-- > 0;) {
        const std::string group = std::to_string(groups[i]);
        text.append(9 - group.size(), '0');
        text += group;
    }
    return text;
}

int compare(const Natural &a, const Natural &b)
{
    // With no zero limbs at the top, the number with more limbs is the larger.
    if (a.m_limbs.size() != b.m_limbs.size())
        return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
    for (std::size_t i = a.m_limbs.size(); i-- > 0;) {
        if (a.m_limbs[i] != b.m_limbs[i])
            return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
    }
    return 0;
}

void Natural::trim()
{
    while (!m_limbs.empty() && m_limbs.back() == 0)
        m_limbs.pop_back();
}

} // namespace vizozeda
