/*
 * Lays out the shown children by collecting their rects, choosing columns and rows, resizing the
 * grid's own rect if asked, then writing each cell's anchors, size and position. ColumnCount()
 * reads the grid's width as it stands, so in a Flexible grid the width decides the columns and
 * fitContent changes only the height. ScrollView calls ForceRebuild() before it measures a grid
 * used as content.
 */
#include "engine/ui/GridLayout.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

void GridLayout::OnCreate() {
    UiSystem::Get().Register(*this);
}

int GridLayout::ColumnCount(int cellCount) const {
    const int fixed = std::max(1, constraintCount);
    switch (constraint) {
    case GridConstraint::FixedColumnCount:
        return fixed;
    case GridConstraint::FixedRowCount:
        // Rounds up so that no cell is left over: 7 cells in 3 rows give (7 + 3 - 1) / 3 = 3
        // columns.
        return std::max(1, (cellCount + fixed - 1) / fixed);
    case GridConstraint::Flexible:
        break;
    }
    const RectTransform* own = GetComponent<RectTransform>();
    const float width = own != nullptr ? own->Size().x : 0.0f;
    const float step = cellSize.x + spacing.x;
    // The width cannot be divided by a step of zero or less, so all cells share one row.
    if (step <= 0.0f) {
        return std::max(1, cellCount);
    }
    // A small slack so that a width meant to hold n cells exactly is not lost to rounding.
    const float room = width - padding.left - padding.right + spacing.x + 0.001f;
    // The extra spacing.x in room makes up for the last column having no gap after it: width 320,
    // cells of 100 and gaps of 10 give 330.001 / 110, so 3 columns.
    return std::max(1, static_cast<int>(std::floor(room / step)));
}

void GridLayout::ForceRebuild() {
    std::vector<RectTransform*> cells;
    for (Object* child : object().children()) {
        if (!child->activeSelf() || child->destroyed()) {
            continue;
        }
        if (RectTransform* rt = child->GetComponent<RectTransform>()) {
            cells.push_back(rt);
        }
    }
    const int count = static_cast<int>(cells.size());
    const int columns = ColumnCount(count);
    // ColumnCount() never returns less than 1, so this division holds even for an empty grid,
    // which gets 0 rows.
    const int rows = (count + columns - 1) / columns;

    if (fitContent) {
        if (RectTransform* own = GetComponent<RectTransform>()) {
            const auto span = [](int n, float cell, float gap) {
                return n > 0 ? static_cast<float>(n) * cell + static_cast<float>(n - 1) * gap : 0.0f;
            };
            if (constraint != GridConstraint::Flexible) {
                own->SetSizeWithCurrentAnchors(0, padding.left + padding.right +
                                                      span(columns, cellSize.x, spacing.x));
            }
            own->SetSizeWithCurrentAnchors(1,
                                           padding.top + padding.bottom + span(rows, cellSize.y, spacing.y));
        }
    }

    for (int i = 0; i < count; ++i) {
        RectTransform& cell = *cells[static_cast<std::size_t>(i)];
        const float x = padding.left + static_cast<float>(i % columns) * (cellSize.x + spacing.x);
        const float y = padding.top + static_cast<float>(i / columns) * (cellSize.y + spacing.y);
        cell.anchorMin = Vec2(0.0f, 1.0f);
        cell.anchorMax = Vec2(0.0f, 1.0f);
        cell.sizeDelta = cellSize;
        // The anchor is the parent's top left corner with y up, so lower rows get more negative y.
        // The pivot terms step from the cell's corner to its pivot: a 100 x 100 first cell with
        // pivot 0.5 and no padding sits at (50, -50).
        cell.anchoredPosition =
            Vec2(x + cell.pivot.x * cellSize.x, -(y + (1.0f - cell.pivot.y) * cellSize.y));
    }
}

} // namespace eng
