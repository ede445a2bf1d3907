#pragma once
// Share cards: a 720 x 1280 picture of a newly discovered house, or of the promotion, drawn off screen from
// the card's own nodes and written as a JPEG into the data folder ("sushi_share.jpg", "promotion_share.jpg").
// One card at a time: a request while a card is being made, or before the app has its focus back from the
// share sheet, is ignored. Lives on the persistent "ShareManager" node.
#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Node;
class Text;
class UiImage;
}  // namespace eng

struct BuildingSData;

class ShareManager : public eng::Component {
public:
    static inline ShareManager* Instance = nullptr;
    static constexpr const char* kNodeName = "ShareManager";
    static constexpr const char* kDiscoverFile = "sushi_share.jpg";
    static constexpr const char* kPromotionFile = "promotion_share.jpg";
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;

    eng::Handle<eng::Node> shareRoot;
    eng::Handle<eng::UiImage> background, header, title, box, image, bottom, descImg;
    eng::Handle<eng::Text> descText;
    eng::Handle<eng::Node> Light;
    // Entry 0: the first city and the promotion; entry 1: other cities.
    std::array<std::string, 2> backgroundSprite, titleSprite, headerSprite, boxSprite, imageSprite, bottomSprite;
    bool isProcessing = false;
    bool isFocus = true;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void Update(float dt) override;

    // Both answer the written file's path, or empty when nothing was written (busy, or a write error).
    std::string ShareDiscover(const BuildingSData& building);
    std::string SharePromotion();
    std::string ShareImg(const std::string& imgName);

    // The persistent manager with its card (made once).
    static ShareManager* Ensure(eng::Engine& engine);
    static std::string CardPath(const std::string& imgName);
};
