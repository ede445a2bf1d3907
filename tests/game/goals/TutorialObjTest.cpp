// Tutorial targets found by id: the latest registration of an id wins and leaves with its node.
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/goals/TutorialObj.h"

TEST(TutorialObjTest, ALaterRegistrationReplacesTheFirstAndDestroyingRemovesIt) {
    eng::Engine e;
    eng::Node* a = e.CreateNode("A");
    eng::Node* b = e.CreateNode("B");
    a->AddComponent<TutorialObj>()->SetId("Guide_0");
    b->AddComponent<TutorialObj>()->SetId("Guide_0");
    EXPECT_EQ(TutorialObj::FindTutorialById("Guide_0"), b);
    e.Destroy(a);  // the replaced one does not take the new registration with it
    EXPECT_EQ(TutorialObj::FindTutorialById("Guide_0"), b);
    e.Destroy(b);
    EXPECT_EQ(TutorialObj::FindTutorialById("Guide_0"), nullptr);
}
