#pragma once
// The web pages' entry into the main scene: the page hosts on "/Canvas/Web".
void RegisterWebFeature();
