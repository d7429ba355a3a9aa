#pragma once
// Included first into every C++ file of the web build. The C++ library of
// Debian's emscripten 3.1.6 has the integer from_chars/to_chars only; these
// are the floating-point ones the game uses, through the C library (the page
// runs in the "C" locale), with the standard's behaviour: no leading blanks
// or '+', no hexadecimal, the value left alone when the text is not a number
// or out of range, and the shortest text that reads back as the same value.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace dz_web_charconv {

inline const char* formatOf(std::chars_format fmt) {
    switch (fmt) {
    case std::chars_format::fixed: return "%.*f";
    case std::chars_format::scientific: return "%.*e";
    case std::chars_format::hex: return "%.*a";
    default: return "%.*g";
    }
}

inline std::to_chars_result copyOut(char* first, char* last, const char* buf, int n) {
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < n; ++i) first[i] = buf[i];
    return {first + n, std::errc()};
}

template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // Hexadecimal is not the general format: "0x1p3" reads as 0, up to the x.
    size_t digits = text[0] == '-' ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        text.resize(digits + 1);
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (sizeof(T) == sizeof(float)) v = std::strtof(text.c_str(), &end);
    else v = static_cast<T>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc()};
}

template <class T>
std::to_chars_result print(char* first, char* last, T value, std::chars_format fmt = std::chars_format::general) {
    const int most = sizeof(T) == sizeof(float) ? 9 : 17;
    const bool fixed = fmt == std::chars_format::fixed;
    for (int precision = fixed ? 0 : 1; precision <= most; ++precision) {
        char buf[400];  // the widest fixed double
        int n = std::snprintf(buf, sizeof buf, formatOf(fmt), precision, static_cast<double>(value));
        if (n < 0 || n >= static_cast<int>(sizeof buf)) break;
        T back;
        if constexpr (sizeof(T) == sizeof(float)) back = std::strtof(buf, nullptr);
        else back = static_cast<T>(std::strtod(buf, nullptr));
        if (back == value || precision == most || value != value) return copyOut(first, last, buf, n);
    }
    return {last, std::errc::value_too_large};
}

template <class T>
std::to_chars_result print(char* first, char* last, T value, std::chars_format fmt, int precision) {
    char buf[400];
    int n = std::snprintf(buf, sizeof buf, formatOf(fmt), precision, static_cast<double>(value));
    if (n >= static_cast<int>(sizeof buf)) return {last, std::errc::value_too_large};
    return copyOut(first, last, buf, n);
}

}  // namespace dz_web_charconv

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return dz_web_charconv::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return dz_web_charconv::parse(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) { return dz_web_charconv::print(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, double value) { return dz_web_charconv::print(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
    return dz_web_charconv::print(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
    return dz_web_charconv::print(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
    return dz_web_charconv::print(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
    return dz_web_charconv::print(first, last, value, fmt, precision);
}
}  // namespace std
