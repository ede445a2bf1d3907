#pragma once
// The features that attach themselves to the main scene, in one explicit list (MainSceneFeatures.cpp).
// Runs once per process; MainScene::Register calls it.
void RegisterMainSceneFeatures();
