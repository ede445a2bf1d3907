#include "game/data/BuildingSData.h"

#include "game/data/StaticDataManager.h"

namespace {
using B = BuildingSData;
const CSV::Field<B> kFields[] = {
    {"id", &B::id},       {"title", &B::title}, {"group", &B::group},     {"icon", &B::icon},
    {"coldIcon", &B::coldIcon}, {"level", &B::level}, {"upgrade", &B::upgrade}, {"blood", &B::blood},
};
}  // namespace

std::span<const CSV::Field<BuildingSData>> BuildingSData::Fields() { return kFields; }

std::string BuildingSData::translatedTitle() const { return StaticDataManager::TranslateTitle(title); }
