#pragma once
// The income label: "{0}/s" with the board's coins per second in the short form, doubled while double
// income runs. Refreshes on merges, opened and sold houses, income changes and city changes.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Text;
}
struct EventArgs;

class IncreaseText : public eng::Component {
public:
    eng::Handle<eng::Text> text;

    void Awake() override;
    void OnDestroy() override;
    void UpdateUI();
    void OnChange(void* sender, EventArgs* e);

    // Coins per second as the label shows them.
    static int64_t DisplayedRate();
};
