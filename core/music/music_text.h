#pragma once
// printf-style message texts of the music code.

#include <cstdio>
#include <string>

template <class... Args> std::string musicText(const char* pattern, Args... args) {
    char text[320];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}
