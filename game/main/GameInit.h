#pragma once
// Loads the data tables and starts the goal managers when the main scene first runs.
#include <string>

#include "engine/scene/Component.h"

class GameInit : public eng::Component {
public:
    void Start() override;
    // The table error of the last start, empty when the tables loaded.
    static inline std::string loadError;
};

// Publishes scene objects that code outside the scene reaches: the routine runner (a component whose
// routines live as long as the main scene) and, once it is part of the game, the sushi unlock manager.
class InstanceManage : public eng::Component {
public:
    static inline eng::Component* coroutineRunner = nullptr;
    eng::Component* runner = nullptr;

    void Start() override;
    void OnDestroy() override;
};
