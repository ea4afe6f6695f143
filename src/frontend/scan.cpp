// Bounded readers for command arguments. They follow sscanf's reading of "%d"
// and "%s" but never overflow: a number outside int and a token longer than
// its buffer count as unreadable.
#include <cctype>
#include <climits>
#include <cstdint>

#include "frontend/frontend.h"

static void skip_blanks(const char*& p)
{
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
}

bool scan_int(const char*& p, int& target)
{
    const char* q = p;
    skip_blanks(q);
    bool negative = false;
    if (*q == '+' || *q == '-') negative = (*q++ == '-');
    if (!std::isdigit(static_cast<unsigned char>(*q))) return false;
    std::int64_t v = 0;
    bool too_big = false;
    for (; std::isdigit(static_cast<unsigned char>(*q)); ++q) {
        if (too_big) continue;
        v = v * 10 + (*q - '0');
        too_big = v > static_cast<std::int64_t>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (too_big || v > INT_MAX || v < INT_MIN) return false;
    target = static_cast<int>(v);
    p = q;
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
