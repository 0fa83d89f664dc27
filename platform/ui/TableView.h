#pragma once

#include <QWidget>
#include <functional>
#include <map>

#include "platform/core/RunLoop.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Theme.h"

namespace vantelo::ui {

class Label;

struct IndexPath {
    int section = 0;
    int row = 0;
};

// A list of any length. Only the rows in sight have a cell, and each cell is made afresh, so none shows old data.
// Set the functions, then call reloadData().
class TableView : public QWidget {
public:
    TableView();

    // The height of a row or header that is as tall as its cell needs at the table's width. Until it comes into sight
    // and is measured it counts as kRowHeight, so that only the rows in sight are ever made.
    static constexpr int kFitsCell = -1;

    std::function<int()> sectionCount = [] { return 1; };
    std::function<int(int section)> rowCount;
    std::function<int(IndexPath)> rowHeight = [](IndexPath) { return kRowHeight; };
    std::function<QWidget*(IndexPath)> cell;
    // A section has a header where its height is above 0.
    std::function<int(int section)> headerHeight = [](int) { return 0; };
    std::function<QWidget*(int section)> header;
    // The lines that a section's rows draw, as a plain list of those rows would: each lies over an edge of a row.
    std::function<ListLines(int section)> lines = [](int) { return ListLines{}; };

    std::function<void(IndexPath)> onSelect;
    // When set, a swipe to the left uncovers a "删除" button.
    std::function<void(IndexPath)> onDelete;
    // When set, pulling down at the top or scrolling past the end calls these; endLoading() ends either.
    Work onRefresh;
    Work onLoadMore;

    void reloadData();
    // Makes afresh the cells of these rows that are in sight, where their content has changed but not their height.
    void reloadRows(const std::vector<IndexPath>& rows);
    // Takes in rows added at the end of the last section, at the cost of those rows alone, for a list that grows as
    // events come: the rows before them are neither asked for again nor made afresh.
    void appendRows(int count);
    void endLoading();
    // Shown while there are no rows.
    void setEmptyText(const QString& text);
    // The band that a pull past either end uncovers, and its text.
    void setPullColors(QColor background, QColor text);

    int offset() const { return offset_; }
    int maxOffset() const { return std::max(0, contentHeight_ - height()); }
    void scrollTo(int offset);

protected:
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr int kHeaderRow = -1;

    struct Slot {
        int top;
        int height;
        IndexPath index;
        bool isLastRow = false;
        bool fitsCell = false;
    };
    enum class Gesture { None, Tap, Scroll, Swipe };
    enum class Loading { No, Refresh, More };

    void addSlot(int height, IndexPath index, bool isLastRow = false);
    std::size_t slotAt(int y) const;
    std::optional<std::size_t> rowSlotAt(QPoint point) const;
    void place();
    // Whether the height changed.
    bool fit(std::size_t slot);
    void placeAccessories();
    void paintLines(QPainter& painter) const;
    void beginLoading(Loading kind);

    std::vector<Slot> slots_;
    std::map<std::size_t, QWidget*> cells_;
    int contentHeight_ = 0;
    // Beyond 0 ... maxOffset() while the list is pulled past an end or is loading.
    int offset_ = 0;

    Gesture gesture_ = Gesture::None;
    QPoint pressedAt_;
    int offsetAtPress_ = 0;
    Loading loading_ = Loading::No;
    std::optional<std::size_t> swipedSlot_;

    std::vector<ListLines> lines_;
    int lastSectionRows_ = 0;
    QWidget* linesOver_;
    Label* pullHint_;
    Label* emptyText_;
    QWidget* deleteButton_;
};

}  // namespace vantelo::ui
