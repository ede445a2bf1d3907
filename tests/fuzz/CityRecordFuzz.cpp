// A stored city record from the preference store: reading it never throws and always gives a usable city
// with 25 slots, and a record that was read writes back to text that reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/board/CityRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    CityRecordResult result = CityRecord::FromJson(text, City{});
    if (result.city.buildings.size() != 25) std::abort();
    std::string again = CityRecord::ToJson(result.city);
    CityRecordResult second = CityRecord::FromJson(again, City{});
    if (!second.parsed || CityRecord::ToJson(second.city) != again) std::abort();
    return 0;
}
