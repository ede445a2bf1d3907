#pragma once
// Keeps the board's bottom row in line with the rows above. That row holds five tanks once all are open;
// while only four or fewer of them show, they stand on the four-wide grid of the rows above (filled from
// its left, like those rows), and only the fifth tank widens the row to five, centred under the others.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"

class BoardRowLayout : public eng::Component {
public:
    BoardRowLayout() { wantsLayout_ = true; }

    std::vector<eng::Handle<eng::Node>> wideRow;  // the bottom row's tanks, left to right
    float boardWidth = 0;
    float pitch = 0;
    int narrowColumns = 4;

    void OnLayout() override;
    // Centre x of column `col` in a row of `columns` tanks centred on the board.
    static float ColumnX(float boardWidth, float pitch, int columns, int col);
};
