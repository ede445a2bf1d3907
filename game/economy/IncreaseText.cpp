#include "game/economy/IncreaseText.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/NumberUtils.h"
#include "game/core/StringFormat.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyHooks.h"

namespace {
constexpr std::string_view kEvents[] = {EventDefine::MergeHouse, EventDefine::OpenHouse, EventDefine::CityChange,
                                        EventDefine::IncreaseChange, EventDefine::SellBuilding};
}

void IncreaseText::Awake() {
    if (!text) text = node()->GetComponent<eng::Text>();
    for (std::string_view e : kEvents) EventManager::Instance().AddEventListener(e, this, &IncreaseText::OnChange);
    UpdateUI();
}

void IncreaseText::OnDestroy() {
    for (std::string_view e : kEvents) EventManager::Instance().RemoveEventListener(e, this, &IncreaseText::OnChange);
}

int64_t IncreaseText::DisplayedRate() {
    const int64_t rate = CityManager::Instance().GetIncrease();
    return EconomyHooks::IsDoubleCoin() ? SaturatingMul(rate, 2) : rate;
}

void IncreaseText::UpdateUI() {
    if (eng::Text* t = text.Get()) t->SetText(StringFormat("{0}/s", CurrencyManager::GetSuffix(DisplayedRate())));
}

void IncreaseText::OnChange(void*, EventArgs*) { UpdateUI(); }
