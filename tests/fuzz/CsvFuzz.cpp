// A table text from anywhere: the reader either builds a table or reports a table error, never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/data/BuildingSData.h"
#include "game/data/CSV.h"
#include "game/data/DataParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        CSV::Content content = CSV::Parser::Run(text);
        auto dict = DataParser::ParseCSVToDict<BuildingSData>(content, "fuzz");
        (void)dict;
    } catch (const CSV::TableLoadError&) {
        // A clear error is the right answer to a bad table.
    }
    return 0;
}
