#pragma once

// Checks the fuzz targets make of the discovery core's results, written apart
// from the code they check.

#include <QString>

#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(condition)                                                                                \
    do {                                                                                                       \
        if (!(condition)) {                                                                                    \
            std::fprintf(stderr, "%s:%d: %s does not hold\n", __FILE__, __LINE__, #condition);                 \
            std::abort();                                                                                      \
        }                                                                                                      \
    } while (false)

inline bool is_hex_digit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "0:8:0:4" and a hex digit, then ":" and one or two hex digits, twice: the
// Orvane range as the listing writes it, whatever follows.
inline bool starts_with_orvane_mac(const QString &field)
{
    if (!field.startsWith(QStringLiteral("0:8:0:4")) || field.size() < 9 || !is_hex_digit(field[7]))
        return false;
    qsizetype at = 8;
    for (int octet = 0; octet < 2; ++octet) {
        if (at >= field.size() || field[at] != u':')
            return false;
        ++at;
        int digits = 0;
        while (digits < 2 && at < field.size() && is_hex_digit(field[at])) {
            ++digits;
            ++at;
        }
        if (digits == 0)
            return false;
    }
    return true;
}
