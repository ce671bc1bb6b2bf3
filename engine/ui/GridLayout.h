/// @file GridLayout.h Places the shown children of a UI element in a grid of equal cells.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/UiTypes.h"

namespace eng {

/// How the number of columns is chosen.
enum class GridConstraint {
    Flexible,         ///< as many columns as fit the width
    FixedColumnCount, ///< constraintCount columns
    FixedRowCount,    ///< constraintCount rows, as many columns as needed
};

/// Fills rows from the top left, left to right, then top to bottom. Each shown child with a
/// RectTransform is anchored at the top left and given the cell size; other children are skipped.
/// The UI lays grids out before every press test and every drawing (UiSystem::ForceUpdateCanvases);
/// ForceRebuild does it at once, for code that reads the cells' places in the same frame.
class GridLayout final : public Behaviour<GridLayout> {
public:
    Vec2 cellSize{100.0f, 100.0f};                        ///< local units
    Vec2 spacing{0.0f, 0.0f};                             ///< between columns (x) and rows (y)
    RectOffset padding;                                   ///< inside the grid's own rect
    GridConstraint constraint = GridConstraint::Flexible; ///< how columns are counted
    int constraintCount = 2;                              ///< columns or rows for the fixed constraints
    /// Resizes the grid's own rect to hold every cell: the height, and for fixed constraints
    /// the width too (content of scroll views).
    bool fitContent = false;

    void OnCreate() override;

    /// Places every shown child now.
    void ForceRebuild();
    /// Columns used for this many cells.
    int ColumnCount(int cellCount) const;
};

} // namespace eng
