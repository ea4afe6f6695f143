// Bounded readers for command arguments. They follow sscanf's reading of "%d"
// and "%s" but never overflow: a token longer than its buffer, and a number
// outside int, count as unreadable (the time values cap such a number).
#include <cctype>
#include <climits>
#include <cstdint>

#include "frontend/frontend.h"

static void skip_blanks(const char*& p)
{
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
}

namespace {

// The decimal number at p (after blanks), read whole whatever its length, and
// whether it lies outside int (v then stops growing just past int's bounds).
bool read_decimal(const char*& p, std::int64_t& v, bool& outside_int)
{
    const char* q = p;
    skip_blanks(q);
    bool negative = false;
    if (*q == '+' || *q == '-') negative = (*q++ == '-');
    if (!std::isdigit(static_cast<unsigned char>(*q))) return false;
    v = 0;
    bool too_big = false;
    for (; std::isdigit(static_cast<unsigned char>(*q)); ++q) {
        if (too_big) continue;
        v = v * 10 + (*q - '0');
        too_big = v > static_cast<std::int64_t>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    outside_int = too_big || v > INT_MAX || v < INT_MIN;
    p = q;
    return true;
}

} // namespace

bool scan_int(const char*& p, int& target)
{
    const char* q = p;
    std::int64_t v = 0;
    bool outside = false;
    if (!read_decimal(q, v, outside) || outside) return false;
    target = static_cast<int>(v);
    p = q;
    return true;
}

bool scan_int_capped(const char*& p, int& target)
{
    std::int64_t v = 0;
    bool outside = false;
    if (!read_decimal(p, v, outside)) return false;
    target = outside ? (v < 0 ? INT_MIN : INT_MAX) : static_cast<int>(v);
    return true;
}

bool scan_token(const char*& p, char* out, int cap)
{
    const char* q = p;
    skip_blanks(q);
    int n = 0;
    while (q[n] && !std::isspace(static_cast<unsigned char>(q[n]))) ++n;
    if (n == 0 || n >= cap) return false;
    for (int i = 0; i < n; ++i) out[i] = q[i];
    out[n] = 0;
    p = q + n;
    return true;
}

int sat_mul(int a, int b)
{
    std::int64_t v = static_cast<std::int64_t>(a) * b;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int sat_add(int a, int b)
{
    std::int64_t v = static_cast<std::int64_t>(a) + b;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
