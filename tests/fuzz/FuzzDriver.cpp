// Stand-alone driver for the fuzz targets when they are not built with libFuzzer: runs every file of the
// seed corpus, then a fixed number of deterministic mutations of them (byte flips, inserts, cuts, splices).
// Under the sanitizer build this is a quick regression check of every parser of outside input.
//   <target> [corpus-dir] [iterations]
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

struct XorShift {
    uint64_t s;
    uint64_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
};

std::string Mutate(const std::string& in, const std::vector<std::string>& corpus, XorShift& rng) {
    static const char kInteresting[] = {'"', ',', '\n', '\r', '{', '}', '[', ']', ':', '0', '-', '\0', '\\'};
    std::string s = in;
    const int edits = 1 + static_cast<int>(rng.Below(4));
    for (int e = 0; e < edits; ++e) {
        switch (rng.Below(5)) {
            case 0:  // flip a byte
                if (!s.empty()) s[rng.Below(s.size())] = static_cast<char>(rng.Next());
                break;
            case 1:  // insert a character that parsers care about
                s.insert(s.begin() + static_cast<std::ptrdiff_t>(rng.Below(s.size() + 1)),
                         kInteresting[rng.Below(sizeof kInteresting)]);
                break;
            case 2:  // cut a stretch
                if (!s.empty()) {
                    size_t at = rng.Below(s.size());
                    s.erase(at, rng.Below(s.size() - at + 1));
                }
                break;
            case 3: {  // splice in a piece of another seed
                const std::string& other = corpus[rng.Below(corpus.size())];
                if (!other.empty()) {
                    size_t from = rng.Below(other.size());
                    s.insert(rng.Below(s.size() + 1), other.substr(from, rng.Below(64)));
                }
                break;
            }
            default:  // duplicate a stretch
                if (!s.empty()) {
                    size_t at = rng.Below(s.size());
                    s.insert(at, s.substr(at, rng.Below(32)));
                }
                break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> corpus;
    if (argc > 1) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(argv[1], ec)) {
            std::ifstream f(entry.path(), std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    }
    if (corpus.empty()) corpus.emplace_back();
    const long iterations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 20000;

    for (const std::string& seed : corpus) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
    }
    XorShift rng{0x9E3779B97F4A7C15ull};
    for (long i = 0; i < iterations; ++i) {
        std::string input = Mutate(corpus[rng.Below(corpus.size())], corpus, rng);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    std::printf("%zu seeds, %ld mutations: no crash\n", corpus.size(), iterations);
    return 0;
}
