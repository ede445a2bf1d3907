#include "game/sushi/GuardSushiTexts.h"

#include "game/core/StringFormat.h"
#include "game/data/StaticDataManager.h"

std::string GuardSushiTexts::Translate(std::string_view english) {
    return StaticDataManager::TranslateTitle(std::string(english));
}

std::string GuardSushiTexts::Format(std::string_view english, int64_t a, int64_t b) {
    return StringFormat(Translate(english), a, b);
}
