#pragma once
// The postcard screens: the card-received pop-up (template "CollectionGetUI", opened by a postcard box)
// and the handbook (template "CollectionUI") listing the current city's groups with their cards and buffs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Node;
class Text;
class UiImage;
}  // namespace eng

struct EventArgs;
struct PostcardSData;

class CollectionGetUI : public SingletonDialog<CollectionGetUI> {
public:
    static constexpr const char* TypeName = "CollectionGetUI";
    // The share-link format when the settings name none; {0} is the card id, {1} the city's share name.
    static constexpr const char* kDefaultShareLink = "https://finmerry.example/share?card={0}&city={1}";

    eng::Handle<eng::Node> panel, againBtn, okBtn, ok2Btn, newTagObj;
    eng::Handle<eng::Text> buildingTitle;
    eng::Handle<eng::UiImage> buildingImg;
    float imageSize = 1.2f;
    bool isFromReward = false;
    int32_t cardId = 0;

    void OnCollectionGet(void* sender, EventArgs* args);
    void SetCollection(const PostcardSData* data, bool fromReward);
    void OnReward();
    void OnOkBtnClick();
    void OnCloseBtnClick();
    void OnVideoBtnClick();
    void OnShareClick();
    void EnabelOKBtn() {}
    void Close();

    static void BuildTemplate(eng::Node& root);

protected:
    void OnDialogAwake() override;
    void OnDialogDestroy() override;

private:
    void Draw(bool fromReward);
    bool subscribed_ = false;
};

class CollectionItem : public eng::Component {
public:
    eng::Handle<eng::Node> bgState[2];
    eng::Handle<eng::UiImage> icon;
    eng::Handle<eng::Node> newIcon;
    eng::Handle<eng::Text> nameText;
    void SetItem(const PostcardSData* data);
};

class CollectionGroup : public eng::Component {
public:
    static constexpr const char* kTemplate = "CollectionGroup";
    static constexpr int kCells = 4;
    std::vector<eng::Handle<CollectionItem>> collections;
    eng::Handle<eng::Text> titleText, descriptionText;
    int32_t groupId = 0;
    void SetItem(int32_t group, const std::vector<const PostcardSData*>& list);
    static void BuildTemplate(eng::Node& root);
};

class CollectionUI : public SingletonDialog<CollectionUI> {
public:
    static constexpr const char* TypeName = "CollectionUI";
    eng::Handle<eng::Node> contentParent;

    void OnOpenBtnClick() { Open(); }
    void Open();
    void InitUI();
    void Close();
    int rowCount() const;

    static void BuildTemplate(eng::Node& root);

protected:
    void OnDialogAwake() override;
};
