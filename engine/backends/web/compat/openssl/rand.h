#pragma once
// The one OpenSSL call of the device code, on the browser's random source (getentropy).
#include <unistd.h>

#include <cstddef>

inline int RAND_bytes(unsigned char* buf, int num) {
    for (int at = 0; at < num;) {
        const int n = num - at > 256 ? 256 : num - at;
        if (getentropy(buf + at, size_t(n)) != 0) return 0;
        at += n;
    }
    return 1;
}
