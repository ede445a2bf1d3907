#pragma once
// The features that attach themselves to the main scene, in one explicit list (MainSceneFeatures.cpp).
// MainScene::Register calls it; calling it again is harmless.
void RegisterMainSceneFeatures();
