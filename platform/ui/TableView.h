#pragma once

#include <QWidget>
#include <concepts>
#include <functional>
#include <map>
#include <type_traits>

#include "platform/core/RunLoop.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Theme.h"

namespace vantelo::ui {

class Label;

struct IndexPath {
    int section = 0;
    int row = 0;
};

class TableView;

// A screen's data as its table shows them. The table's functions read them through this, and they change only through
// the table, in the step that reloads it: so the rows that the table knows are always the rows of the data, and what a
// row shows is what a tap on it reads. Data that come in parts are read aside and handed over whole.
template <class Data>
class TableData {
public:
    const Data& operator*() const { return data_; }
    const Data* operator->() const { return &data_; }

private:
    friend class TableView;
    Data data_{};
};

// A list of any length. Only the rows in sight have a cell, and each cell is made afresh, so none shows old data.
// Set the functions, then call reloadData().
//
// The functions read the positions of the rows in the data, so what they read changes only with a reload: either data
// that the functions hold unchanged, or a TableData, which changes only with the reload that shows it. A press that a
// reload meets takes no tap, since its row may now hold another.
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
    // Whether a row that takes a tap has a grey background while it is pressed, as a platform's list has.
    std::function<bool(IndexPath)> highlights = [](IndexPath) { return true; };
    // When set, a swipe to the left uncovers a "删除" button.
    std::function<void(IndexPath)> onDelete;
    // When set, pulling down at the top or scrolling past the end calls these; endLoading() ends either.
    Work onRefresh;
    Work onLoadMore;

    void reloadData();
    // Shows these data in place of those before, or changes them, and reloads in the same step.
    template <class Data>
    void reloadData(TableData<Data>& data, std::type_identity_t<Data> next) {
        data.data_ = std::move(next);
        reloadData();
    }
    template <class Data, std::invocable<Data&> Change>
    void reloadData(TableData<Data>& data, Change&& change) {
        std::forward<Change>(change)(data.data_);
        reloadData();
    }
    // Makes afresh the cells of these rows that are in sight, where their content has changed but not their height.
    void reloadRows(const std::vector<IndexPath>& rows);
    // Grows the data at the end of the last section and takes in the rows added, in the same step, at the cost of those
    // rows alone, for a list that grows as events come: the rows before them are neither asked for again nor made
    // afresh, and a press on one of them stays on the row it began on.
    template <class Data, std::invocable<Data&> Change>
    void appendRows(TableData<Data>& data, Change&& change) {
        std::forward<Change>(change)(data.data_);
        takeInAddedRows();
    }
    void endLoading();
    // Shown while there are no rows.
    void setEmptyText(const QString& text);
    // The band that a pull past either end uncovers, and its text.
    void setPullColors(QColor background, QColor text);

    int offset() const { return offset_; }
    int maxOffset() const { return std::max(0, contentHeight_ - height()); }
    void scrollTo(int offset);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr int kHeaderRow = -1;

    void takeInAddedRows();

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
    // The row that the press began on, while it is under the pointer and a tap would select it.
    std::optional<std::size_t> pressedRow() const;
    void place();
    // Takes a cell away, or out of sight until the gesture ends.
    void retire(QWidget* cell);
    void discardRetired();
    // Whether the height changed.
    bool fit(std::size_t slot);
    void placeAccessories();
    void paintLines(QPainter& painter) const;
    void beginLoading(Loading kind);

    std::vector<Slot> slots_;
    std::map<std::size_t, QWidget*> cells_;
    // Cells taken away during a gesture.
    std::vector<QWidget*> retired_;
    int contentHeight_ = 0;
    // Beyond 0 ... maxOffset() while the list is pulled past an end or is loading.
    int offset_ = 0;

    Gesture gesture_ = Gesture::None;
    QPoint pressedAt_;
    QPoint pointerAt_;
    // The row that a tap would select, from the press until it ends, moves off as a scroll or the rows are reloaded.
    std::optional<std::size_t> tapRow_;
    // The row drawn as pressed.
    std::optional<std::size_t> litRow_;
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
