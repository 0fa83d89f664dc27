/*
 * Shows a scrolling list by keeping a slot, with its top and height, for every row and header that
 * has a height, and a widget only for those in or near sight. reloadData() and takeInAddedRows()
 * lay out the slots, scrollTo() holds the offset within its bounds, and place() brings cells,
 * lines and accessories into line with the offset. Mouse events run one gesture at a time, and
 * cells that it may have begun on are kept until it ends. Cells and the swiped, tapped and lit
 * rows are all known by slot number, so these are dropped or worked out anew whenever the slots
 * are rebuilt.
 */
#include "platform/ui/TableView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <span>

#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Tappable.h"

namespace vantelo::ui {
namespace {

// In pixels across plus down: 5 across and 3 down is still a tap, one more is not.
constexpr int kTapSlop = 8;
// Both the height of the hint and the pull past an end that starts a load on release.
constexpr int kPullDistance = 48;
constexpr int kDeleteWidth = 76;

// Paints over the cells, and lets every touch through to them.
class Overlay : public QWidget {
public:
    Overlay(QWidget& parent, std::function<void(QPainter&)> paint) : QWidget(&parent), paint_(std::move(paint)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};

}  // namespace

TableView::TableView()
    : linesOver_(new Overlay(*this, [this](QPainter& painter) { paintLines(painter); })),
      pullHint_(caption()->centred()),
      emptyText_(label({}, kBody, kGrey)->centred()) {
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The button shows only while swipedSlot_ holds a slot, so there is one to take. The index is
    // copied and the row closed before onDelete runs, as the handler may reload the table and
    // replace the slots.
    deleteButton_ = new Tappable(row({label("删除", kBody, kWhite)->centred()})->filled(kRed), [this] {
        const IndexPath index = slots_[*std::exchange(swipedSlot_, std::nullopt)].index;
        place();
        onDelete(index);
    });
    for (QWidget* accessory : std::initializer_list<QWidget*>{pullHint_, emptyText_, deleteButton_}) {
        accessory->setParent(this);
        accessory->hide();
    }
}

// The offset is kept, as far as the new content allows. Since tapRow_ is cleared, a reload in the
// middle of a tap leaves its release nothing to select.
void TableView::reloadData() {
    for (const auto& [slot, widget] : std::exchange(cells_, {})) retire(widget);
    slots_.clear();
    lines_.clear();
    swipedSlot_.reset();
    tapRow_.reset();
    contentHeight_ = 0;
    lastSectionRows_ = 0;
    for (int section = 0, sections = sectionCount(); section < sections; ++section) {
        // One entry for each section, even one without rows: takeInAddedRows() takes the number of
        // the last section from the size.
        lines_.push_back(lines(section));
        addSlot(headerHeight(section), {section, kHeaderRow});
        lastSectionRows_ = rowCount(section);
        for (int row = 0; row < lastSectionRows_; ++row)
            addSlot(rowHeight({section, row}), {section, row}, row + 1 == lastSectionRows_);
    }
    scrollTo(offset_);
}

// Appends only what the last section has gained, so the other slots, their numbers and their cells
// stay valid. With 20 rows known and 25 now reported, rows 20 to 24 are added, row 19 stops being
// the last and row 24 becomes it.
void TableView::takeInAddedRows() {
    if (lines_.empty()) return;
    const int section = static_cast<int>(lines_.size()) - 1;
    const int count = rowCount(section) - lastSectionRows_;
    if (count <= 0) return;
    // The row that was last draws the line between rows from now on.
    if (!slots_.empty() && slots_.back().index.section == section && slots_.back().index.row == lastSectionRows_ - 1)
        slots_.back().isLastRow = false;
    const int rows = lastSectionRows_ + count;
    for (int row = std::exchange(lastSectionRows_, rows); row < rows; ++row)
        addSlot(rowHeight({section, row}), {section, row}, row + 1 == rows);
    scrollTo(offset_);
}

// A row that fits its cell stands at kRowHeight until fit() measures it. One of height 0 gets no
// slot, so slot numbers and row numbers can differ.
void TableView::addSlot(int height, IndexPath index, bool isLastRow) {
    const bool fitsCell = height == kFitsCell;
    if (fitsCell) height = kRowHeight;
    if (height > 0) slots_.push_back({contentHeight_, height, index, isLastRow, fitsCell});
    contentHeight_ += height;
}

void TableView::reloadRows(const std::vector<IndexPath>& rows) {
    const auto order = [](const Slot& slot) { return std::pair(slot.index.section, slot.index.row); };
    for (const IndexPath index : rows) {
        // The binary search rests on the slots standing in order of section and row, as
        // reloadData() adds them.
        const auto found = std::ranges::lower_bound(slots_, std::pair(index.section, index.row), {}, order);
        const auto cell =
            found != slots_.end() && found->index.section == index.section && found->index.row == index.row
                ? cells_.find(found - slots_.begin())
                : cells_.end();
        // A row out of sight has no cell to replace; its cell is made when it scrolls in.
        if (cell == cells_.end()) continue;
        retire(cell->second);
        cells_.erase(cell);
    }
    place();
}

void TableView::endLoading() {
    // Cleared first, so that scrollTo() no longer leaves room for the hint and the list closes
    // over it.
    loading_ = Loading::No;
    scrollTo(offset_);
}

void TableView::setEmptyText(const QString& text) {
    emptyText_->setText(text);
}

void TableView::setPullColors(QColor background, QColor text) {
    pullHint_->colored(text);
    QPalette palette = pullHint_->palette();
    palette.setColor(QPalette::Window, background);
    pullHint_->setPalette(palette);
    pullHint_->setAutoFillBackground(true);
}

void TableView::scrollTo(int offset) {
    const auto clamped = [this](int wanted) {
        // With maxOffset() at 600, a wanted 700 gives 600, or 648 while more is loading, which
        // keeps the hint in sight.
        return std::clamp(wanted, loading_ == Loading::Refresh ? -kPullDistance : 0,
                          maxOffset() + (loading_ == Loading::More ? kPullDistance : 0));
    };
    // The rows measured as they come into sight move the end, so the offset is held within it again after them.
    do {
        // Each turn starts from the offset asked for. The turns come to an end because a slot is
        // measured only once.
        offset_ = clamped(offset);
        place();
    } while (offset_ != clamped(offset_));
}

// The first slot that ends below y, found by halving since the slots' ends only rise. With two
// slots of 44, y 43 gives slot 0 and y 44 slot 1; past the last slot it gives slots_.size(), and
// above the first it gives 0.
std::size_t TableView::slotAt(int y) const {
    const auto endsAbove = [y](const Slot& slot) { return slot.top + slot.height <= y; };
    return std::ranges::partition_point(slots_, endsAbove) - slots_.begin();
}

std::optional<std::size_t> TableView::rowSlotAt(QPoint point) const {
    const int y = point.y() + offset_;
    const std::size_t slot = slotAt(y);
    return y >= 0 && slot < slots_.size() && slots_[slot].index.row != kHeaderRow ? std::optional(slot) : std::nullopt;
}

// Serves both the pressed look and the selection on release, so what is lit is what a release
// would select. Straying onto another row within the slop unlights the row, and coming back lights
// it again.
std::optional<std::size_t> TableView::pressedRow() const {
    return gesture_ == Gesture::Tap && tapRow_ && rowSlotAt(pointerAt_) == tapRow_ ? tapRow_ : std::nullopt;
}

void TableView::place() {
    std::size_t first = 0, end = 0;
    // A row that fits its cell is measured once the cell is made, which moves the rows after it.
    for (bool isMeasured = true; isMeasured;) {
        isMeasured = false;
        first = slotAt(offset_);
        // One past the slot that holds the bottom edge, so that a row partly in sight has its cell
        // too.
        end = std::min(slotAt(offset_ + height()) + 1, slots_.size());
        for (std::size_t slot = first; slot < end; ++slot) {
            if (cells_.contains(slot)) continue;
            const IndexPath index = slots_[slot].index;
            cells_[slot] = index.row == kHeaderRow ? header(index.section) : cell(index);
            cells_[slot]->setParent(this);
            // A changed height moves the slots below, so the range in sight is worked out again
            // after the pass.
            if (slots_[slot].fitsCell) isMeasured |= fit(slot);
        }
    }
    // The cell under the pointer must outlive the gesture, or the rest of it would be lost.
    std::erase_if(cells_, [&](const auto& entry) {
        const bool isGone = (entry.first < first || entry.first >= end) && gesture_ == Gesture::None;
        if (isGone) discard(entry.second);
        return isGone;
    });
    const std::optional<std::size_t> pressed = pressedRow();
    const std::optional<std::size_t> lit =
        pressed && onSelect && highlights(slots_[*pressed].index) ? pressed : std::nullopt;
    for (const auto& [slot, widget] : cells_) {
        widget->setGeometry(slot == swipedSlot_ ? -kDeleteWidth : 0, slots_[slot].top - offset_, width(),
                            slots_[slot].height);
        // A cell's own background gives way to the pressed look.
        if (auto* box = dynamic_cast<Box*>(widget))
            box->setHighlight(slot == lit ? std::optional(kRowPressed) : std::nullopt);
        // A child added to a parent that is already on screen stays hidden until it is shown
        // itself.
        widget->show();
    }
    // The table paints the lit row's background itself, so it is repainted only when that row
    // changes.
    if (std::exchange(litRow_, lit) != lit) update();
    linesOver_->setGeometry(rect());
    // New cells are stacked above their older siblings, so the lines are raised over them each
    // time, and then the delete button over the lines.
    linesOver_->raise();
    linesOver_->update();
    deleteButton_->raise();
    placeAccessories();
}

// The caller takes the cell out of cells_; this only settles whether it goes now or when the
// gesture is over.
void TableView::retire(QWidget* cell) {
    if (gesture_ == Gesture::None) return discard(cell);
    // The rest of a gesture goes to the cell that it began on and through it to the table, but not once it is hidden:
    // so it only leaves the table's sight.
    cell->move(0, -cell->height());
    retired_.push_back(cell);
}

void TableView::discardRetired() {
    for (QWidget* cell : std::exchange(retired_, {})) discard(cell);
}

bool TableView::fit(std::size_t slot) {
    Slot& fitted = slots_[slot];
    // Cleared before measuring, whatever comes of it, so that the loop in place() ends.
    fitted.fitsCell = false;
    const QWidget& made = *cells_.at(slot);
    const int wanted = made.hasHeightForWidth() ? made.heightForWidth(width()) : made.sizeHint().height();
    const int change = std::max({1, wanted, made.minimumSizeHint().height()}) - fitted.height;
    if (change == 0) return false;
    // A slot of 44 whose cell wants 60 moves each slot below it, and the end of the content, down
    // by 16.
    fitted.height += change;
    for (Slot& below : std::span(slots_).subspan(slot + 1)) below.top += change;
    contentHeight_ += change;
    // What is in sight stays where it is when a row above it grows.
    if (fitted.top < offset_) offset_ += change;
    return true;
}

void TableView::paintEvent(QPaintEvent*) {
    if (!litRow_) return;
    // Behind a cell that leaves its background to the list.
    QPainter painter(this);
    const Slot& lit = slots_[*litRow_];
    painter.fillRect(0, lit.top - offset_, width(), lit.height, kRowPressed);
}

void TableView::paintLines(QPainter& painter) const {
    for (const auto& [slot, widget] : cells_) {
        const Slot& shown = slots_[slot];
        if (shown.index.row == kHeaderRow) continue;
        const ListLines& lines = lines_[shown.index.section];
        const int top = shown.top - offset_, bottom = top + shown.height;
        if (lines.top && shown.index.row == 0) drawRule(painter, *lines.top, width(), top);
        const std::optional<Rule>& under = shown.isLastRow ? lines.bottom : lines.between;
        // Drawn within the row's own slot: for a row from 100 to 144 and a rule of 1 pixel, at
        // 143.
        if (under) drawRule(painter, *under, width(), bottom - under->pixels());
    }
}

void TableView::placeAccessories() {
    const bool isAbove = offset_<0, isBelow = offset_> maxOffset();
    pullHint_->setText(loading_ != Loading::No ? "正在加载..." : isAbove ? "下拉刷新" : "上拉加载更多");
    // In the content's coordinates the hint lies just above the first row or just below the last,
    // so at offset -48 it is wholly in sight.
    pullHint_->setGeometry(0, (isAbove ? -kPullDistance : contentHeight_) - offset_, width(), kPullDistance);
    pullHint_->setVisible(isAbove || isBelow);

    emptyText_->setGeometry(rect());
    // True of no slots at all as well, so the text shows for an empty table and for one with
    // headers alone.
    emptyText_->setVisible(std::ranges::all_of(slots_, [](const Slot& slot) { return slot.index.row == kHeaderRow; }));

    deleteButton_->setVisible(swipedSlot_.has_value());
    if (!swipedSlot_) return;
    const Slot& swiped = slots_[*swipedSlot_];
    deleteButton_->setGeometry(width() - kDeleteWidth, swiped.top - offset_, kDeleteWidth, swiped.height);
}

void TableView::beginLoading(Loading kind) {
    const Work& load = kind == Loading::Refresh ? onRefresh : onLoadMore;
    if (!load || loading_ != Loading::No) return;
    // Set before the handler runs, so that one which calls endLoading() at once leaves the table
    // not loading.
    loading_ = kind;
    load();
}

void TableView::resizeEvent(QResizeEvent*) {
    scrollTo(offset_);
}

void TableView::wheelEvent(QWheelEvent* event) {
    // A usual wheel notch is 120 units, which scrolls 60 pixels.
    const int wanted = offset_ - event->angleDelta().y() / 2;
    // Before scrollTo(), which leaves room for the hint only once loading has begun.
    if (wanted > maxOffset()) beginLoading(Loading::More);
    scrollTo(wanted);
}

void TableView::mousePressEvent(QMouseEvent* event) {
    // Of a gesture whose end never came.
    discardRetired();
    // A touch while the delete button shows only puts it away.
    gesture_ = std::exchange(swipedSlot_, std::nullopt) ? Gesture::Scroll : Gesture::Tap;
    pressedAt_ = pointerAt_ = event->pos();
    // A drag is reckoned from here and not from the last move, so what the clamp cuts off does not
    // add up.
    offsetAtPress_ = offset_;
    tapRow_ = gesture_ == Gesture::Tap ? rowSlotAt(pressedAt_) : std::nullopt;
    place();
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
    pointerAt_ = event->pos();
    const QPoint moved = pointerAt_ - pressedAt_;
    if (gesture_ == Gesture::Tap && moved.manhattanLength() > kTapSlop) {
        // Settled once for the gesture: 10 left and 3 down is a swipe where rows can be deleted, 5
        // left and 6 down a scroll.
        gesture_ = onDelete && -moved.x() > std::abs(moved.y()) ? Gesture::Swipe : Gesture::Scroll;
        if (gesture_ == Gesture::Swipe) swipedSlot_ = rowSlotAt(pressedAt_);
        tapRow_.reset();
    }
    if (gesture_ == Gesture::Scroll) {
        const int slack = 2 * kPullDistance;
        // Set directly, as scrollTo() would stop at the ends and allow no pull. An end with a
        // handler gives way by up to 96 pixels, the other stays firm.
        offset_ =
            std::clamp(offsetAtPress_ - moved.y(), onRefresh ? -slack : 0, maxOffset() + (onLoadMore ? slack : 0));
    }
    place();
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
    pointerAt_ = event->pos();
    // A tap selects the row that it began on, if it ends there.
    const std::optional<std::size_t> tapped = pressedRow();
    // Emptied after pressedRow() has read it and before place(), which lets go of cells out of
    // sight only when no gesture runs.
    const Gesture gesture = std::exchange(gesture_, Gesture::None);
    tapRow_.reset();
    discardRetired();
    if (gesture == Gesture::Tap) {
        // Not after the tap, which may take the table away.
        place();
        if (tapped && onSelect) onSelect(slots_[*tapped].index);
        return;
    }
    if (offset_ <= -kPullDistance) beginLoading(Loading::Refresh);
    if (offset_ >= maxOffset() + kPullDistance) beginLoading(Loading::More);
    // Springs back from a pull: from -60 to -48 if a refresh is now loading, else to 0.
    scrollTo(offset_);
}

}  // namespace vantelo::ui
