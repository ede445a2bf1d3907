#include "game/board/BoardRowLayout.h"

float BoardRowLayout::ColumnX(float boardWidth, float pitch, int columns, int col) {
    const float left = (boardWidth - pitch * static_cast<float>(columns)) * 0.5f;
    return left + pitch * (static_cast<float>(col) + 0.5f);
}

void BoardRowLayout::OnLayout() {
    int shown = 0;
    for (const auto& h : wideRow)
        if (const eng::Node* n = h.Get(); n && n->activeSelf()) ++shown;
    const int columns = shown > narrowColumns ? static_cast<int>(wideRow.size()) : narrowColumns;
    for (size_t col = 0; col < wideRow.size(); ++col)
        if (eng::Node* n = wideRow[col].Get())
            n->anchoredPosition.x = ColumnX(boardWidth, pitch, columns, static_cast<int>(col));
}
