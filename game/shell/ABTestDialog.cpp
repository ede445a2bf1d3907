/*
 * Builds a dialog that lists A/B tests as rows of toggles and stores the picked group's value
 * under the test's key. BuildTemplate makes the hidden node tree; Start takes the rows from
 * SetRows or else from the table, and Fill gives each row an ABTestItem, which makes one
 * ABTestSubItem per group. A toggle switched on calls ChooseGroup, which saves the value and
 * switches the row's other toggles off. SetRows has to come before Start, because that is where
 * the list is filled.
 */
#include "game/shell/ABTestDialog.h"

#include <charconv>

#include "engine/scene/Engine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/services/ABTestHelper.h"
#include "game/services/LogUtil.h"
#include "game/shell/ShellUi.h"

namespace {

constexpr const char* kTag = "ABTestDialog";
constexpr float kRowHeight = 96;

// Makes a one-line label whose left edge is placed relative to the middle of the parent's left
// edge. It does not block input, so a tap on the text can reach the control it labels.
eng::Text* AddText(eng::Engine& engine, eng::Node* parent, const char* name, eng::Vec2 pos, eng::Vec2 size,
                   float fontSize, eng::TextAlign align) {
    eng::Node* n = engine.CreateNode(name, parent);
    n->anchorMin = {0, 0.5f};
    n->anchorMax = {0, 0.5f};
    n->pivot = {0, 0.5f};
    n->anchoredPosition = pos;
    n->sizeDelta = size;
    n->blocksInput = false;
    auto* t = n->AddComponent<eng::Text>();
    t->style.size = fontSize;
    t->style.align = align;
    t->style.wrap = false;
    t->color = eng::Color::Hex(0x3a2a1a);
    return t;
}

// An empty key or one with nothing stored gives none, so the caller can tell "no choice yet" from
// a stored number.
std::optional<int32_t> StoredChoice(const std::string& key) {
    if (key.empty() || !PersistenDataHelper::HasKey(key)) return std::nullopt;
    return PersistenDataHelper::ReadInt(key, -1, INT32_MAX, -1);
}

}  // namespace

// Splits the text at the first dash: "2-New shop" gives value 2 and label "New shop", and "1-a-b"
// gives label "a-b". Without a dash, or when the part before it is empty or not wholly a number,
// the value stays -1 and the whole text is the label. A value of -1 marks a group that cannot be
// stored.
void ABTestSubItem::Init(const std::string& text) {
    const size_t dash = text.find('-');
    value = -1;
    label = text;
    if (dash != std::string::npos) {
        int32_t parsed = 0;
        const char* first = text.data();
        const char* last = text.data() + dash;
        auto [ptr, ec] = std::from_chars(first, last, parsed);
        if (ec == std::errc() && ptr == last && dash > 0) {
            value = parsed;
            label = text.substr(dash + 1);
        }
    }
    if (value < 0 && !text.empty()) Nexo::LogUtil::LogError(kTag, "group \"" + text + "\" is not <value>-<label>");
    if (eng::Text* t = labelText.Get()) t->SetText(label);
}

// Groups count from 1. An index outside 1 to 5 gives an empty text, which Init turns into value -1
// without logging an error.
std::string ABTestItem::GetGroupByIndex(const ABTestSData& data, int32_t index) {
    switch (index) {
        case 1: return data.group1;
        case 2: return data.group2;
        case 3: return data.group3;
        case 4: return data.group4;
        case 5: return data.group5;
        default: return {};
    }
}

// Meant to run once per item: the groups are appended to subItems, so after a second call the
// positions held by the new listeners would still point at the first set.
void ABTestItem::SetItem(const ABTestSData& data) {
    name = data.name;
    key = data.key;
    if (eng::Text* t = nameText.Get()) t->SetText(name);
    eng::Engine& engine = node()->engine();
    const std::optional<int32_t> stored = StoredChoice(key);
    for (int32_t index = 1; index <= data.group_count; ++index) {
        eng::Node* n = engine.CreateNode("Group" + std::to_string(index), node());
        n->anchorMin = {0, 0.5f};
        n->anchorMax = {0, 0.5f};
        n->pivot = {0, 0.5f};
        // Boxes are 88 wide at a step of 92: group 1 starts at 240 and group 3 at 240 + 2 * 92 =
        // 424. The name label made in Fill ends at 16 + 220 = 236, just before the first box.
        n->anchoredPosition = {240.0f + static_cast<float>(index - 1) * 92.0f, 0};
        n->sizeDelta = {88, 64};
        n->raycastTarget = true;
        auto* box = n->AddComponent<eng::UiImage>();
        box->SetSpritePath("Sprites/UI/toggle_off");
        eng::Node* on = engine.CreateNode("On", n);
        on->anchorMin = {0, 0};
        on->anchorMax = {1, 1};
        on->sizeDelta = {0, 0};
        on->blocksInput = false;
        on->AddComponent<eng::UiImage>()->SetSpritePath("Sprites/UI/toggle_on");
        auto* toggle = n->AddComponent<eng::Toggle>();
        toggle->graphic = on;
        auto* sub = n->AddComponent<ABTestSubItem>();
        sub->index = index;
        sub->toggle = toggle;
        sub->item = this;
        // The label has to be assigned before Init, which writes the parsed text into it.
        sub->labelText = AddText(engine, n, "Label", {0, -40}, {88, 24}, 18, eng::TextAlign::Center);
        sub->Init(GetGroupByIndex(data, index));
        // With 2 stored, a group "2-New shop" shows as on. A group without a valid value stays off
        // even if -1 is stored.
        toggle->SetIsOnWithoutNotify(stored && sub->value >= 0 && *stored == sub->value);
        // The listener carries the zero-based slot that this group takes in subItems, one less
        // than its group number.
        const int32_t position = index - 1;
        eng::Handle<ABTestItem> self(this);
        toggle->onValueChanged.AddListener([self, position](bool isOn) {
            // Only switching on counts. Switching the chosen toggle off leaves the stored value in
            // place.
            if (isOn && self) self->ChooseGroup(position);
        });
        subItems.emplace_back(sub);
    }
}

// Makes the row's toggles exclusive. A group with value -1 can still be picked and clears the
// others, but nothing is saved for it, so the earlier stored choice remains.
void ABTestItem::ChooseGroup(int32_t position) {
    if (position < 0 || position >= static_cast<int32_t>(subItems.size())) return;
    ABTestSubItem* chosen = subItems[static_cast<size_t>(position)].Get();
    if (chosen == nullptr) return;
    Nexo::LogUtil::LogInfo(kTag, "==> choose " + name + "index " + std::to_string(position));
    if (chosen->value >= 0) PersistenDataHelper::SetInt(key, chosen->value);
    for (size_t i = 0; i < subItems.size(); ++i) {
        if (static_cast<int32_t>(i) == position) continue;
        if (ABTestSubItem* other = subItems[i].Get()) {
            if (eng::Toggle* t = other->toggle.Get()) t->SetIsOnWithoutNotify(false);
        }
    }
}

ABTestDialog* ABTestDialog::Build(eng::Node* parent) {
    eng::Node* root = parent->engine().CreateNode(kTemplate, parent);
    BuildTemplate(*root);
    return root->GetComponent<ABTestDialog>();
}

void ABTestDialog::BuildTemplate(eng::Node& rootNode) {
    eng::Node* root = &rootNode;
    eng::Engine& engine = root->engine();
    root->anchorMin = {0, 0};
    root->anchorMax = {1, 1};
    root->sizeDelta = {0, 0};
    root->raycastTarget = true;
    // The dimmed root stretches over its parent and is a raycast target, so touches beside the
    // panel land here and not on what lies behind.
    root->AddComponent<eng::UiImage>()->color = eng::Color::Hex(0x000000, 0.6f);

    eng::Node* panel = engine.CreateNode("Panel", root);
    panel->sizeDelta = {680, 1080};
    panel->raycastTarget = true;
    panel->AddComponent<eng::UiImage>()->SetSpritePath("Sprites/UI/panel");

    // The list fills the panel but for its margin and the close button's row; rows take its width.
    eng::Node* view = ShellUi::ScrollList(panel, "List", {-40, -160}, {0, 20}, 8);
    // With stretched anchors the negative size is relative to the panel: 680 x 1080 less 40 and
    // 160 leaves a list of 640 x 920.
    view->anchorMin = {0, 0};
    view->anchorMax = {1, 1};
    eng::Node* content = view->GetComponent<eng::ScrollView>()->content.Get();
    content->GetComponent<eng::VerticalLayoutGroup>()->controlChildWidth = true;

    eng::Node* close = engine.CreateNode("Close", panel);
    close->anchorMin = {1, 0};
    close->anchorMax = {1, 0};
    close->pivot = {1, 0};
    close->anchoredPosition = {-16, 16};
    close->sizeDelta = {72, 72};
    close->raycastTarget = true;
    close->AddComponent<eng::UiImage>()->SetSpritePath("Sprites/UI/button_close");

    auto* dialog = root->AddComponent<ABTestDialog>();
    dialog->content_ = content;
    // The close listener goes through a handle, so it does nothing once the dialog is gone.
    eng::Handle<ABTestDialog> self(dialog);
    close->AddComponent<eng::Button>()->onClick.AddListener([self] {
        if (self) self->Close();
    });
    root->SetActive(false);
}

// The flag is set even for an empty list, so a caller can ask for no rows without Start loading
// the table instead.
void ABTestDialog::SetRows(std::vector<ABTestSData> rows) {
    rows_ = std::move(rows);
    rowsSet_ = true;
}

void ABTestDialog::Show() {
    node()->SetActive(true);
    node()->SetAsLastSibling();
}

void ABTestDialog::Close() { node()->SetActive(false); }

void ABTestDialog::Start() {
    if (!rowsSet_) {
        // Load answers an error text on failure. That is logged and the rows stay empty, so the
        // dialog still works but shows an empty list.
        if (std::optional<std::string> error = KelpStaticDataManager::Load()) {
            Nexo::LogUtil::LogError(kTag, "the abtest table is not available: " + *error);
        } else if (const auto* dict = KelpStaticDataManager::Instance().getDict<ABTestSData>()) {
            for (const ABTestSData* row : *dict) rows_.push_back(*row);
        }
        rowsSet_ = true;
    }
    Fill();
}

void ABTestDialog::Fill() {
    eng::Node* content = content_.Get();
    if (content == nullptr) return;
    eng::Engine& engine = node()->engine();
    std::vector<ABTestChoiceKey> keys;
    for (const ABTestSData& row : rows_) {
        eng::Node* n = engine.CreateNode("Item_" + row.div, content);
        // The width can stay 0 because the content's layout group controls the width of its
        // children; only the height counts here.
        n->sizeDelta = {0, kRowHeight};
        auto* item = n->AddComponent<ABTestItem>();
        item->nameText = AddText(engine, n, "Name", {16, 0}, {220, 40}, 22, eng::TextAlign::Left);
        item->SetItem(row);
        items_.emplace_back(item);
        keys.push_back({row.div, row.key});
    }
    // Both helpers get the same div and key pairs, in one call each after all rows are built. This
    // does not happen when the content node is gone, as Fill has returned by then.
    ABTestHelper::Instance().Answers().UseDebugChoices(keys);
    ABTestAutoHelper::Instance().Answers().UseDebugChoices(keys);
}
