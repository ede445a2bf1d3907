#pragma once
// The LZ4 block calls of the picture cache, for the browser build (Debian's liblz4 has no WebAssembly
// build). Reading is the full block format; writing stores the bytes as one run of literals, which is a
// valid block that any LZ4 reader takes back (the browser build only reads the pictures the build baked).
#include <cstring>

inline int LZ4_compressBound(int size) { return size < 0 || size > 0x7E000000 ? 0 : size + size / 255 + 16; }

inline int LZ4_compress_default(const char* src, char* dst, int srcSize, int dstCapacity) {
    if (srcSize < 0 || dstCapacity < LZ4_compressBound(srcSize)) return 0;
    unsigned char* out = reinterpret_cast<unsigned char*>(dst);
    int o = 0;
    if (srcSize < 15) {
        out[o++] = static_cast<unsigned char>(srcSize << 4);
    } else {
        out[o++] = 0xF0;
        int rest = srcSize - 15;
        for (; rest >= 255; rest -= 255) out[o++] = 255;
        out[o++] = static_cast<unsigned char>(rest);
    }
    std::memcpy(out + o, src, size_t(srcSize));
    return o + srcSize;
}

// Answers the bytes written, or a negative number for a block that is broken or does not fit.
inline int LZ4_decompress_safe(const char* src, char* dst, int compressedSize, int dstCapacity) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(src);
    const unsigned char* const end = in + compressedSize;
    unsigned char* out = reinterpret_cast<unsigned char*>(dst);
    unsigned char* const outStart = out;
    unsigned char* const outEnd = out + dstCapacity;
    if (compressedSize <= 0 || dstCapacity < 0) return -1;
    for (;;) {
        const unsigned token = *in++;
        size_t literals = token >> 4;
        if (literals == 15) {
            unsigned char b = 0;
            do {
                if (in >= end) return -1;
                b = *in++;
                literals += b;
            } while (b == 255);
        }
        if (size_t(end - in) < literals || size_t(outEnd - out) < literals) return -1;
        std::memcpy(out, in, literals);
        in += literals;
        out += literals;
        if (in == end) return int(out - outStart);  // the last sequence has literals only
        if (end - in < 2) return -1;
        const size_t offset = size_t(in[0]) | size_t(in[1]) << 8;
        in += 2;
        if (offset == 0 || offset > size_t(out - outStart)) return -1;
        size_t match = (token & 15) + 4;
        if ((token & 15) == 15) {
            unsigned char b = 0;
            do {
                if (in >= end) return -1;
                b = *in++;
                match += b;
            } while (b == 255);
        }
        if (size_t(outEnd - out) < match) return -1;
        const unsigned char* from = out - offset;
        for (size_t i = 0; i < match; ++i) out[i] = from[i];  // overlapping copies repeat the pattern
        out += match;
    }
}
