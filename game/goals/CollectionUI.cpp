#include "game/goals/CollectionUI.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/StringFormat.h"
#include "game/data/GameRecords.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/CollectionManager.h"
#include "game/goals/GoalWidgets.h"
#include "game/services/UsageAnalytics.h"
#include "game/shell/ShellUi.h"

// -------------------------------------------------------------------------------------- CollectionItem

void CollectionItem::SetItem(const PostcardSData* data) {
    if (!data) return;
    CollectionManager& cm = CollectionManager::Instance();
    const bool owned = cm.IsPostcartGot(data->id);
    bool fresh = false;
    if (owned && cm.IsPostcartNew(data->id)) {
        cm.SetPostcartOld(data->id);
        fresh = true;
    }
    if (newIcon) newIcon->SetActive(fresh);
    if (icon) {
        icon->node()->SetActive(owned);
        if (owned && !icon->SetSpritePath("Sprites/Collections/" + data->icon)) icon->sprite = nullptr;
    }
    if (bgState[0]) bgState[0]->SetActive(!owned);
    if (bgState[1]) bgState[1]->SetActive(owned);
    if (nameText) nameText->SetText(data->title);
}

// ------------------------------------------------------------------------------------- CollectionGroup

void CollectionGroup::SetItem(int32_t group, const std::vector<const PostcardSData*>& list) {
    groupId = group;
    if (list.size() != collections.size()) {
        eng::Log::Error("Collection", "配置错误");
        return;
    }
    CollectionManager& cm = CollectionManager::Instance();
    const PostcardGroupSData* row = CollectionManager::GroupRow(group);
    const BuffSData* buff = row ? CollectionManager::BuffRow(row->buff) : nullptr;
    if (titleText) titleText->SetText(row ? row->title : "");
    if (descriptionText) {
        descriptionText->SetText(buff ? StringFormat(StaticDataManager::TranslateTitle(buff->title),
                                                     static_cast<int32_t>(buff->effect * 100 + 0.5f))
                                      : "");
        descriptionText->color = cm.IsFullCollect(group) ? eng::Color::White() : eng::Color{0.85f, 0.8f, 0.7f, 1};
    }
    for (size_t i = 0; i < list.size(); ++i)
        if (CollectionItem* cell = collections[i].Get()) cell->SetItem(list[i]);
}

void CollectionGroup::BuildTemplate(eng::Node& root) {
    root.sizeDelta = {560, 250};
    ShellUi::Image(&root, "Bg", "Sprites/UI/panel", {560, 250}, {}, GoalUi::kRowColor);
    auto* g = root.AddComponent<CollectionGroup>();
    eng::Node* head = ShellUi::Image(&root, "Head", "Sprites/UI/bar_bg", {520, 44}, {0, -92},
                                     eng::Color{0.05f, 0.24f, 0.43f, 0.9f})->node();
    g->titleText = ShellUi::Label(head, "Title", "", {250, 40}, {-120, 0}, 22, eng::TextAlign::Left, eng::Color::White());
    g->titleText->style.bold = true;
    g->descriptionText = ShellUi::Label(head, "Buff", "", {270, 40}, {114, 0}, 18, eng::TextAlign::Right, eng::Color::White());
    g->descriptionText->style.wrap = false;
    for (int i = 0; i < kCells; ++i) {
        const float x = (static_cast<float>(i) - 1.5f) * 128;
        eng::Node* cell = ShellUi::Child(&root, "Card" + std::to_string(i), {118, 170}, {x, 22});
        auto* item = cell->AddComponent<CollectionItem>();
        item->bgState[0] = ShellUi::Image(cell, "Missing", "Sprites/UI/level_frame", {112, 112}, {0, -18},
                                          eng::Color{0.6f, 0.6f, 0.65f, 0.6f})->node();
        item->bgState[1] = ShellUi::Image(cell, "Owned", "Sprites/UI/level_frame", {112, 112}, {0, -18})->node();
        item->icon = ShellUi::Image(cell, "Icon", "", {92, 92}, {0, -18});
        item->icon->preserveAspect = true;
        eng::Node* fresh = ShellUi::Image(cell, "New", "Sprites/UI/red_dot", {26, 26}, {46, -66})->node();
        fresh->SetActive(false);
        item->newIcon = fresh;
        eng::Text* t = ShellUi::Label(cell, "Name", "", {124, 50}, {0, 62}, 16, eng::TextAlign::Center, GoalUi::kDarkText);
        t->style.wrap = true;
        item->nameText = t;
        g->collections.emplace_back(item);
    }
}

// ---------------------------------------------------------------------------------------- CollectionUI

void CollectionUI::OnDialogAwake() {
    contentParent = node()->Find("Panel/List/Content");
    GoalUi::OnClick(node()->Find("Panel/CloseBtn"), [this] { Close(); });
}

void CollectionUI::Open() {
    UsageAnalytics::Record("Marivane_Homepage_HandBook_Click");
    node()->SetAsLastSibling();
    Show();
    UsageAnalytics::Record("Marivane_Handbookpage_Show");
    CollectionManager::Instance().OpenUI();
    InitUI();
}

void CollectionUI::InitUI() {
    GoalUi::DestroyChildren(contentParent.Get());
    eng::Node* parent = contentParent.Get();
    if (!parent) return;
    for (const auto& [groupId, cards] : CollectionManager::Instance().collections) {
        eng::Node* row = engine().Instantiate(CollectionGroup::kTemplate, parent);
        if (!row) continue;
        row->localScale = {1, 1};
        if (auto* g = row->GetComponent<CollectionGroup>()) g->SetItem(groupId, cards);
    }
}

int CollectionUI::rowCount() const {
    int n = 0;
    if (eng::Node* parent = contentParent.Get())
        for (auto& c : parent->children()) n += c->destroyed() ? 0 : 1;
    return n;
}

void CollectionUI::Close() {
    Hide();
    UsageAnalytics::Record("Marivane_Handbookpage_Back_Click");
    GoalUi::DestroyChildren(contentParent.Get());
}

void CollectionUI::BuildTemplate(eng::Node& root) {
    eng::Node* panel = GoalUi::DialogPanel(root, "Collections", {620, 1100});
    // How cards are won, above the empty slots a new player meets first.
    eng::Text* how = ShellUi::Label(panel, "HowTo", "Tap a postcard box on the board to win a card. A full set gives a lasting bonus.",
                                    {560, 56}, {0, -452}, 20, eng::TextAlign::Center, GoalUi::kDarkText);
    how->style.wrap = true;
    ShellUi::ScrollList(panel, "List", {580, 940}, {0, 60}, 10);
    root.AddComponent<CollectionUI>();
    root.SetActive(false);
}
