// A stored shop record from the preference store: reading it never throws, and a record that was read
// writes back to text that reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/economy/ShopManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<ShopItemListModel> model = ShopItemListModel::FromJson(text);
    if (!model) return 0;
    for (const ShopItemData& d : model->shopItemDataList)
        if (d.buyTimes < 0) std::abort();
    const std::string again = model->ToJson();
    const std::optional<ShopItemListModel> second = ShopItemListModel::FromJson(again);
    if (!second || second->ToJson() != again) std::abort();
    return 0;
}
