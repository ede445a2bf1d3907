#pragma once
// The A/B debug dialog: one row per experiment of the "abtest" table, one toggle per group. Turning a group
// on stores its value under the row's key; while debug mode is on the switches answer with stored choices.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/data/GameRecords.h"

namespace eng {
class Node;
class Text;
class Toggle;
}  // namespace eng

class ABTestItem;

class ABTestSubItem : public eng::Component {
public:
    // "<value>-<label>": value -1 and the whole text as label when it cannot be read (a data error).
    void Init(const std::string& text);

    int32_t index = 0;  // 1-based group index
    int32_t value = -1;
    std::string label;
    eng::Handle<eng::Toggle> toggle;
    eng::Handle<eng::Text> labelText;
    eng::Handle<ABTestItem> item;
};

class ABTestItem : public eng::Component {
public:
    void SetItem(const ABTestSData& data);
    // Stores the group at this position (0-based) and turns the row's other toggles off.
    void ChooseGroup(int32_t position);
    static std::string GetGroupByIndex(const ABTestSData& data, int32_t index);

    std::string name;
    std::string key;
    std::vector<eng::Handle<ABTestSubItem>> subItems;
    eng::Handle<eng::Text> nameText;
};

class ABTestDialog : public eng::Component {
public:
    static constexpr const char* kTemplate = "ABTestDialog";
    // Builds the dialog, hidden, under a canvas child.
    static ABTestDialog* Build(eng::Node* parent);
    // Template builder: fills a fresh root named "ABTestDialog" (register it with the engine's templates).
    static void BuildTemplate(eng::Node& root);

    // The experiments to list; by default the "abtest" table, read when the dialog starts.
    void SetRows(std::vector<ABTestSData> rows);
    void Show();
    void Close();
    void Start() override;

    const std::vector<eng::Handle<ABTestItem>>& Items() const { return items_; }

private:
    void Fill();
    std::vector<ABTestSData> rows_;
    bool rowsSet_ = false;
    eng::Handle<eng::Node> content_;
    std::vector<eng::Handle<ABTestItem>> items_;
};
